// The DPMI-style data selector: a window with a base and a limit onto the
// 64 KB real-mode block.  Every access is checked against the limit and the
// block's end, so a wrong offset is refused instead of touching other memory.
#include <atomic>

#include "pc.h"

enum { SELECTOR_COUNT = 16, SELECTOR_FIRST = 0x0087, SELECTOR_STEP = 8 };

struct Selector {
    bool InUse;
    uint32_t Base;
    uint32_t Limit;
};

static Selector Selectors[SELECTOR_COUNT];

static Selector *findselector(uint16_t sel)
{
    if (sel < SELECTOR_FIRST || (sel - SELECTOR_FIRST) % SELECTOR_STEP) return nullptr;
    unsigned i = (sel - SELECTOR_FIRST) / SELECTOR_STEP;
    if (i >= SELECTOR_COUNT || !Selectors[i].InUse) return nullptr;
    return &Selectors[i];
}

uint16_t allocselector()
{
    for (unsigned i = 0; i < SELECTOR_COUNT; i++) {
        if (Selectors[i].InUse) continue;
        Selectors[i] = {true, 0, 0};
        return uint16_t(SELECTOR_FIRST + i * SELECTOR_STEP);
    }
    return 0;
}

bool setselectorbase(uint16_t sel, uint32_t base)
{
    Selector *s = findselector(sel);
    if (!s || base >= REALMEM_SIZE) return false;
    s->Base = base;
    return true;
}

bool setselectorlimit(uint16_t sel, uint32_t limit)
{
    Selector *s = findselector(sel);
    if (!s) return false;
    s->Limit = limit;
    return true;
}

bool freeselector(uint16_t sel)
{
    Selector *s = findselector(sel);
    if (!s) return false;
    s->InUse = false;
    return true;
}

// The address of n bytes at off, or null when they are not all inside both
// the selector's limit and the real-mode block.
static uint8_t *seladdress(uint16_t sel, uint32_t off, uint32_t n)
{
    Selector *s = findselector(sel);
    if (!s) return nullptr;
    uint64_t last = uint64_t(off) + n - 1;
    if (last > s->Limit || s->Base + last >= REALMEM_SIZE) return nullptr;
    return pcshared()->RealMem + s->Base + off;
}

// Words at even addresses are read and written whole, so a machine filling
// the keyboard buffer at the same moment never sees half a tail word.
static bool aligned(const uint8_t *p) { return (reinterpret_cast<uintptr_t>(p) & 1) == 0; }

bool selpokeb(uint16_t sel, uint32_t off, uint8_t v)
{
    uint8_t *p = seladdress(sel, off, 1);
    if (!p) return false;
    std::atomic_ref<uint8_t>(*p).store(v, std::memory_order_release);
    return true;
}

bool selpokew(uint16_t sel, uint32_t off, uint16_t v)
{
    uint8_t *p = seladdress(sel, off, 2);
    if (!p) return false;
    if (aligned(p)) {
        std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t *>(p)).store(v, std::memory_order_release);
    } else {
        p[0] = uint8_t(v & 0xFF);
        p[1] = uint8_t(v >> 8);
    }
    return true;
}

uint8_t selpeekb(uint16_t sel, uint32_t off)
{
    uint8_t *p = seladdress(sel, off, 1);
    return p ? std::atomic_ref<uint8_t>(*p).load(std::memory_order_acquire) : 0;
}

uint16_t selpeekw(uint16_t sel, uint32_t off)
{
    uint8_t *p = seladdress(sel, off, 2);
    if (!p) return 0;
    if (aligned(p))
        return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t *>(p)).load(std::memory_order_acquire);
    return uint16_t(p[0] | p[1] << 8);
}
