// Video mode (int 10h) and the text console: the BIOS teletype writing into
// the shared text cells, CRT's colours and cursor, and DOS's buffered line
// input.  The cursor lives in the shared block so that it survives programs;
// the current attribute belongs to each program, as CRT's TextAttr does.
#include <atomic>
#include <cstring>
#include <sys/stat.h>

#include "pc.h"

static uint8_t TextAttr = 0x07;

static void blankcells(uint16_t *cells, int count, uint8_t attr)
{
    for (int i = 0; i < count; i++) cells[i] = uint16_t(' ' | attr << 8);
}

void setvideomode(int mode)
{
    SharedState *s = pcshared();
    if (mode != MODE_TEXT && mode != MODE_VGAHI) return;
    if (mode == MODE_VGAHI) {
        std::memset(s->Vram, 0, sizeof s->Vram);
    } else {
        blankcells(s->TextCells, TEXT_COLS * TEXT_ROWS, 0x07);
        s->CursorX = 0;
        s->CursorY = 0;
        s->CursorShown = 1;
    }
    std::atomic_ref<uint32_t>(s->VideoMode).store(uint32_t(mode), std::memory_order_release);
    videochanged();
}

int getvideomode() { return int(pcshared()->VideoMode); }

void textattr(uint8_t attr) { TextAttr = attr; }
uint8_t gettextattr() { return TextAttr; }

void textcolor(int color)
{
    TextAttr = uint8_t((TextAttr & 0x70) | (color & 0x0F) | (color & 0x80));
}

void textbackground(int color)
{
    TextAttr = uint8_t((TextAttr & 0x8F) | (color & 0x07) << 4);
}

void clrscr()
{
    SharedState *s = pcshared();
    blankcells(s->TextCells, TEXT_COLS * TEXT_ROWS, TextAttr);
    s->CursorX = 0;
    s->CursorY = 0;
    videochanged();
}

// Positions outside the screen are ignored, as CRT ignores them.
void gotoxy(int x, int y)
{
    if (x < 1 || x > TEXT_COLS || y < 1 || y > TEXT_ROWS) return;
    SharedState *s = pcshared();
    s->CursorX = uint8_t(x - 1);
    s->CursorY = uint8_t(y - 1);
    videochanged();
}

int wherex() { return pcshared()->CursorX + 1; }
int wherey() { return pcshared()->CursorY + 1; }

void setcursor(bool shown)
{
    pcshared()->CursorShown = shown ? 1 : 0;
    videochanged();
}

void conscroll()
{
    uint16_t *cells = pcshared()->TextCells;
    std::memmove(cells, cells + TEXT_COLS, sizeof(uint16_t) * TEXT_COLS * (TEXT_ROWS - 1));
    blankcells(cells + TEXT_COLS * (TEXT_ROWS - 1), TEXT_COLS, TextAttr);
}

static void linefeed(SharedState *s)
{
    if (s->CursorY + 1 >= TEXT_ROWS) {
        conscroll();
        s->CursorY = TEXT_ROWS - 1;
    } else {
        s->CursorY++;
    }
}

// One character without telling the machine; conputc and conputs do that.
static void teletype(uint8_t c)
{
    SharedState *s = pcshared();
    if (s->CursorX >= TEXT_COLS) s->CursorX = TEXT_COLS - 1;
    if (s->CursorY >= TEXT_ROWS) s->CursorY = TEXT_ROWS - 1;
    switch (c) {
    case '\r':
        s->CursorX = 0;
        return;
    case '\n':
        linefeed(s);
        return;
    case '\b':
        if (s->CursorX > 0) s->CursorX--;
        return;
    case '\a':
        pcbell();   // queued without holding the writer
        return;
    case '\t':
        do teletype(' ');
        while (s->CursorX % 8 != 0);
        return;
    }
    s->TextCells[s->CursorY * TEXT_COLS + s->CursorX] = uint16_t(c | TextAttr << 8);
    if (++s->CursorX >= TEXT_COLS) {
        s->CursorX = 0;
        linefeed(s);
    }
}

void conputc(uint8_t c)
{
    teletype(c);
    videochanged();
}

void conputs(const char *s)
{
    while (*s) teletype(uint8_t(*s++));
    videochanged();
}

bool conisconsole(int fd)
{
    SharedState *s = pcshared();
    if (pcstandalone() || s->ConsoleIno == 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    return uint64_t(st.st_ino) == s->ConsoleIno && uint64_t(st.st_dev) == s->ConsoleDev;
}

static void rubout(int n)
{
    for (int i = 0; i < n; i++) conputs("\b \b");
}

int conreadline(char *buf, int size)
{
    int len = 0;
    if (size <= 0) return 0;
    for (;;) {
        int c = readkey();
        if (c == 0) {   // an extended key: its scan code follows and is ignored
            readkey();
            continue;
        }
        if (c == '\r') break;
        if (c == '\b') {
            if (len > 0) {
                len--;
                rubout(1);
            }
        } else if (c == 27) {
            rubout(len);
            len = 0;
        } else if (c >= ' ' && len < size - 1) {
            buf[len++] = char(c);
            conputc(uint8_t(c));
        }
    }
    buf[len] = 0;
    conputs("\r\n");
    return len;
}
