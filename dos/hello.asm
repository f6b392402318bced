; HELLO.COM, the demo drive's DOS program: greets in DOSBox's window with
; the words it was given and the DOS version, writes them to HELLO.TXT in
; the current directory, and ends at a key or after five seconds.
        org 100h

        mov dx, greeting
        mov ah, 09h
        int 21h
        mov cl, [80h]
        xor ch, ch
        mov bx, 1
        mov dx, 81h
        mov ah, 40h
        int 21h
        mov dx, version_text
        mov ah, 09h
        int 21h
        mov ah, 30h
        int 21h
        push ax
        call print_digit
        mov dl, '.'
        mov ah, 02h
        int 21h
        pop ax
        mov al, ah
        call print_two_digits
        mov dx, farewell
        mov ah, 09h
        int 21h

        mov dx, file_name
        xor cx, cx
        mov ah, 3Ch
        int 21h
        jc wait_key
        mov bx, ax
        mov cl, [80h]
        xor ch, ch
        mov dx, 81h
        mov ah, 40h
        int 21h
        mov ah, 3Eh
        int 21h

wait_key:
        ; Five seconds are 91 ticks of the BIOS clock.
        ; The ticks passed are counted, so that the clock's wrap-around
        ; (or its reset at midnight) cannot make the wait endless.
        xor ah, ah
        int 1Ah
        mov si, dx
next_look:
        mov ah, 01h
        int 16h
        jnz key_pressed
        xor ah, ah
        int 1Ah
        sub dx, si
        cmp dx, 91
        jb next_look
        jmp leave
key_pressed:
        xor ah, ah
        int 16h
leave:
        mov ax, 4C00h
        int 21h

; AL, 0 to 9, as one digit.
print_digit:
        mov dl, al
        add dl, '0'
        mov ah, 02h
        int 21h
        ret

; AL, 0 to 99, as two digits.
print_two_digits:
        xor ah, ah
        mov bl, 10
        div bl
        push ax
        call print_digit
        pop ax
        mov al, ah
        call print_digit
        ret

greeting     db 'Hello from DOS, started from the Quolex menu with:$'
version_text db 13, 10, 'DOS version $'
farewell     db 13, 10, 'Any key (or five seconds) goes back to the menu.', 13, 10, '$'
file_name    db 'HELLO.TXT', 0
