; WAIT.COM: waits for a key, then ends with level 0.
        org 100h

        mov dx, prompt
        mov ah, 09h
        int 21h
        xor ah, ah
        int 16h
        mov ax, 4C00h
        int 21h

prompt  db 'Waiting for a key.', 13, 10, '$'
