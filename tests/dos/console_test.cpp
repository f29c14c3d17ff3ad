// The standard handles and CON: on the machine's console they are the text
// screen; redirected, or without a machine, they are plain descriptors.
// Its own program, since it pretends to be attached to a machine.
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <sys/stat.h>

#include "dos.h"
#include "pc.h"

static std::string row(int y, int n)
{
    std::string s;
    for (int x = 0; x < n; x++) s += static_cast<char>(pcshared()->TextCells[y * TEXT_COLS + x] & 0xFF);
    return s;
}

// Runs fn with descriptor 1 on a fresh pipe; returns what reached the pipe.
template <class F> static std::string capture(F fn, int *pipeout = nullptr)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    int saved = dup(1);
    dup2(fds[1], 1);
    if (pipeout) *pipeout = fds[1];
    fn();
    dup2(saved, 1);
    close(saved);
    close(fds[1]);
    char buf[256];
    ssize_t n = read(fds[0], buf, sizeof buf);
    close(fds[0]);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

TEST(Console, WithoutAMachineTheHandlesAndConAreTheDescriptors)
{
    ASSERT_TRUE(pcstandalone());
    EXPECT_EQ(capture([] { dosprint("plain\r\n"); }), "plain\r\n");
    EXPECT_EQ(capture([] {
                  DosFile f;
                  dosopen(f, "CON", OPEN_WRITE);
                  doswritestr(f, "con");
                  dosclose(f);
              }),
              "con");
}

TEST(Console, OnTheMachinesConsoleWritesGoToTheTextScreen)
{
    SharedState *s = pcshared();
    pcuseblock(s, -1);   // as if a machine were behind the block
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct stat st;
    fstat(fds[1], &st);
    s->ConsoleIno = st.st_ino;
    s->ConsoleDev = st.st_dev;
    clrscr();
    int saved = dup(1);
    dup2(fds[1], 1);
    dosprint("to the screen");
    DosFile f;
    dosstdhandle(f, 1);
    doswriteln(f, "!");
    dosclose(f);   // a standard handle stays open
    EXPECT_EQ(write(1, "", 0), 0);
    dup2(saved, 1);
    close(saved);
    close(fds[1]);
    EXPECT_EQ(row(0, 14), "to the screen!");
    char buf[16];
    EXPECT_EQ(read(fds[0], buf, sizeof buf), 0);   // nothing went down the pipe
    close(fds[0]);
    // redirected to a file, the same handle writes bytes
    EXPECT_EQ(capture([] { dosprint("bytes"); }), "bytes");
}
