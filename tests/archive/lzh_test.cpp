// The LHA writer: what it writes, lhasa lists, tests and extracts byte for
// byte, stored or compressed, and an archive added to keeps its members.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "e2e.h"
#include "lzh.h"

// Each test puts plain files in a temporary directory, packs them through writearchive, and reads
// the archive back with the host's lhasa or with lzhentries. The files must be on disk before
// writearchive runs, since members name them by path. A Fixture owns the directory: its destructor
// removes it, also when an ASSERT leaves a test early.
struct Fixture {
    std::string Dir;
    Fixture() : Dir(e2emakedir()) {}
    ~Fixture() { e2eremovedir(Dir); }
};

// Runs lhasa inside dir, so names in args can be relative. The extra "sh" becomes $0 and "$@"
// passes the arguments on unsplit; dir is pasted between single quotes and must hold none itself.
static E2eRun lhasa(const std::string &dir, const std::vector<std::string> &args)
{
    std::vector<std::string> argv = {"/bin/sh", "-c", "cd '" + dir + "' && exec lhasa \"$@\"", "sh"};
    argv.insert(argv.end(), args.begin(), args.end());
    return e2erunprogram(argv);
}

// With the default oldpath and old, the archive holds just members. When adding, path must differ
// from oldpath, because O_TRUNC empties path before lzhwrite is called. If the open fails, why is
// left as it was.
static bool writearchive(const std::string &path, const std::vector<LzhMember> &members, std::string &why,
                         const std::string &oldpath = "", const std::vector<LzhEntry> &old = {})
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && lzhwrite(fd, oldpath, old, members, nullptr, why);
    if (fd >= 0) close(fd);
    return ok;
}

static std::string randombytes(size_t n, unsigned seed)
{
    std::mt19937 g(seed);
    std::string s(n, '\0');
    for (char &c : s) c = char(g());
    return s;
}

// Text with repeats near and far, the kind that exercises every match length
// and distance of the window.
static std::string repetitive(size_t n)
{
    std::mt19937 g(7);
    std::string s;
    const char *words[] = {"archive ", "member ", "header ", "LHA ", "\r\n", "ventrix ", "0123456789"};
    while (s.size() < n) {
        // The 9000 guard keeps size - 8192 from wrapping. A copy starts 8093 to 8192 bytes back
        // and takes 3 to 302 bytes; short texts, such as repetitive(5000), are words alone.
        if (s.size() > 9000 && g() % 5 == 0) s += s.substr(s.size() - 8192 + g() % 100, 3 + g() % 300);
        else s += words[g() % 7];
    }
    s.resize(n);
    return s;
}

TEST(LzhWriter, LhasaListsTestsAndExtractsEveryKindOfMember)
{
    Fixture f;
    struct Case { const char *Name; std::string Bytes; } cases[] = {
        {"EMPTY.TXT", ""},
        {"ONE.TXT", "x"},
        {"HELLO.TXT", "hello, world\r\n"},
        {"RANDOM.BIN", randombytes(70000, 1)},
        {"ZEROS.BIN", std::string(300000, '\0')},
        {"TEXT.TXT", repetitive(200000)},
        {"ALLBYTES.BIN", [] { std::string s; for (int r = 0; r < 40; r++) for (int i = 0; i < 256; i++) s += char(i); return s; }()},
    };
    std::vector<LzhMember> members;
    for (const Case &c : cases) {
        ASSERT_TRUE(e2ewritefile(f.Dir + "/" + c.Name, c.Bytes));
        members.push_back({c.Name, f.Dir + "/" + c.Name, 1750000000, 0x20, 0644});
    }
    // A DOS backslash goes in, and lhasa must show SUB/DEEP.TXT. With the seven cases this makes
    // the 8 files expected below.
    members.push_back({"SUB\\DEEP.TXT", f.Dir + "/HELLO.TXT", 1700000000, 0x20, 0644});
    std::string why;
    ASSERT_TRUE(writearchive(f.Dir + "/T.LZH", members, why)) << why;

    E2eRun l = lhasa(f.Dir, {"l", "T.LZH"});
    ASSERT_EQ(l.Status, 0) << l.Output;
    for (const Case &c : cases) EXPECT_NE(l.Output.find(c.Name), std::string::npos) << c.Name << l.Output;
    EXPECT_NE(l.Output.find("SUB/DEEP.TXT"), std::string::npos) << l.Output;
    // 1750000000 is 15:06:40 UTC on 15 June 2025, so the date holds in time zones from UTC-12 to
    // UTC+8.
    EXPECT_NE(l.Output.find("Jun 15  2025"), std::string::npos) << "the time\n" << l.Output;
    EXPECT_NE(l.Output.find(" 8 files"), std::string::npos) << l.Output;
    E2eRun v = lhasa(f.Dir, {"v", "T.LZH"});
    EXPECT_NE(v.Output.find("-lh5-"), std::string::npos) << "the text is compressed\n" << v.Output;
    EXPECT_NE(v.Output.find("-lh0-"), std::string::npos) << "random bytes are stored\n" << v.Output;

    E2eRun t = lhasa(f.Dir, {"t", "T.LZH"});
    EXPECT_EQ(t.Status, 0) << t.Output;

    // An empty directory, so that the source files cannot pass for extracted ones.
    ASSERT_EQ(mkdir((f.Dir + "/out").c_str(), 0755), 0);
    E2eRun x = lhasa(f.Dir + "/out", {"xq", "../T.LZH"});
    ASSERT_EQ(x.Status, 0) << x.Output;
    for (const Case &c : cases) {
        std::string got = e2ereadfile(f.Dir + "/out/" + c.Name);
        EXPECT_EQ(got.size(), c.Bytes.size()) << c.Name;
        // A plain truth test, so that a mismatch does not print up to 300000 bytes.
        EXPECT_TRUE(got == c.Bytes) << c.Name;
    }
    EXPECT_EQ(e2ereadfile(f.Dir + "/out/SUB/DEEP.TXT"), "hello, world\r\n");
}

