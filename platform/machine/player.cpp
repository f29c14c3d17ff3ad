// Playing a script.  Each step starts only when a program waits for input
// (programwaiting); a click holds its press until a program has read the
// buttons and waits again; a step that finds no waiting program for
// TimeoutS seconds fails the script.
#include <atomic>

#include "dos.h"
#include "player.h"

bool playerbusy(const Player &p)
{
    return p.Next < p.Steps.size() && p.Steps[p.Next].Kind != STEP_WAITEXIT;
}

bool playersleeping(const Player &p)
{
    return p.Next < p.Steps.size() && p.Steps[p.Next].Kind == STEP_WAIT && p.WaitUntilMs != 0;
}

bool playerwaitsexit(const Player &p)
{
    return !p.Steps.empty() && p.Steps.back().Kind == STEP_WAITEXIT;
}

static PlayResult fail(Player &p, const std::string &why)
{
    p.Error = "script line " + std::to_string(p.Steps[p.Next].Line) + ": " + why;
    return PLAY_FAILED;
}

static void stepdone(Player &p)
{
    p.Next++;
    p.Sub = 0;
    p.PendingStarted = false;
    p.WaitUntilMs = 0;
}

static void movepointer(SharedState *s, const ScriptStep &st)
{
    machinemove(s, pointpixel(st.X, SCREEN_W - 1, s->MouseMinX, s->MouseMaxX),
                pointpixel(st.Y, SCREEN_H - 1, s->MouseMinY, s->MouseMaxY));
}

static void moveclock(SharedState *s, const ScriptStep &st)
{
    std::atomic_ref<int64_t> off(s->ClockOffsetMs);
    if (st.Kind == STEP_CLOCKREL) {
        off.fetch_add(st.Value * 1000);
    } else {
        int64_t host = pcclockms() - off.load();
        off.store(st.Value - host);
    }
    pcinputevent();
}

enum { CLOCK_SETTLE_WAITS = 4 };

enum StepOutcome { STEP_NOTYET, STEP_PLAYED, STEP_FATAL };

// One step, when a program is waiting.
static StepOutcome playstep(Player &p, SharedState *s, const ScriptStep &st, int64_t nowms,
                            std::string &why)
{
    switch (st.Kind) {
    case STEP_CLICK:
        if (p.Sub == 0) {
            movepointer(s, st);
            machinepress(s, st.Buttons);
            p.Sub = 1;
            return STEP_NOTYET;
        }
        if (!machinepressseen(s)) {
            why = "no program has read the mouse buttons since the press";
            return STEP_NOTYET;
        }
        machinerelease(s, st.Buttons);
        return STEP_PLAYED;
    case STEP_PRESS:
        movepointer(s, st);
        machinepress(s, st.Buttons);
        return STEP_PLAYED;
    case STEP_RELEASE:
        machinerelease(s, st.Buttons);
        return STEP_PLAYED;
    case STEP_MOVE:
        movepointer(s, st);
        return STEP_PLAYED;
    case STEP_WHEEL:
        movepointer(s, st);
        machinewheel(s, int(st.Value));
        return STEP_PLAYED;
    case STEP_KEY:
    case STEP_TYPE:
        if (size_t(p.Sub) < st.Keys.size()) {
            if (!biosputkey(st.Keys[size_t(p.Sub)])) {
                why = "the keyboard buffer is full: no program reads the keys";
                return STEP_NOTYET;
            }
            p.Sub++;
        }
        return size_t(p.Sub) >= st.Keys.size() ? STEP_PLAYED : STEP_NOTYET;
    case STEP_CLOCKREL:
    case STEP_CLOCKABS:
        // A program notices a moved clock only when its loop comes round to
        // reading it, which may be after polls that find nothing: the step
        // ends once the program has waited CLOCK_SETTLE_WAITS times since.
        if (p.Sub == 0) {
            moveclock(s, st);
            p.Sub = 1;
            p.IdleMark = std::atomic_ref<uint32_t>(s->IdleCount).load();
            return STEP_NOTYET;
        }
        return std::atomic_ref<uint32_t>(s->IdleCount).load() - p.IdleMark >= CLOCK_SETTLE_WAITS
                   ? STEP_PLAYED
                   : STEP_NOTYET;
    case STEP_SNAP: {
        Picture *pic = new Picture;
        renderscreen(s, true, true, *pic);
        bool ok = writesnapshot(st.File, *pic, why);
        delete pic;
        return ok ? STEP_PLAYED : STEP_FATAL;
    }
    case STEP_WAIT:
        if (p.WaitUntilMs == 0) p.WaitUntilMs = nowms + st.Value;
        return nowms >= p.WaitUntilMs ? STEP_PLAYED : STEP_NOTYET;
    case STEP_INSERT:
    case STEP_EJECT: {
        std::string path = st.File;
        bool ro = false;
        if (path.size() > 3 && lowcase(path.substr(path.size() - 3)) == ",ro") {
            ro = true;
            path.resize(path.size() - 3);
        }
        return machineinsert(st.Drive, path, ro, why) ? STEP_PLAYED : STEP_FATAL;
    }
    case STEP_WAITEXIT:
        break;
    }
    return STEP_NOTYET;
}

// The timeout counts from the step's last progress, so a slow program that
// keeps taking keys or clicks is never cut off; a wait step is never timed.
PlayResult playerrun(Player &p, SharedState *s, int64_t nowms)
{
    while (p.Next < p.Steps.size()) {
        const ScriptStep &st = p.Steps[p.Next];
        if (st.Kind == STEP_WAITEXIT) return PLAY_GOING;   // the main loop watches for that
        if (!p.PendingStarted) {
            p.PendingStarted = true;
            p.PendingSinceMs = nowms;
        }
        std::string why;
        if (programwaiting(s) || p.WaitUntilMs != 0) {
            int sub = p.Sub;
            StepOutcome r = playstep(p, s, st, nowms, why);
            if (r == STEP_PLAYED) {
                stepdone(p);
                continue;
            }
            if (r == STEP_FATAL) return fail(p, why);
            if (p.Sub != sub) p.PendingSinceMs = nowms;
        }
        if (p.WaitUntilMs == 0 && nowms - p.PendingSinceMs > int64_t(p.TimeoutS) * 1000) {
            if (why.empty())
                why = "no program has waited for input for " + std::to_string(p.TimeoutS) + " s";
            return fail(p, why);
        }
        return PLAY_GOING;
    }
    return PLAY_DONE;
}
