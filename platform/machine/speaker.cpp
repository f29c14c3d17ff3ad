// The speaker: the tones programs queue become a square wave on SDL audio.
// The audio thread takes records from the shared ring as it plays them.
#include <dlfcn.h>

#include "machine.h"
#include "sdlapi.h"

static SDL_AudioDeviceID Device;
static uint32_t Hz;          // what sounds now; 0 silence
static int64_t Left = -1;    // samples left of it; -1 until the next record
static uint32_t Phase;       // position in the wave, 1/65536 of a period

void speakersamples(int16_t *out, int n)
{
    for (int i = 0; i < n; i++) {
        while (Left == 0 || Left < 0) {
            ToneRecord t;
            if (!pcnexttone(t)) {
                if (Left == 0) Hz = 0, Left = -1;
                break;
            }
            Hz = t.Hz;
            Left = t.Ms ? int64_t(t.Ms) * SPEAKER_RATE / 1000 : -1;
            if (Left < 0) break;   // sounds until the next record
        }
        if (Hz > 0 && Hz < SPEAKER_RATE / 2) {
            Phase += uint32_t(uint64_t(Hz) * 65536 / SPEAKER_RATE);
            out[i] = (Phase & 0x8000) ? SPEAKER_AMPLITUDE : -SPEAKER_AMPLITUDE;
        } else {
            out[i] = 0;
        }
        if (Left > 0) Left--;
    }
}

static void fill(void *, Uint8 *stream, int len)
{
    speakersamples(reinterpret_cast<int16_t *>(stream), len / 2);
}

static bool speakerdevice()
{
    if (Sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, got{};
    want.freq = SPEAKER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fill;
    Device = Sdl.OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!Device) return false;
    Sdl.PauseAudioDevice(Device, 0);
    return true;
}

// ALSA reports a machine without a sound card in eight lines on standard
// error while SDL looks for a device; the speaker is then simply silent, so
// those lines are kept quiet while it opens (later errors are ALSA's own).
using AlsaHandler = void (*)(const char *, int, const char *, int, const char *, ...);
static void alsaquiet(const char *, int, const char *, int, const char *, ...) {}

static void alsaerrors(bool quiet)
{
    static void *lib = dlopen("libasound.so.2", RTLD_LAZY);
    using Set = int (*)(AlsaHandler);
    Set set = lib ? reinterpret_cast<Set>(dlsym(lib, "snd_lib_error_set_handler")) : nullptr;
    if (set) set(quiet ? alsaquiet : nullptr);
}

bool speakeropen()
{
    alsaerrors(true);
    bool ok = speakerdevice();
    alsaerrors(false);
    return ok;
}

void speakerclose()
{
    if (Device) Sdl.CloseAudioDevice(Device);
    Device = 0;
}

void speakerdrain()
{
    if (Device) return;
    ToneRecord t;
    while (pcnexttone(t)) {
    }
}
