// Keyword encryption of files (the format is in crypt.h).  The key never
// leaves the stack and is wiped when done; keywords are never shown,
// written or logged.
#include "commands/crypt.h"

#include <sodium.h>
#include <cstring>
#include <vector>

#include "base/paths.h"
#include "commands/copy.h"
#include "commands/filetags.h"
#include "commands/refresh.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"

// Encrypts and decrypts files with a keyword, and drives both for a slot's tagged files.
// Encryption writes a clear head with the key limits and salt, the stream's header, then sealed
// messages: the name, the pieces and an empty final one. Decryption reads them in the same order,
// since one stream state advances with each message and none can be opened out of turn. The
// tagged-file loops settle the target name and the keyword before calling the workers, which
// return a CryptResult and show nothing themselves. Keys, stream states and keywords are wiped as
// soon as they are used up.
static const char MAGIC[8] = {'V', 'T', 'X', 'C', 'R', 'Y', 'P', 'T'};
// HEADLEN comes to 33: the magic at 0, the version at 8, the operations limit at 9, the memory
// limit at 13 and the salt at 17. The offsets in encryptfile, readhead and decryptfile are written
// out as numbers, so a change here must be made there too.
enum { VERSION = 1, SALTBYTES = 16, PIECE = 65536, HEADLEN = 8 + 1 + 4 + 4 + SALTBYTES };
static_assert(SALTBYTES == crypto_pwhash_SALTBYTES, "Argon2id's salt");

// Cuts at the first dot, so A.B.C with XXX gives A.XXX, and a name without a dot just gains the
// extension. Expects a bare name: a dot in a directory part would be taken for the extension's.
std::string withext(const std::string &name, const std::string &ext)
{
    size_t dot = name.find('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + "." + ext;
}

// Low byte first whatever the machine's own order: 65553, the sealed length of a full piece, is
// stored as 11 00 01 00 in hex.
static void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}
// The top byte is widened to unsigned before its shift, as a plain int would be shifted into its
// sign bit for values of 128 or more.
static uint32_t get32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Reads exactly n bytes; false at a short read.
static bool readall(DosFile &f, void *buf, uint32_t n)
{
    uint32_t got = 0;
    return dosread(f, buf, n, &got) == DOSE_OK && got == n;
}

