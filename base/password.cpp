// Password hashes: Argon2id with libsodium's interactive limits (about a
// tenth of a second and 64 MB for each check), cut to the 20 characters of
// the stored form.
#include "base/password.h"

#include <cstring>
#include <sodium.h>

#include "base/fatal.h"

enum { SALTBYTES = 6, HASHBYTES = 8, SALTCHARS = 8, HASHCHARS = 11 };
static const char MARKER = '$';
static const int VARIANT = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

static void startsodium()
{
    if (sodium_init() < 0) runerror(RTE_HEAPOVERFLOW, FILE_PASSWORD, 1);
}

// Argon2id wants a 16-byte salt: the stored 6 random bytes, then a fixed
// tail that keeps these hashes apart from any other use of the function.
static bool hashwith(const unsigned char salt[SALTBYTES], const std::string &typed,
                     unsigned char out[HASHBYTES])
{
    unsigned char fullsalt[crypto_pwhash_SALTBYTES];
    static const char tail[] = "VentrixPw.";   // 10 bytes
    static_assert(SALTBYTES + sizeof tail - 1 == crypto_pwhash_SALTBYTES);
    memcpy(fullsalt, salt, SALTBYTES);
    memcpy(fullsalt + SALTBYTES, tail, sizeof tail - 1);
    unsigned char full[crypto_pwhash_BYTES_MIN];
    int r = crypto_pwhash(full, sizeof full, typed.data(), typed.size(), fullsalt,
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                          crypto_pwhash_ALG_ARGON2ID13);
    memcpy(out, full, HASHBYTES);
    sodium_memzero(full, sizeof full);
    return r == 0;
}

static std::string base64(const unsigned char *bytes, size_t n)
{
    char text[32];
    sodium_bin2base64(text, sizeof text, bytes, n, VARIANT);
    return text;
}

static bool unbase64(const std::string &text, unsigned char *bytes, size_t n)
{
    size_t got = 0;
    return sodium_base642bin(bytes, n, text.data(), text.size(), nullptr, &got, nullptr, VARIANT) == 0 &&
           got == n;
}

bool ishashedpassword(const std::string &stored)
{
    if (stored.size() != PASSWORDFORM || stored[0] != MARKER) return false;
    unsigned char salt[SALTBYTES], hash[HASHBYTES];
    return unbase64(stored.substr(1, SALTCHARS), salt, SALTBYTES) &&
           unbase64(stored.substr(1 + SALTCHARS), hash, HASHBYTES);
}

std::string passwordhash(const std::string &typed)
{
    if (typed.empty()) return "";
    startsodium();
    unsigned char salt[SALTBYTES], hash[HASHBYTES];
    randombytes_buf(salt, sizeof salt);
    if (!hashwith(salt, typed, hash)) runerror(RTE_HEAPOVERFLOW, FILE_PASSWORD, 2);
    return std::string(1, MARKER) + base64(salt, SALTBYTES) + base64(hash, HASHBYTES);
}

bool passwordmatches(const std::string &stored, const std::string &typed)
{
    if (!ishashedpassword(stored)) {
        // A plain password of an older file; compared without an early
        // exit, so the time does not tell how much of it was right.
        if (stored.size() != typed.size()) return false;
        return stored.empty() || sodium_memcmp(stored.data(), typed.data(), stored.size()) == 0;
    }
    if (typed.empty()) return false;
    startsodium();
    unsigned char salt[SALTBYTES], want[HASHBYTES], got[HASHBYTES];
    unbase64(stored.substr(1, SALTCHARS), salt, SALTBYTES);
    unbase64(stored.substr(1 + SALTCHARS), want, HASHBYTES);
    if (!hashwith(salt, typed, got)) runerror(RTE_HEAPOVERFLOW, FILE_PASSWORD, 3);
    return sodium_memcmp(want, got, HASHBYTES) == 0;
}

std::string sealedpassword(const std::string &stored)
{
    if (stored.empty() || ishashedpassword(stored)) return stored;
    return passwordhash(stored);
}
