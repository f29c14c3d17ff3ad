// The BIOS keyboard (int 16h): the type-ahead buffer in the BIOS data area,
// exactly where a PC keeps it.  Head and tail are offsets relative to segment
// 0040h; the 16 places from 001Eh to 003Dh form a ring that is full when one
// place is left, so it holds 15 keys.  Programs may write the buffer through
// a data selector as DOS programs do; everything here reads the words afresh.
#include "pc.h"

static uint16_t nextplace(uint16_t off)
{
    off += 2;
    return off >= BDA_KBD_END ? uint16_t(BDA_KBD_START) : off;
}

// A head or tail that a program has set to nonsense is brought back into the
// ring rather than letting it index outside the buffer.
static uint16_t sanitise(uint16_t off)
{
    if (off < BDA_KBD_START || off >= BDA_KBD_END || (off & 1)) return BDA_KBD_START;
    return off;
}

static bool takekey(bool remove, uint16_t &key)
{
    uint16_t head = sanitise(realword(BDA_KBD_HEAD).load(std::memory_order_acquire));
    uint16_t tail = sanitise(realword(BDA_KBD_TAIL).load(std::memory_order_acquire));
    if (head == tail) return false;
    const uint8_t *place = pcshared()->RealMem + BDA_BASE + head;
    key = uint16_t(place[0] | place[1] << 8);
    if (remove) realword(BDA_KBD_HEAD).store(nextplace(head), std::memory_order_release);
    return true;
}

bool keyinbuffer()
{
    return realword(BDA_KBD_HEAD).load(std::memory_order_acquire) !=
           realword(BDA_KBD_TAIL).load(std::memory_order_acquire);
}

bool biosputkey(uint16_t key)
{
    uint16_t head = sanitise(realword(BDA_KBD_HEAD).load(std::memory_order_acquire));
    uint16_t tail = sanitise(realword(BDA_KBD_TAIL).load(std::memory_order_acquire));
    uint16_t next = nextplace(tail);
    if (next == head) return false;
    uint8_t *place = pcshared()->RealMem + BDA_BASE + tail;
    place[0] = uint8_t(key & 0xFF);
    place[1] = uint8_t(key >> 8);
    realword(BDA_KBD_TAIL).store(next, std::memory_order_release);
    pcinputevent();
    return true;
}

// One poll of the buffer, as a program's loop makes it: a poll that finds
// nothing goes to the idle wait, one that finds a key marks the program busy.
static bool pollkey(bool remove, uint16_t &key)
{
    pcpollbegin();
    if (takekey(remove, key)) {
        pcbusy();
        return true;
    }
    pcidle();
    return false;
}

bool keypressed()
{
    uint16_t key;
    return pollkey(false, key);
}

uint16_t biospeekkey()
{
    uint16_t key;
    return takekey(false, key) ? key : 0;
}

uint16_t biosreadkey()
{
    for (;;) {
        uint16_t key;
        if (pollkey(true, key)) return key;
    }
}

// A loop of both polls, as a program that reads the keys and the mouse
// has: each poll that finds nothing goes to the idle wait.
int biosreadkeyorclick()
{
    int held = -1;      // buttons already down at the start
    bool down = false;  // a press made during the wait is down
    for (;;) {
        uint16_t key;
        if (pollkey(true, key)) return key;
        MouseRegs r{0x0003, 0, 0, 0};
        mouseint(r);   // without a driver bx stays 0: no buttons
        int buttons = r.bx & 7;
        if (held < 0) held = buttons;
        held &= buttons;
        if (buttons & ~held) down = true;
        else if (down) return -1;
    }
}

static int PendingScan = -1;

int readkey()
{
    if (PendingScan >= 0) {
        int scan = PendingScan;
        PendingScan = -1;
        return scan;
    }
    uint16_t key = biosreadkey();
    if ((key & 0xFF) == 0) PendingScan = key >> 8;
    return key & 0xFF;
}
