; ARGS.COM: prints "ARGS:" and its command tail, writes the tail to
; ARGS.TXT in the current directory and ends with the level its first
; word gives as a decimal number (0 when it gives none, 250 when the file
; cannot be written).
        org 100h

        mov dx, label
        mov ah, 09h
        int 21h
        mov cl, [80h]
        xor ch, ch
        mov bx, 1
        mov dx, 81h
        mov ah, 40h
        int 21h
        mov dx, line_end
        mov ah, 09h
        int 21h

        mov dx, file_name
        xor cx, cx
        mov ah, 3Ch
        int 21h
        jc failed
        mov bx, ax
        mov cl, [80h]
        xor ch, ch
        mov dx, 81h
        mov ah, 40h
        int 21h
        jc failed
        mov ah, 3Eh
        int 21h

        mov si, 81h
        mov cl, [80h]
        xor ch, ch
skip_blanks:
        jcxz no_level
        cmp byte [si], ' '
        jne number
        inc si
        dec cx
        jmp skip_blanks
number:
        xor bx, bx
next_digit:
        jcxz have_level
        mov al, [si]
        sub al, '0'
        cmp al, 9
        ja have_level
        xor ah, ah
        push ax
        mov ax, bx
        mov dx, 10
        mul dx
        pop dx
        add ax, dx
        mov bx, ax
        inc si
        dec cx
        jmp next_digit
have_level:
        mov al, bl
        jmp leave
no_level:
        xor al, al
leave:
        mov ah, 4Ch
        int 21h
failed:
        mov ax, 4CFAh
        int 21h

label     db 'ARGS:$'
line_end  db 13, 10, '$'
file_name db 'ARGS.TXT', 0