// The same keyword, salt and limits give the same key, so decryption must pass the values stored
// in the file. Argon2id fails mainly when it cannot get its memory, which is why callers report a
// false as CRYPT_NOMEMORY.
static bool makekey(uint8_t key[crypto_secretstream_xchacha20poly1305_KEYBYTES], const std::string &keyword,
                    const uint8_t *salt, uint64_t ops, size_t mem)
{
    return crypto_pwhash(key, crypto_secretstream_xchacha20poly1305_KEYBYTES, keyword.data(), keyword.size(),
                         salt, ops, mem, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// One message: its length, then its sealed bytes.
static bool writemessage(DosFile &f, crypto_secretstream_xchacha20poly1305_state &st, const uint8_t *text,
                         size_t n, uint8_t tag, std::vector<uint8_t> &sealed)
{
    // The caller lends the buffer so that its memory is reused from piece to piece; the seal adds
    // 17 bytes to the text.
    sealed.resize(n + crypto_secretstream_xchacha20poly1305_ABYTES);
    unsigned long long len = 0;
    crypto_secretstream_xchacha20poly1305_push(&st, sealed.data(), &len, text, n, nullptr, 0, tag);
    uint8_t head[4];
    put32(head, (uint32_t)len);
    return doswrite(f, head, 4) == DOSE_OK && doswrite(f, sealed.data(), (uint32_t)len) == DOSE_OK;
}

CryptResult encryptfile(const std::string &in, const std::string &out, const std::string &keyword,
                        const std::string &origname)
{
    // Only a negative result is a failure: libsodium returns 1 when it has been initialised
    // before.
    if (sodium_init() < 0)
        return CRYPT_NOMEMORY;
    DosFile src, dst;
    if (dosopen(src, in.c_str(), OPEN_READ) != DOSE_OK)
        return CRYPT_READ;
    uint8_t head[HEADLEN];
    std::memcpy(head, MAGIC, 8);
    head[8] = VERSION;
    // The limits are stored in the file, so these two can be changed later and older files still
    // open, as long as readhead's range admits them.
    uint64_t ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    put32(head + 9, (uint32_t)ops);
    put32(head + 13, (uint32_t)mem);
    // A fresh salt for each file makes the same keyword give a different key each time.
    randombytes_buf(head + 17, SALTBYTES);
    uint8_t key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    // Made before the output is created, so a failure here leaves nothing to clean up but the open
    // source.
    if (!makekey(key, keyword, head + 17, ops, mem)) {
        dosclose(src);
        return CRYPT_NOMEMORY;
    }
    crypto_secretstream_xchacha20poly1305_state st;
    uint8_t header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    crypto_secretstream_xchacha20poly1305_init_push(&st, header, key);
    // The stream state now holds all that the pushes need, so the key itself can go at once.
    sodium_memzero(key, sizeof key);
    if (doscreatewhole(dst, out.c_str()) != DOSE_OK) {
        dosclose(src);
        sodium_memzero(&st, sizeof st);
        return CRYPT_WRITE;
    }
    bool ok = doswrite(dst, head, HEADLEN) == DOSE_OK && doswrite(dst, header, sizeof header) == DOSE_OK;
    std::vector<uint8_t> piece(PIECE), sealed;
    // The name is sealed as the first message so that decryption can test the keyword on it before
    // it creates any file.
    ok = ok && writemessage(dst, st, (const uint8_t *)origname.data(), origname.size(), 0, sealed);
    CryptResult result = CRYPT_OK;
    for (;;) {
        if (!ok) { result = CRYPT_WRITE; break; }
        uint32_t got = 0;
        if (dosread(src, piece.data(), PIECE, &got) != DOSE_OK) { result = CRYPT_READ; break; }
        // The end is marked by a message of its own, even after a full last piece. A file of 70000
        // bytes gives pieces of 65536 and 4464 and then the empty final one; an empty file gives
        // only the name and the final one.
        if (got == 0) {
            ok = writemessage(dst, st, nullptr, 0, crypto_secretstream_xchacha20poly1305_TAG_FINAL, sealed);
            if (!ok) result = CRYPT_WRITE;
            break;
        }
        ok = writemessage(dst, st, piece.data(), got, 0, sealed);
    }
    sodium_memzero(&st, sizeof st);
    sodium_memzero(piece.data(), piece.size());
    dosclose(src);
    if (result != CRYPT_OK) {
        // A failed run gives up the half-written output instead of closing it, so a partial file
        // is not kept as a result.
        dosabandon(dst);
        return result;
    }
    // A close that fails counts as a failed write, because the result is complete only once the
    // close has succeeded.
    return dosclose(dst) == DOSE_OK ? CRYPT_OK : CRYPT_WRITE;
}

// The next message of the stream into text; its tag in *tag.
static CryptResult readmessage(DosFile &f, crypto_secretstream_xchacha20poly1305_state &st,
                               std::vector<uint8_t> &sealed, std::vector<uint8_t> &text, uint8_t *tag)
{
    uint8_t head[4];
    if (!readall(f, head, 4))
        return CRYPT_DAMAGED;
    uint32_t len = get32(head);
    // The length is stored unsealed, so it is checked before it sizes a buffer. It must lie
    // between 17 (an empty text) and 65553 (a full piece).
    if (len < crypto_secretstream_xchacha20poly1305_ABYTES || len > PIECE + crypto_secretstream_xchacha20poly1305_ABYTES)
        return CRYPT_DAMAGED;
    sealed.resize(len);
    if (!readall(f, sealed.data(), len))
        return CRYPT_DAMAGED;
    text.resize(len - crypto_secretstream_xchacha20poly1305_ABYTES);
    unsigned long long n = 0;
    // A failed check means either a wrong key or changed bytes, which cannot be told apart here.
    // BADKEY is returned and decryptfile decides by which message it was.
    if (crypto_secretstream_xchacha20poly1305_pull(&st, text.data(), &n, tag, sealed.data(), len, nullptr, 0) != 0)
        return CRYPT_BADKEY;
    text.resize(n);
    return CRYPT_OK;
}

// The head and the stream's header of an encrypted file: CRYPT_PLAIN when
// it does not begin as one, CRYPT_DAMAGED when what follows cannot be it.
static CryptResult readhead(DosFile &src, uint8_t head[HEADLEN],
                            uint8_t header[crypto_secretstream_xchacha20poly1305_HEADERBYTES])
{
    uint32_t got = 0;
    // A short read is not an error yet: a 5-byte file is simply plain, while one that starts with
    // the magic but ends after 20 bytes is damaged. On success the file stands at the first
    // message, ready for readmessage.
    if (dosread(src, head, HEADLEN, &got) != DOSE_OK)
        return CRYPT_READ;
    if (got < 8 || std::memcmp(head, MAGIC, 8) != 0)
        return CRYPT_PLAIN;
    if (got < HEADLEN || head[8] != VERSION || !readall(src, header, crypto_secretstream_xchacha20poly1305_HEADERBYTES))
        return CRYPT_DAMAGED;
    uint64_t ops = get32(head + 9);
    // The ceiling tested below comes to 1 GiB, four times libsodium's moderate limit of 256 MiB;
    // encryptfile itself writes the interactive 64 MiB.
    size_t mem = get32(head + 13);
    // Limits outside Argon2id's range, or far beyond what this shell
    // writes, are a damaged (or hostile) file, not a reason to hang.
    if (ops < crypto_pwhash_OPSLIMIT_MIN || ops > 64 || mem < crypto_pwhash_MEMLIMIT_MIN ||
        mem > 4 * (size_t)crypto_pwhash_MEMLIMIT_MODERATE)
        return CRYPT_DAMAGED;
    return CRYPT_OK;
}

// CRYPT_OK speaks for the unsealed head only. Whether the keyword fits and the messages are whole
// is found out by decryptfile.
CryptResult encryptedfile(const std::string &in)
{
    DosFile src;
    if (dosopen(src, in.c_str(), OPEN_READ) != DOSE_OK)
        return CRYPT_READ;
    uint8_t head[HEADLEN], header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    CryptResult r = readhead(src, head, header);
    dosclose(src);
    return r;
}

CryptResult decryptfile(const std::string &in, const std::string &out, const std::string &keyword,
                        std::string *origname)
{
    if (sodium_init() < 0)
        return CRYPT_NOMEMORY;
    DosFile src, dst;
    if (dosopen(src, in.c_str(), OPEN_READ) != DOSE_OK)
        return CRYPT_READ;
    uint8_t head[HEADLEN], header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    CryptResult h = readhead(src, head, header);
    if (h != CRYPT_OK) {
        dosclose(src);
        // A plain file is reported as damaged here; callers that want to tell the two apart ask
        // encryptedfile first, as decrypttagged does.
        return h == CRYPT_READ ? CRYPT_READ : CRYPT_DAMAGED;
    }
    uint64_t ops = get32(head + 9);
    size_t mem = get32(head + 13);
    uint8_t key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
    if (!makekey(key, keyword, head + 17, ops, mem)) {
        dosclose(src);
        return CRYPT_NOMEMORY;
    }
    crypto_secretstream_xchacha20poly1305_state st;
    int bad = crypto_secretstream_xchacha20poly1305_init_pull(&st, header, key);
    sodium_memzero(key, sizeof key);
    std::vector<uint8_t> sealed, text;
    uint8_t tag = 0;
    // The name comes first: a wrong keyword is found before anything is
    // created.
    CryptResult r = bad ? CRYPT_DAMAGED : readmessage(src, st, sealed, text, &tag);
    // The name must carry the ordinary tag 0, as encryptfile writes it; a stream that ends with
    // its first message has no contents part.
    if (r == CRYPT_OK && tag != 0)
        r = CRYPT_DAMAGED;
    if (r != CRYPT_OK) {
        sodium_memzero(&st, sizeof st);
        dosclose(src);
        return r;
    }
    // Filled in before the contents are read, so it can hold a name even when the result is a
    // failure. Callers must look at the result first.
    if (origname)
        origname->assign(text.begin(), text.end());
    // Made as every other file the user writes (the umask decides), so a
    // file decrypted is not set apart from the one that was encrypted.
    if (doscreatewhole(dst, out.c_str()) != DOSE_OK) {
        sodium_memzero(&st, sizeof st);
        dosclose(src);
        return CRYPT_WRITE;
    }
    for (;;) {
        // Each piece is written only after its seal has been checked. A file cut short runs out
        // before the final tag, so the read fails and gives CRYPT_DAMAGED instead of a shortened
        // result.
        r = readmessage(src, st, sealed, text, &tag);
        if (r == CRYPT_BADKEY)
            r = CRYPT_DAMAGED;   // the keyword opened the name: a later piece was changed
        if (r != CRYPT_OK)
            break;
        if (!text.empty() && doswrite(dst, text.data(), (uint32_t)text.size()) != DOSE_OK) {
            r = CRYPT_WRITE;
            break;
        }
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
            uint8_t extra;
            uint32_t got = 0;
            if (dosread(src, &extra, 1, &got) != DOSE_OK || got != 0)
                r = CRYPT_DAMAGED;   // bytes after the end were added
            break;
        }
    }
    sodium_memzero(&st, sizeof st);
    if (!text.empty())
        sodium_memzero(text.data(), text.size());
    dosclose(src);
    if (r != CRYPT_OK) {
        dosabandon(dst);
        return r;
    }
    return dosclose(dst) == DOSE_OK ? CRYPT_OK : CRYPT_WRITE;
}

// Says nothing for CRYPT_OK, so callers can pass on each result without testing it.
static void cryptfailed(CryptResult r, const std::string &in, const std::string &out)
{
    switch (r) {
    case CRYPT_OK: return;
    case CRYPT_BADKEY: tell("Wrong keyword for " + in, "Nothing was written"); return;
    case CRYPT_DAMAGED: tell(in + " is not an encrypted file, or it is damaged", "Nothing was written"); return;
    case CRYPT_PLAIN: tell(in + " is not an encrypted file", "Only a file made by Encrypt can be decrypted"); return;
    case CRYPT_READ: tell("Error: cannot read " + in, "Nothing was written"); return;
    case CRYPT_WRITE: tell("Error: cannot write " + out, "The disk is full, write protected, or the name is read-only"); return;
    case CRYPT_NOMEMORY: tell("Not enough memory to make the key", "Nothing was written"); return;
    }
}

// The result's name beside the file: never the file itself, and a file of
// that name is only replaced after the overwrite question.
static bool resultok(const std::string &in, const std::string &out)
{
    bool same = false;
    // Encrypting FOO.XXX would give FOO.XXX again, which the names show. dossamefile catches two
    // names that lead to one file; when it fails, the names alone decide.
    if (upcase(in) == upcase(out) || (dossamefile(in.c_str(), out.c_str(), &same) == DOSE_OK && same)) {
        tell("Can`t write " + out, "It is the file itself, which is never overwritten");
        return false;
    }
    return confirmoverwrite(out) == 1;
}

void encrypttagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || protectedtold(slotdrive(slot)))
        return;
    for (const std::string &n : names) {
        std::string in = slotpath(slot, n), out = slotpath(slot, withext(n, "XXX"));
        if (!resultok(in, out))
            continue;
        std::string k1 = askpassword("Keyword for " + n);
        if (k1.empty()) {
            tell("No keyword was given", n + " was not encrypted");
            continue;
        }
        // Asked twice because a slip in typing would seal the file under a keyword the user does
        // not know.
        std::string k2 = askpassword("The keyword for " + n + " again");
        if (k1 != k2) {
            sodium_memzero(k1.data(), k1.size());
            sodium_memzero(k2.data(), k2.size());
            tell("The two keywords differ", n + " was not encrypted");
            continue;
        }
        showworking();
        CryptResult r = encryptfile(in, out, k1, n);
        hideworking();
        // Wiped before the messages below, so the keywords do not stay in memory while those are
        // shown.
        sodium_memzero(k1.data(), k1.size());
        sodium_memzero(k2.data(), k2.size());
        cryptfailed(r, in, out);
        if (r == CRYPT_OK)
            tell(n + " encrypted into " + withext(n, "XXX"), "The original is kept; Decrypt with the keyword gives it back");
    }
    redrawafter(slot);
}

