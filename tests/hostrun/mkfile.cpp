#include "mkfile.h"

#include <fstream>

// MKFILE.COM: creates HELLO.TXT in the current directory, writes one line to
// it and ends with exit code 3; when the file cannot be created it ends with
// exit code 2.
//
//   0100  B4 3C        mov ah,3Ch        ; create
//   0102  31 C9        xor cx,cx         ; normal attributes
//   0104  BA 25 01     mov dx,0125h      ; the name
//   0107  CD 21        int 21h
//   0109  72 15        jc 0120h
//   010B  89 C3        mov bx,ax         ; the handle
//   010D  B4 40        mov ah,40h        ; write
//   010F  B9 0D 00     mov cx,13
//   0112  BA 2F 01     mov dx,012Fh      ; the text
//   0115  CD 21        int 21h
//   0117  B4 3E        mov ah,3Eh        ; close
//   0119  CD 21        int 21h
//   011B  B8 03 4C     mov ax,4C03h      ; exit, code 3
//   011E  CD 21        int 21h
//   0120  B8 02 4C     mov ax,4C02h      ; exit, code 2
//   0123  CD 21        int 21h
//   0125  "HELLO.TXT",0
//   012F  "Made in DOS",13,10
static const unsigned char MkFile[] = {
    0xB4, 0x3C, 0x31, 0xC9, 0xBA, 0x25, 0x01, 0xCD, 0x21, 0x72, 0x15, 0x89, 0xC3,
    0xB4, 0x40, 0xB9, 0x0D, 0x00, 0xBA, 0x2F, 0x01, 0xCD, 0x21, 0xB4, 0x3E, 0xCD,
    0x21, 0xB8, 0x03, 0x4C, 0xCD, 0x21, 0xB8, 0x02, 0x4C, 0xCD, 0x21,
    'H', 'E', 'L', 'L', 'O', '.', 'T', 'X', 'T', 0,
    'M', 'a', 'd', 'e', ' ', 'i', 'n', ' ', 'D', 'O', 'S', 13, 10,
};

void writemkfile(const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(MkFile), sizeof MkFile);
}


// KEYFILE.COM: waits for a key (int 16h) and writes its character to
// KEY.TXT in the current directory.
//
//   0100  B4 00        mov ah,0          ; read a key
//   0102  CD 16        int 16h
//   0104  A2 2D 01     mov [012Dh],al    ; its character
//   0107  B4 3C        mov ah,3Ch        ; create
//   0109  31 C9        xor cx,cx
//   010B  BA 25 01     mov dx,0125h      ; the name
//   010E  CD 21        int 21h
//   0110  89 C3        mov bx,ax
//   0112  B4 40        mov ah,40h        ; write one byte
//   0114  B9 01 00     mov cx,1
//   0117  BA 2D 01     mov dx,012Dh
//   011A  CD 21        int 21h
//   011C  B4 3E        mov ah,3Eh        ; close
//   011E  CD 21        int 21h
//   0120  B8 00 4C     mov ax,4C00h      ; exit
//   0123  CD 21        int 21h
//   0125  "KEY.TXT",0
//   012D  the character
static const unsigned char KeyFile[] = {
    0xB4, 0x00, 0xCD, 0x16, 0xA2, 0x2D, 0x01, 0xB4, 0x3C, 0x31, 0xC9, 0xBA, 0x25, 0x01, 0xCD, 0x21,
    0x89, 0xC3, 0xB4, 0x40, 0xB9, 0x01, 0x00, 0xBA, 0x2D, 0x01, 0xCD, 0x21, 0xB4, 0x3E, 0xCD, 0x21,
    0xB8, 0x00, 0x4C, 0xCD, 0x21, 'K', 'E', 'Y', '.', 'T', 'X', 'T', 0, 0,
};

void writekeyfile(const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(KeyFile), sizeof KeyFile);
}