TEST(LzhWriter, AddingToAnArchiveKeepsItsMembersAndReplacesSameNames)
{
    Fixture f;
    e2ewritefile(f.Dir + "/A.TXT", "first a");
    e2ewritefile(f.Dir + "/B.TXT", "b");
    std::string why;
    ASSERT_TRUE(writearchive(f.Dir + "/T.LZH", {{"A.TXT", f.Dir + "/A.TXT", 1700000000, 0x20, 0644},
                                                {"B.TXT", f.Dir + "/B.TXT", 1700000000, 0x20, 0644}}, why));
    std::vector<LzhEntry> old;
    // Starts out wrong, so the 0 expected below must come from lzhentries.
    uint64_t start = 1;
    ASSERT_TRUE(lzhentries(f.Dir + "/T.LZH", old, start, why)) << why;
    EXPECT_EQ(start, 0u);
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[1].Name, "B.TXT");
    e2ewritefile(f.Dir + "/A.TXT", "second a");
    e2ewritefile(f.Dir + "/C.TXT", repetitive(5000));
    // a.txt replaces A.TXT because names match without regard to case. The kept B.TXT comes first,
    // then the new members in order: three entries, not four.
    ASSERT_TRUE(writearchive(f.Dir + "/U.LZH", {{"a.txt", f.Dir + "/A.TXT", 1700000000, 0x20, 0644},
                                                {"C.TXT", f.Dir + "/C.TXT", 1700000000, 0x20, 0644}},
                             why, f.Dir + "/T.LZH", old)) << why;
    ASSERT_TRUE(lzhentries(f.Dir + "/U.LZH", old, start, why)) << why;
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old[0].Name, "B.TXT");
    EXPECT_EQ(old[1].Name, "a.txt");
    mkdir((f.Dir + "/out").c_str(), 0755);
    ASSERT_EQ(lhasa(f.Dir + "/out", {"xq", "../U.LZH"}).Status, 0);
    EXPECT_EQ(e2ereadfile(f.Dir + "/out/a.txt"), "second a");
    EXPECT_EQ(e2ereadfile(f.Dir + "/out/B.TXT"), "b");
    EXPECT_EQ(e2ereadfile(f.Dir + "/out/C.TXT"), repetitive(5000));
}

TEST(LzhWriter, ANameTooLongForTheHeaderIsRefused)
{
    Fixture f;
    e2ewritefile(f.Dir + "/A.TXT", "a");
    std::string why;
    // A.TXT exists, so the 2000-character name is what gets refused.
    EXPECT_FALSE(writearchive(f.Dir + "/T.LZH", {{std::string(2000, 'N'), f.Dir + "/A.TXT", 0, 0x20, 0644}}, why));
    EXPECT_NE(why.find("name too long"), std::string::npos) << why;
    EXPECT_FALSE(writearchive(f.Dir + "/T.LZH", {{"GONE.TXT", f.Dir + "/GONE.TXT", 0, 0x20, 0644}}, why));
    EXPECT_NE(why.find("GONE.TXT"), std::string::npos) << why;
}

TEST(LzhWriter, NoArchiveAndACutArchiveAreToldApart)
{
    Fixture f;
    e2ewritefile(f.Dir + "/A.TXT", repetitive(3000));
    std::string why;
    std::vector<LzhEntry> old;
    uint64_t start;
    EXPECT_FALSE(lzhentries(f.Dir + "/A.TXT", old, start, why));
    EXPECT_EQ(why, "not an LHA archive");
    ASSERT_TRUE(writearchive(f.Dir + "/T.LZH", {{"A.TXT", f.Dir + "/A.TXT", 0, 0x20, 0644}}, why));
    std::string bytes = e2ereadfile(f.Dir + "/T.LZH");
    // The front half still begins like an archive, so the reader must report the missing end, not
    // the message given for plain text.
    e2ewritefile(f.Dir + "/CUT.LZH", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(lzhentries(f.Dir + "/CUT.LZH", old, start, why));
    EXPECT_EQ(why, "cut short");
}
