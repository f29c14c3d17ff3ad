// The -lh5- method of LHA: LZ77 over an 8 KB window (matches of 3 to 256
// bytes), its codes sent in blocks, each block with three Huffman trees of
// its own: the lengths of the code tree (T), the literals and match lengths
// (C, 510 symbols) and the match positions by their bit length (P, 14).
// Bits go out most significant first.
#include <algorithm>
#include <cstring>
#include <queue>

#include "lzh.h"

enum {
    DICSIZE = 8192, MAXMATCH = 256, THRESHOLD = 3,
    NC = 256 + MAXMATCH - THRESHOLD + 1, NT = 19, NP = 14, CBIT = 9, TBIT = 5, PBIT = 4,
    BLOCKCODES = 16384, MAXCHAIN = 128, HASHSIZE = 1 << 15,
};

struct BitOut {
    std::vector<uint8_t> &Out;
    uint32_t Acc = 0;
    int Bits = 0;
    explicit BitOut(std::vector<uint8_t> &o) : Out(o) {}
};

static void putbits(BitOut &b, int n, uint32_t value)
{
    for (int i = n - 1; i >= 0; i--) {
        b.Acc = (b.Acc << 1) | ((value >> i) & 1);
        if (++b.Bits == 8) {
            b.Out.push_back(uint8_t(b.Acc));
            b.Acc = 0;
            b.Bits = 0;
        }
    }
}

static void flushbits(BitOut &b)
{
    if (b.Bits) putbits(b, 8 - b.Bits, 0);
}

// Code lengths of at most 16 bits for the frequencies: a Huffman tree, and
// while it is too deep the same with the counts halved.  At least two
// symbols get a code, so every tree is complete and has a real code.
static void huffmanlengths(std::vector<uint32_t> freq, std::vector<uint8_t> &len)
{
    int n = int(freq.size());
    int used = 0;
    for (uint32_t f : freq) used += f != 0;
    for (int s = 0; used < 2 && s < n; s++)
        if (!freq[s]) freq[s] = 1, used++;
    len.assign(n, 0);
    for (;;) {
        typedef std::pair<uint64_t, int> Node;
        std::priority_queue<Node, std::vector<Node>, std::greater<Node>> q;
        std::vector<int> parent(2 * n, -1);
        for (int s = 0; s < n; s++)
            if (freq[s]) q.push({freq[s], s});
        int next = n;
        while (q.size() > 1) {
            Node a = q.top(); q.pop();
            Node b = q.top(); q.pop();
            parent[a.second] = parent[b.second] = next;
            q.push({a.first + b.first, next++});
        }
        int deepest = 0;
        for (int s = 0; s < n; s++) {
            if (!freq[s]) continue;
            int d = 0;
            for (int p = parent[s]; p >= 0; p = parent[p]) d++;
            len[s] = uint8_t(d);
            deepest = std::max(deepest, d);
        }
        if (deepest <= 16) return;
        for (uint32_t &f : freq)
            if (f) f = (f + 1) / 2;
    }
}

// Canonical codes: shorter codes first, in symbol order within a length.
static std::vector<uint16_t> huffmancodes(const std::vector<uint8_t> &len)
{
    uint32_t count[18] = {}, start[18] = {};
    for (uint8_t l : len) count[l]++;
    count[0] = 0;
    for (int l = 1; l <= 16; l++) start[l + 1] = (start[l] + count[l]) << 1;
    std::vector<uint16_t> code(len.size());
    for (size_t s = 0; s < len.size(); s++)
        if (len[s]) code[s] = uint16_t(start[len[s]]++);
    return code;
}

struct Code {
    uint16_t C;      // literal byte or 256 + length - 3
    uint16_t Pos;    // match distance - 1
};

static int bitlength(uint32_t v)
{
    int n = 0;
    while (v) n++, v >>= 1;
    return n;
}

// The C tree's lengths as T symbols: 0 one zero, 1 a run of 3..18 zeros (4
// bits follow), 2 a run of 20 or more (9 bits follow), k + 2 a length k.
template <typename Emit>
static void walkclen(const std::vector<uint8_t> &clen, int n, Emit emit)
{
    for (int i = 0; i < n;) {
        int k = clen[i++];
        if (k) {
            emit(k + 2, 0, 0);
            continue;
        }
        int count = 1;
        while (i < n && clen[i] == 0) i++, count++;
        if (count <= 2) {
            for (int j = 0; j < count; j++) emit(0, 0, 0);
        } else if (count <= 18) {
            emit(1, 4, count - 3);
        } else if (count == 19) {
            emit(0, 0, 0);
            emit(1, 4, 15);
        } else {
            emit(2, CBIT, count - 20);
        }
    }
}