void decrypttagged(int slot)
{
    std::vector<std::string> names = taggednames(slot);
    if (notagstold(names) || protectedtold(slotdrive(slot)))
        return;
    for (const std::string &n : names) {
        std::string in = slotpath(slot, n), out = slotpath(slot, withext(n, "DDD"));
        // a file that is not one is told before any question
        CryptResult head = encryptedfile(in);
        if (head != CRYPT_OK) {
            cryptfailed(head, in, out);
            continue;
        }
        if (!resultok(in, out))
            continue;
        // Once is enough here: a mistyped keyword fails on the sealed name and nothing is created.
        std::string k = askpassword("Keyword for " + n);
        if (k.empty()) {
            tell("No keyword was given", n + " was not decrypted");
            continue;
        }
        showworking();
        std::string orig;
        CryptResult r = decryptfile(in, out, k, &orig);
        hideworking();
        sodium_memzero(k.data(), k.size());
        // The old name is worth telling only when the result lost it: FOO.TXT comes back as
        // FOO.DDD, so FOO.TXT is named, while a file that was FOO.DDD gets the short message.
        if (r == CRYPT_OK && !orig.empty() && upcase(orig) != upcase(withext(n, "DDD")))
            tell(n + " decrypted to " + withext(n, "DDD"), "Its name before encryption was " + orig);
        else if (r == CRYPT_OK)
            tell(n + " decrypted to " + withext(n, "DDD"));
        cryptfailed(r, in, out);
    }
    redrawafter(slot);
}
