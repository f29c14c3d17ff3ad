// The PC speaker: programs queue tones in the shared ring and the machine
// plays them as a square wave (or drops them when muted or headless).  A
// record with Ms 0 sounds until the next record; Hz 0 is silence.
#include <atomic>

#include "pc.h"


// A full ring (no machine draining it) drops the tone: sound is never worth
// holding a program up for.
static void queuetone(uint32_t hz, uint32_t ms)
{
    SharedState *s = pcshared();
    uint32_t tail = sharedword(s->ToneTail).load(std::memory_order_acquire);
    uint32_t head = sharedword(s->ToneHead).load(std::memory_order_acquire);
    if (tail - head >= TONE_QUEUE) return;
    s->Tones[tail % TONE_QUEUE] = {hz, ms};
    sharedword(s->ToneTail).store(tail + 1, std::memory_order_release);
}

void sound(int hz) { queuetone(hz > 0 ? uint32_t(hz) : 0, 0); }
void nosound() { queuetone(0, 0); }

void tone(int hz, int ms)
{
    if (ms <= 0) return;
    queuetone(hz > 0 ? uint32_t(hz) : 0, uint32_t(ms));
    delay(ms);
}

void pcbell() { queuetone(800, 120); }

bool pcnexttone(ToneRecord &t)
{
    SharedState *s = pcshared();
    uint32_t head = sharedword(s->ToneHead).load(std::memory_order_acquire);
    uint32_t tail = sharedword(s->ToneTail).load(std::memory_order_acquire);
    if (head == tail) return false;
    t = s->Tones[head % TONE_QUEUE];
    sharedword(s->ToneHead).store(head + 1, std::memory_order_release);
    return true;
}