static void writeptlen(BitOut &b, const std::vector<uint8_t> &len, int nbit, int special)
{
    int n = int(len.size());
    while (n > 0 && len[n - 1] == 0) n--;
    putbits(b, nbit, n);
    for (int i = 0; i < n;) {
        int k = len[i++];
        if (k <= 6) putbits(b, 3, k);
        else putbits(b, k - 3, (1u << (k - 3)) - 2);
        if (i == special) {
            while (i < 6 && len[i] == 0) i++;
            putbits(b, 2, (i - 3) & 3);
        }
    }
}

static void writeblock(BitOut &b, const std::vector<Code> &codes)
{
    std::vector<uint32_t> cfreq(NC, 0), pfreq(NP, 0);
    for (const Code &c : codes) {
        cfreq[c.C]++;
        if (c.C >= 256) pfreq[bitlength(c.Pos)]++;
    }
    std::vector<uint8_t> clen, plen, tlen;
    huffmanlengths(cfreq, clen);
    huffmanlengths(pfreq, plen);
    int cn = NC;
    while (cn > 0 && clen[cn - 1] == 0) cn--;
    std::vector<uint32_t> tfreq(NT, 0);
    walkclen(clen, cn, [&](int t, int, int) { tfreq[t]++; });
    huffmanlengths(tfreq, tlen);
    std::vector<uint16_t> ccode = huffmancodes(clen), pcode = huffmancodes(plen), tcode = huffmancodes(tlen);

    putbits(b, 16, uint32_t(codes.size()));
    writeptlen(b, tlen, TBIT, 3);
    putbits(b, CBIT, cn);
    walkclen(clen, cn, [&](int t, int bits, int value) {
        putbits(b, tlen[t], tcode[t]);
        if (bits) putbits(b, bits, value);
    });
    writeptlen(b, plen, PBIT, -1);
    for (const Code &c : codes) {
        putbits(b, clen[c.C], ccode[c.C]);
        if (c.C < 256) continue;
        int p = bitlength(c.Pos);
        putbits(b, plen[p], pcode[p]);
        if (p > 1) putbits(b, p - 1, c.Pos & ((1u << (p - 1)) - 1));
    }
}

static uint32_t hash3(const uint8_t *p) { return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (HASHSIZE - 1); }

std::vector<uint8_t> lh5compress(const uint8_t *bytes, size_t n)
{
    std::vector<uint8_t> out;
    BitOut b(out);
    std::vector<int64_t> head(HASHSIZE, -1), prev(DICSIZE, -1);
    std::vector<Code> codes;
    codes.reserve(BLOCKCODES);
    auto insert = [&](size_t i) {
        if (i + THRESHOLD > n) return;
        uint32_t h = hash3(bytes + i);
        prev[i & (DICSIZE - 1)] = head[h];
        head[h] = int64_t(i);
    };
    for (size_t i = 0; i < n;) {
        size_t bestlen = 0, bestdist = 0;
        if (i + THRESHOLD <= n) {
            size_t limit = std::min<size_t>(MAXMATCH, n - i);
            int64_t cand = head[hash3(bytes + i)];
            for (int chain = 0; cand >= 0 && chain < MAXCHAIN; chain++) {
                size_t dist = i - size_t(cand);
                if (dist > DICSIZE) break;
                size_t l = 0;
                while (l < limit && bytes[size_t(cand) + l] == bytes[i + l]) l++;
                if (l > bestlen) {
                    bestlen = l;
                    bestdist = dist;
                    if (l == limit) break;
                }
                int64_t p = prev[size_t(cand) & (DICSIZE - 1)];
                if (p >= cand) break;   // the slot was taken over by a newer position
                cand = p;
            }
        }
        if (bestlen >= THRESHOLD) {
            codes.push_back({uint16_t(256 + bestlen - THRESHOLD), uint16_t(bestdist - 1)});
            for (size_t j = 0; j < bestlen; j++) insert(i + j);
            i += bestlen;
        } else {
            codes.push_back({bytes[i], 0});
            insert(i);
            i++;
        }
        if (codes.size() == BLOCKCODES) {
            writeblock(b, codes);
            codes.clear();
        }
    }
    if (!codes.empty()) writeblock(b, codes);
    flushbits(b);
    return out;
}
