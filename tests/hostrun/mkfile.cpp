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


// KEYFILE.COM: paints the text screen white on blue with a white block in
// each corner cell (so a picture cut or not filling its box shows), waits
// for a key (int 16h) and writes its character to KEY.TXT in the current
// directory.
//
//   0100  B8 00 06     mov ax,0600h      ; clear the screen...
//   0103  B7 1F        mov bh,1Fh        ; ...white on blue
//   0105  31 C9        xor cx,cx         ; from 0,0
//   0107  BA 4F 18     mov dx,184Fh      ; to 24,79
//   010A  CD 10        int 10h
//   010C  BE 4E 01     mov si,014Eh      ; the corners
//   010F  BF 04 00     mov di,4
//   0112  AD           lodsw             ; row << 8 | column
//   0113  89 C2        mov dx,ax
//   0115  B4 02        mov ah,2          ; cursor there
//   0117  30 FF        xor bh,bh
//   0119  CD 10        int 10h
//   011B  B8 DB 09     mov ax,09DBh      ; a full block
//   011E  BB 1F 00     mov bx,001Fh
//   0121  B9 01 00     mov cx,1
//   0124  CD 10        int 10h
//   0126  4F           dec di
//   0127  75 E9        jnz 0112h
//   0129  B4 00        mov ah,0          ; read a key
//   012B  CD 16        int 16h
//   012D  A2 5E 01     mov [015Eh],al    ; its character
//   0130  B4 3C        mov ah,3Ch        ; create
//   0132  31 C9        xor cx,cx
//   0134  BA 56 01     mov dx,0156h      ; the name
//   0137  CD 21        int 21h
//   0139  89 C3        mov bx,ax
//   013B  B4 40        mov ah,40h        ; write one byte
//   013D  B9 01 00     mov cx,1
//   0140  BA 5E 01     mov dx,015Eh
//   0143  CD 21        int 21h
//   0145  B4 3E        mov ah,3Eh        ; close
//   0147  CD 21        int 21h
//   0149  B8 00 4C     mov ax,4C00h      ; exit
//   014C  CD 21        int 21h
//   014E  0000 004F 1800 184F            ; the corners
//   0156  "KEY.TXT",0
//   015E  the character
static const unsigned char KeyFile[] = {
    0xB8, 0x00, 0x06, 0xB7, 0x1F, 0x31, 0xC9, 0xBA, 0x4F, 0x18, 0xCD, 0x10, 0xBE, 0x4E, 0x01, 0xBF,
    0x04, 0x00, 0xAD, 0x89, 0xC2, 0xB4, 0x02, 0x30, 0xFF, 0xCD, 0x10, 0xB8, 0xDB, 0x09, 0xBB, 0x1F,
    0x00, 0xB9, 0x01, 0x00, 0xCD, 0x10, 0x4F, 0x75, 0xE9, 0xB4, 0x00, 0xCD, 0x16, 0xA2, 0x5E, 0x01,
    0xB4, 0x3C, 0x31, 0xC9, 0xBA, 0x56, 0x01, 0xCD, 0x21, 0x89, 0xC3, 0xB4, 0x40, 0xB9, 0x01, 0x00,
    0xBA, 0x5E, 0x01, 0xCD, 0x21, 0xB4, 0x3E, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21, 0x00, 0x00,
    0x4F, 0x00, 0x00, 0x18, 0x4F, 0x18, 'K', 'E', 'Y', '.', 'T', 'X', 'T', 0, 0,
};

void writekeyfile(const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(KeyFile), sizeof KeyFile);
}
