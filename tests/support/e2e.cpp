// End-to-end test helpers: temporary folders, running the machine with a
// timeout, reading PNG snapshots and files.
#include "e2e.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <png.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

std::string e2emakedir()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ventrix-e2e-XXXXXX";
    // mkdtemp fills in the X characters inside this buffer, which a const string could not offer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) return "";
    return buf.data();
}

static int removeentry(const char *path, const struct stat *, int, struct FTW *)
{
    // The result is ignored and 0 returned so that one entry that cannot be removed does not stop
    // the walk.
    remove(path);
    return 0;
}

void e2eremovedir(const std::string &dir)
{
    if (dir.empty() || dir == "/") return;
    // FTW_DEPTH visits contents before their folder, which must be empty to be removed. FTW_PHYS
    // reports links themselves instead of following them.
    nftw(dir.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
}

static int64_t nowms()
{
    timespec ts;
    // The monotonic clock keeps deadlines right when the system time is changed.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

E2eRun e2erunprogram(const std::vector<std::string> &argv, int timeoutms,
                     const std::vector<std::string> &env)
{
    E2eRun run;
    int fds[2];
    // A run that cannot start returns Status -1 with TimedOut false, which tells it apart from a
    // timeout. The close-on-exec flag keeps the original pipe ends out of the program; the dup2
    // copies on 1 and 2 do not carry it.
    if (argv.empty() || pipe2(fds, O_CLOEXEC) != 0) return run;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return run;
    }
    if (pid == 0) {
        // Child and parent both set the group, so it exists whichever of them runs first and the
        // kill on timeout can address it.
        setpgid(0, 0);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        // putenv keeps the pointer it is given, so each NAME=VALUE string needs its own lasting
        // copy. They add to the inherited environment.
        for (const std::string &e : env) putenv(strdup(e.c_str()));
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH and returns only on failure. The message then lands in
        // Output, as descriptor 2 is already the pipe, and the status is 127.
        execv(args[0], args.data());
        dprintf(2, "cannot run %s: %s\n", args[0], strerror(errno));
        _exit(127);
    }
    setpgid(pid, pid);
    // With the parent's own write end open, read would never report end of file.
    close(fds[1]);
    int64_t deadline = nowms() + timeoutms;
    char buf[4096];
    for (;;) {
        int64_t left = deadline - nowms();
        if (left <= 0) {
            run.TimedOut = true;
            // The negative number kills the whole group, including processes the program started.
            // The plain pid covers a group that could not be set.
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            break;
        }
        pollfd p = {fds[0], POLLIN, 0};
        int r = poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        // An expired poll goes round again, and the check of the remaining time then records the
        // timeout.
        if (r <= 0) continue;
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero means every write end is closed, so a background process that inherited the output
        // keeps this loop going until the deadline.
        if (n <= 0) break;
        run.Output.append(buf, size_t(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (run.TimedOut) {
        run.Status = -1;
        run.Output += "\n[e2e: timed out after " + std::to_string(timeoutms) + " ms]\n";
    } else if (WIFEXITED(status)) {
        run.Status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.Status = 128 + WTERMSIG(status);
    }
    return run;
}

std::string e2ebin(const std::string &name) { return std::string(VENTRIX_BIN_DIR) + "/" + name; }

E2eRun e2eventrix(const std::vector<std::string> &args, const std::string &script,
                  int timeoutms, const std::vector<std::string> &env)
{
    std::vector<std::string> argv = {e2ebin("ventrix")};
    std::string dir;
    if (!script.empty()) {
        // The folder has to outlive the run, since the program opens the script itself; it is
        // removed afterwards.
        dir = e2emakedir();
        e2ewritefile(dir + "/script.txt", script);
        argv.push_back("--script");
        argv.push_back(dir + "/script.txt");
    }
    argv.insert(argv.end(), args.begin(), args.end());
    E2eRun run = e2erunprogram(argv, timeoutms, env);
    if (!dir.empty()) e2eremovedir(dir);
    return run;
}

E2eImage e2ereadpng(const std::string &path)
{
    E2eImage img;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) {
        img.Error = "cannot open " + path;
        return img;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a damaged file found during any
    // later png call ends up in this branch. The image is reset there to drop partly filled
    // fields.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        img = E2eImage();
        img.Error = "not a readable PNG: " + path;
        return img;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    img.Width = int(png_get_image_width(png, info));
    img.Height = int(png_get_image_height(png, info));
    int type = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    img.Indexed = type == PNG_COLOR_TYPE_PALETTE;
    if (img.Indexed) {
        png_colorp pal;
        int n = 0;
        png_get_PLTE(png, info, &pal, &n);
        for (int i = 0; i < n; i++) {
            img.Palette.push_back(pal[i].red);
            img.Palette.push_back(pal[i].green);
            img.Palette.push_back(pal[i].blue);
        }
        // Unpacks 1, 2 and 4 bit pixels to one byte each, so that a column number is also a byte
        // offset.
        if (depth < 8) png_set_packing(png);
    } else {
        // Brings every PNG without a palette to three 8-bit channels, whatever its depth, grey or
        // alpha format.
        if (depth == 16) png_set_strip_16(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        if (depth < 8) png_set_expand(png);
        png_set_strip_alpha(png);
    }
    // Must follow the transformations, because the row size depends on them: a 4-bit indexed row
    // 640 pixels wide grows from 320 to 640 bytes.
    png_read_update_info(png, info);
    size_t rowbytes = png_get_rowbytes(png, info);
    std::vector<uint8_t> data(rowbytes * size_t(img.Height));
    std::vector<png_bytep> rows(size_t(img.Height));
    for (int y = 0; y < img.Height; y++) rows[size_t(y)] = data.data() + rowbytes * size_t(y);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    size_t n = size_t(img.Width) * size_t(img.Height);
    if (img.Indexed) {
        img.Index.resize(n);
        img.Rgb.resize(n * 3);
        for (int y = 0; y < img.Height; y++)
            for (int x = 0; x < img.Width; x++) {
                uint8_t v = data[rowbytes * size_t(y) + size_t(x)];
                size_t i = size_t(y) * size_t(img.Width) + size_t(x);
                img.Index[i] = v;
                // Index 5 takes palette bytes 15 to 17. An index beyond a short palette gives
                // black instead of reading past its end.
                for (int c = 0; c < 3; c++)
                    img.Rgb[i * 3 + size_t(c)] =
                        size_t(v) * 3 + size_t(c) < img.Palette.size() ? img.Palette[v * 3 + size_t(c)] : 0;
            }
    } else {
        img.Rgb.resize(n * 3);
        for (int y = 0; y < img.Height; y++)
            std::memcpy(&img.Rgb[size_t(y) * size_t(img.Width) * 3], data.data() + rowbytes * size_t(y),
                        size_t(img.Width) * 3);
    }
    img.Ok = true;
    return img;
}

int e2epixel(const E2eImage &img, int x, int y)
{
    // -1 cannot be confused with a pixel, as 0 is a valid palette index. Pixels are stored row by
    // row: in a 640 wide image (10, 2) is entry 1290.
    if (!img.Ok || !img.Indexed || x < 0 || y < 0 || x >= img.Width || y >= img.Height) return -1;
    return img.Index[size_t(y) * size_t(img.Width) + size_t(x)];
}

std::string e2ereadfile(const std::string &path)
{
    std::string s;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

bool e2ewritefile(const std::string &path, const std::string &text)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose writes out the buffered rest, so a full disk may show only here. It comes first in
    // the condition so that the file is closed even after a short write.
    return fclose(f) == 0 && ok;
}

int e2ehostshell(const std::string &cmd, std::string *out)
{
    FILE *p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    std::string s;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) s.append(buf, n);
    if (out) *out = s;
    int st = pclose(p);
    // A command the shell cannot find still counts as run and gives the shell's 127; death of the
    // shell by a signal gives -1.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}
