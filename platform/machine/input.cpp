// Input the machine delivers to programs, from the window or the script.
// The held-button rule: a press stays visible until a program has read the
// buttons (MouseReadSeq has reached the press), so a quick click is never lost.
#include <algorithm>
#include <atomic>

#include "machine.h"

static uint32_t PressSeq;     // InputSeq of the latest press
static int PendingRelease;    // buttons released by the user, held for a program
static bool HeldShown;        // the pointer showed when the buttons held now went down

static std::atomic_ref<uint32_t> word(uint32_t &w) { return std::atomic_ref<uint32_t>(w); }
static std::atomic_ref<const uint32_t> cword(const uint32_t &w) { return std::atomic_ref<const uint32_t>(w); }

void machinemove(SharedState *s, int px, int py)
{
    px = std::clamp(px, s->MouseMinX, s->MouseMaxX);
    py = std::clamp(py, s->MouseMinY, s->MouseMaxY);
    if (px == s->MouseX && py == s->MouseY) return;
    std::atomic_ref<int32_t>(s->MouseX).store(px, std::memory_order_release);
    std::atomic_ref<int32_t>(s->MouseY).store(py, std::memory_order_release);
    pcinputevent();
}

void machinepress(SharedState *s, int buttons)
{
    if (s->MouseButtons == 0) HeldShown = false;
    if (s->MouseInstalled && s->PointerLevel >= 0) HeldShown = true;
    PendingRelease &= ~buttons;
    std::atomic_ref<int32_t>(s->MouseButtons).fetch_or(buttons & 7, std::memory_order_acq_rel);
    pcinputevent();
    PressSeq = word(s->InputSeq).load(std::memory_order_acquire);
}

bool machinepressseen(const SharedState *s)
{
    return int32_t(cword(s->MouseReadSeq).load(std::memory_order_acquire) - PressSeq) >= 0;
}

void machinerelease(SharedState *s, int buttons)
{
    if (!machinepressseen(s)) {
        PendingRelease |= buttons & s->MouseButtons;
        return;
    }
    if (!(s->MouseButtons & buttons)) return;
    if ((std::atomic_ref<int32_t>(s->MouseButtons).fetch_and(~buttons, std::memory_order_acq_rel) &
         ~buttons & 7) == 0)
        HeldShown = false;
    pcinputevent();
}

bool machinepointerheld(const SharedState *s) { return HeldShown && s->MouseButtons != 0; }

// The driver reports the count with the buttons and takes away what it
// reported, so notches that come faster than a program reads add up.
void machinewheel(SharedState *s, int notches)
{
    if (notches == 0) return;
    std::atomic_ref<int32_t>(s->MouseWheel).fetch_add(notches, std::memory_order_acq_rel);
    pcinputevent();
}

void machinereleasepending(SharedState *s)
{
    if (!PendingRelease || !machinepressseen(s)) return;
    int b = PendingRelease;
    PendingRelease = 0;
    machinerelease(s, b);
}

bool machinereleasewaits() { return PendingRelease != 0; }

bool programwaiting(const SharedState *s)
{
    return cword(s->IdleWaiting).load(std::memory_order_acquire) &&
           cword(s->IdleSeq).load(std::memory_order_acquire) ==
               cword(s->InputSeq).load(std::memory_order_acquire);
}
