; READ.EXE, a DOS program in the MZ format: copies D:\INPUT.TXT to
; C:\COPY.TXT, prints "READ:" and what it read, and ends with level 0
; (2 when the input cannot be read, 3 when the copy cannot be written).
        bits 16

section header start=0
        db 'MZ'
        dw image_size % 512             ; bytes in the last page
        dw (image_size + 511) / 512     ; pages, the header included
        dw 0                            ; relocations
        dw 2                            ; header paragraphs
        dw 100h                         ; paragraphs needed beyond the image
        dw 0FFFFh                       ; paragraphs wanted
        dw 0                            ; SS, from the image's start
        dw 1000h                        ; SP
        dw 0                            ; checksum
        dw 0                            ; IP
        dw 0                            ; CS
        dw 1Ch                          ; relocation table
        dw 0                            ; overlay
        times 32 - ($ - $$) db 0

section code follows=header vstart=0
code_start:
        push cs
        pop ds
        mov dx, input_name
        mov ax, 3D00h
        int 21h
        jc no_input
        mov bx, ax
        mov cx, buffer_size
        mov dx, buffer
        mov ah, 3Fh
        int 21h
        jc no_input
        mov [count], ax
        mov ah, 3Eh
        int 21h

        mov dx, output_name
        xor cx, cx
        mov ah, 3Ch
        int 21h
        jc no_output
        mov bx, ax
        mov cx, [count]
        mov dx, buffer
        mov ah, 40h
        int 21h
        jc no_output
        mov ah, 3Eh
        int 21h

        mov dx, label
        mov ah, 09h
        int 21h
        mov cx, [count]
        mov dx, buffer
        mov bx, 1
        mov ah, 40h
        int 21h
        mov ax, 4C00h
        int 21h
no_input:
        mov ax, 4C02h
        int 21h
no_output:
        mov ax, 4C03h
        int 21h

input_name  db 'D:\INPUT.TXT', 0
output_name db 'C:\COPY.TXT', 0
label       db 'READ:$'
count       dw 0
buffer_size equ 256
buffer      times buffer_size db 0
code_end:

image_size equ 32 + (code_end - code_start)
