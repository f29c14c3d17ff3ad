// Saving and restoring screen areas as images, in twelve strips, on the heap
// or in strip files.
#include "gui/screensave.h"

#include <cstdlib>

#include "base/fatal.h"
#include "dos.h"
#include "graphics.h"
#include "gui/draw.h"
#include "gui/textexit.h"
#include "pc.h"

// A file save or restore overwrites and empties each slot in turn, so a full-screen save held here
// must be put back before one starts.
StripTable ScreenStrips;

void stripbounds(int y1, int y2, int i, int &top, int &bottom)
{
    // Integer division can leave up to 11 rows over, which strip 11 takes in: for y 400 to 600, h
    // is 16, strip 0 covers 400 to 416 and strip 11 covers 576 to 600.
    int h = (y2 - y1) / STRIPS;
    top = y1 + h * i;
    bottom = i == STRIPS - 1 ? y2 : top + h;
}

std::string stripfilename(const std::string &name, int i) { return name + std::to_string(i) + ".tmp"; }

// ---- single images ----

[[noreturn]] static void heapexit(const std::string &message, bool textmode)
{
    closegraph();
    if (textmode) setvideomode(MODE_TEXT);
    textline(message);
    pcexit(0);
}

// Books the size with heapalloc before the real malloc and gives it back when malloc fails, so the
// two stay in step; graffree undoes both. Null means that either one refused.
static uint8_t *imagealloc(uint32_t size)
{
    if (!heapalloc(size)) return nullptr;
    uint8_t *data = static_cast<uint8_t *>(std::malloc(size));
    if (!data) heapfree(size);
    return data;
}

GrafImage grafget(int x1, int y1, int x2, int y2)
{
    int l = scalex(x1), t = scaley(y1), r = scalex(x2), b = scaley(y2);
    uint32_t size = imagesize(l, t, r, b);
    if (size == 0) heapexit("ERROR: attempt to grafget image > 64K", true);
    if (maxavail() < size) heapexit("ERROR: insufficient heap space to grafget image", true);
    uint8_t *data = imagealloc(size);
    if (!data) heapexit("ERROR: insufficient heap space to grafget image", true);
    getimage(l, t, r, b, data);
    return {data, size};
}

void grafput(int x, int y, const GrafImage &image)
{
    // A strip whose file was missing is empty, and the screen under it stays as it is.
    if (image.Data) putimage(scalex(x), scaley(y), image.Data, COPY_PUT);
}

void graffree(GrafImage &image)
{
    if (!image.Data) return;
    std::free(image.Data);
    heapfree(image.Size);
    image = {nullptr, 0};
}

void grafwrite(const std::string &name, const GrafImage &image)
{
    DosFile f;
    int rc = doscreatewhole(f, name.c_str(), DOSNEW_PRIVATE | DOSNEW_SCRATCH);   // the screen may show private text
    if (rc != DOSE_OK) runerror(rc, FILE_SCREENSAVE, 1);
    rc = doswrite(f, image.Data, image.Size);
    if (rc != DOSE_OK) {
        dosclose(f);
        runerror(rc, FILE_SCREENSAVE, 2);
    }
    rc = dosclose(f);
    if (rc != DOSE_OK) runerror(rc, FILE_SCREENSAVE, 3);
}

// Low byte first, whatever the host's own byte order: bytes 7F 02 give 0x027F, or 639.
static uint16_t word16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }

// Reads exactly n bytes; a short file is a read past its end.
static int readall(DosFile &f, void *buf, uint32_t n)
{
    uint32_t got = 0;
    int rc = dosread(f, buf, n, &got);
    if (rc == DOSE_OK && got < n) rc = DOSE_READPASTEOF;
    return rc;
}

GrafImage grafload(const std::string &name)
{
    DosFile f;
    int rc = dosopen(f, name.c_str(), OPEN_READ);
    if (rc == DOSE_FILENOTFOUND || rc == DOSE_PATHNOTFOUND) return {nullptr, 0};
    if (rc != DOSE_OK) runerror(rc, FILE_SCREENSAVE, 11);
    uint8_t head[4];
    rc = readall(f, head, 4);
    if (rc != DOSE_OK) {
        dosclose(f);
        runerror(rc, FILE_SCREENSAVE, 12);
    }
    // The image starts with its width and height, each less one, which serve as the far corner of
    // an area at 0,0; so imagesize gives the full length of the buffer before the rest is read.
    uint32_t size = imagesize(0, 0, word16(head), word16(head + 2));
    uint8_t *data = maxavail() < size ? nullptr : imagealloc(size);
    if (!data) {
        dosclose(f);
        heapexit("Error: out of heap memory in grafload " + name, false);
    }
    // The four bytes just read belong to the image that putimage expects, so the file is read
    // again from its start.
    rc = dosseek(f, 0);
    if (rc == DOSE_OK) rc = readall(f, data, size);
    if (rc != DOSE_OK) {
        dosclose(f);
        runerror(rc, FILE_SCREENSAVE, 13);
    }
    dosclose(f);
    return {data, size};
}

