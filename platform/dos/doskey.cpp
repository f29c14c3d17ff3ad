// DOSKEY's store in the kernel area: the macros as a packed list of
// strings and the prompt's history as a ring kept oldest first, so the
// DOSKEY program shows and changes what the interpreter uses.
#include <cstring>

#include "kernel.h"

// Keeps the command macros and the typed lines in one block of the kernel area, which every
// function here reaches through store(). A macro change reads the packed strings out with
// dosmacros, edits that copy and has storemacros write the whole list back. History lines sit in
// fixed-size slots, and HistoryCount tells how many of them are valid.
static KernelDoskey &store() { return doskernel()->Doskey; }

bool dosdoskeyinstalled() { return store().Installed != 0; }
void dosinstalldoskey() { store().Installed = 1; }

std::vector<std::string> dosmacros()
{
    std::vector<std::string> list;
    const char *p = store().Macros, *end = p + DOSKEY_MACROS;
    while (p < end && *p) {
        size_t n = strnlen(p, size_t(end - p));
        list.emplace_back(p, n);
        p += n + 1;
    }
    return list;
}

static std::string macroname(const std::string &entry) { return entry.substr(0, entry.find('=')); }

std::string dosmacro(const std::string &name)
{
    std::string up = upcase(name);
    for (const std::string &m : dosmacros())
        if (macroname(m) == up) return m.substr(m.find('=') + 1);
    return "";
}

static bool storemacros(const std::vector<std::string> &list)
{
    // The extra byte is the empty string that ends the list for dosmacros: "A=X" and "B=YY" need 1
    // + 4 + 5 = 10. A list that is too long is refused before the memset, so the old macros
    // survive.
    size_t need = 1;
    for (const std::string &m : list) need += m.size() + 1;
    if (need > DOSKEY_MACROS) return false;
    char *p = store().Macros;
    std::memset(p, 0, DOSKEY_MACROS);
    for (const std::string &m : list) {
        // No terminator is copied; the memset above has left a zero after each entry.
        std::memcpy(p, m.data(), m.size());
        p += m.size() + 1;
    }
    return true;
}

bool dossetmacro(const std::string &name, const std::string &text)
{
    std::string up = upcase(name);
    std::vector<std::string> list;
    for (const std::string &m : dosmacros())
        if (macroname(m) != up) list.push_back(m);
    // A redefined macro moves to the end; an empty text deletes it.
    if (!text.empty()) list.push_back(up + "=" + text);
    return storemacros(list);
}

void dosclearmacros() { std::memset(store().Macros, 0, DOSKEY_MACROS); }

void dosaddhistory(const std::string &line)
{
    KernelDoskey &k = store();
    uint32_t n = k.HistoryCount > DOSKEY_HISTORY ? DOSKEY_HISTORY : k.HistoryCount;
    // When full, the oldest line drops out and the last slot is reused.
    if (n == DOSKEY_HISTORY) {
        std::memmove(k.History[0], k.History[1], size_t(DOSKEY_HISTORY - 1) * DOSKEY_LINE);
        n--;
    }
    std::memset(k.History[n], 0, DOSKEY_LINE);
    // A long line is cut to leave its final zero.
    std::memcpy(k.History[n], line.data(), line.size() < DOSKEY_LINE ? line.size() : DOSKEY_LINE - 1);
    k.HistoryCount = n + 1;
}

std::vector<std::string> doshistory()
{
    KernelDoskey &k = store();
    std::vector<std::string> lines;
    uint32_t n = k.HistoryCount > DOSKEY_HISTORY ? DOSKEY_HISTORY : k.HistoryCount;
    for (uint32_t i = 0; i < n; i++) lines.emplace_back(k.History[i], strnlen(k.History[i], DOSKEY_LINE));
    return lines;
}

// The old text stays in the slots, but doshistory reads only as far as the count.
void dosclearhistory() { store().HistoryCount = 0; }
