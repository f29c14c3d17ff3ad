// Encrypting and decrypting files with a keyword: XChaCha20-Poly1305 in
// libsodium's secretstream, the key made from the keyword by Argon2id with
// a salt of the file's own.  FOO.TXT becomes FOO.XXX and FOO.XXX becomes
// FOO.DDD; the file worked on is never written, and a wrong keyword (or a
// damaged file) writes nothing at all.
//
// The file: "VTXCRYPT", a version byte (1), the Argon2id operations and
// memory limits (32 bits each, little-endian), 16 bytes of salt, the
// stream's 24-byte header, then the messages: the original 8.3 name, the
// file's bytes in pieces of 65536, and an empty final message, each 17
// bytes longer than its text and each prefixed by its length (32 bits).
#pragma once

#include <string>

enum CryptResult { CRYPT_OK, CRYPT_BADKEY, CRYPT_DAMAGED, CRYPT_READ, CRYPT_WRITE, CRYPT_NOMEMORY, CRYPT_PLAIN };

// The two halves, keyword given; out is written whole or not at all.
// origname: encryption keeps it in the file, decryption gives it back.
CryptResult encryptfile(const std::string &in, const std::string &out, const std::string &keyword,
                        const std::string &origname);
CryptResult decryptfile(const std::string &in, const std::string &out, const std::string &keyword,
                        std::string *origname);
// Whether the file begins as an encrypted file of this shell (its head and
// key limits), read before a keyword is asked: CRYPT_OK, CRYPT_PLAIN (not
// one at all), CRYPT_DAMAGED or CRYPT_READ.
CryptResult encryptedfile(const std::string &in);
// The name with its extension replaced: FOO.TXT + "XXX" -> FOO.XXX.
std::string withext(const std::string &name, const std::string &ext);

void encrypttagged(int slot);
void decrypttagged(int slot);