// ---- areas ----

bool areafits(int x1, int y1, int x2, int y2)
{
    uint32_t total = 0;
    for (int i = 0; i < STRIPS; i++) {
        int top, bottom;
        stripbounds(y1, y2, i, top, bottom);
        total += imagesize(scalex(x1), scaley(top), scalex(x2), scaley(bottom));
    }
    return total < maxavail();
}

void stripsave(int x1, int y1, int x2, int y2, StripTable &table)
{
    for (int i = 0; i < STRIPS; i++) {
        int top, bottom;
        stripbounds(y1, y2, i, top, bottom);
        // The slot is overwritten without being freed, so the table must hold no images on entry.
        table.Strips[i] = grafget(x1, top, x2, bottom);
    }
}

// Needs the coordinates given to stripsave, since each strip's top is worked out anew. The table
// is empty afterwards.
void striprestore(int x1, int y1, int x2, int y2, StripTable &table)
{
    for (int i = 0; i < STRIPS; i++) {
        int top, bottom;
        stripbounds(y1, y2, i, top, bottom);
        grafput(x1, top, table.Strips[i]);
        graffree(table.Strips[i]);
    }
}

void stripsavefiles(int x1, int y1, int x2, int y2, const std::string &name)
{
    for (int i = 0; i < STRIPS; i++) {
        int top, bottom;
        stripbounds(y1, y2, i, top, bottom);
        ScreenStrips.Strips[i] = grafget(x1, top, x2, bottom);
        grafwrite(stripfilename(name, i), ScreenStrips.Strips[i]);
        // Freed before the next strip is taken, so the heap needs room for only one strip at a
        // time.
        graffree(ScreenStrips.Strips[i]);
    }
}

// A strip file is deleted only when it is there and may be deleted.
static void deletestrip(const std::string &path)
{
    int attr;
    if (dosgetattr(path.c_str(), &attr) != DOSE_OK) return;
    if (attr & (FA_READONLY | FA_DIRECTORY)) return;
    dosdelete(path.c_str());
}

void striprestorefiles(int x1, int y1, int x2, int y2, const std::string &name)
{
    for (int i = 0; i < STRIPS; i++) {
        int top, bottom;
        stripbounds(y1, y2, i, top, bottom);
        std::string path = stripfilename(name, i);
        ScreenStrips.Strips[i] = grafload(path);
        grafput(x1, top, ScreenStrips.Strips[i]);
        graffree(ScreenStrips.Strips[i]);
        deletestrip(path);
    }
}

// Areas held in files at the same time need different names, or the later one replaces the earlier
// one's strips.
void areasave(AreaSave &save, int x1, int y1, int x2, int y2, const std::string &name)
{
    save.X1 = x1, save.Y1 = y1, save.X2 = x2, save.Y2 = y2;
    save.Name = name;
    save.Table = {};
    // Decided once and kept, because the free heap may differ by the time arearestore runs.
    save.InFiles = !areafits(x1, y1, x2, y2);
    if (save.InFiles)
        stripsavefiles(x1, y1, x2, y2, name);
    else
        stripsave(x1, y1, x2, y2, save.Table);
}

void arearestore(AreaSave &save)
{
    if (save.InFiles)
        striprestorefiles(save.X1, save.Y1, save.X2, save.Y2, save.Name);
    else
        striprestore(save.X1, save.Y1, save.X2, save.Y2, save.Table);
}

static int SavedGraphMode = -1;

void screentotext()
{
    // Read first, while graphics mode is still on, so that screentographics can return to it.
    SavedGraphMode = getgraphmode();
    restorecrtmode();
}

void screentographics()
{
    // VGAHI serves when screentotext has not run yet and the saved mode is still -1.
    setgraphmode(SavedGraphMode >= 0 ? SavedGraphMode : VGAHI);
}
