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

