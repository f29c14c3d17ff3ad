/*
 * Builds the byte images, click scripts and machine setup that the tests use as input and as
 * expected results. An entry from run or submenu goes through mnubytes into a record, and mnufile
 * joins the records into a menu that samebytes can compare with what is on disk. prepare installs
 * the script from fakeprogram as EDIT.COM; its log is then checked against the text tempbat gives.
 */
#include "appstest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

std::string mnubytes(const MnuEntry &e, char fill)
{
    std::string b;
    auto text = [&](const std::string &t, size_t width) {
        // A length byte, the text, then fill up to width. The text must fit its width, as the
        // unsigned subtraction would wrap.
        b += char(t.size());
        b += t;
        b += std::string(width - t.size(), fill);
    };
    // The texts take 3 * 101 + 51 + 21 = 375 bytes and the flags 3, so 378; the password's length
    // byte is at 354.
    text(e.Program, 100);
    text(e.RunFrom, 100);
    text(e.ParamText, 100);
    text(e.MenuText, 50);
    text(e.Password, 20);
    b += char(e.Pause);
    b += char(e.Mode);
    b += char(e.Type);
    return b;
}

std::string mnufile(const std::vector<MnuEntry> &entries, char fill)
{
    std::string f;
    // 20 records of 378 bytes make 7560; entries past the twentieth are dropped.
    for (size_t s = 0; s < 20; s++) f += mnubytes(s < entries.size() ? entries[s] : MnuEntry{}, fill);
    return f;
}

// Lines are 40 apart: pick(1, 22) clicks at y 100, pick(22, 22) at y 940.
std::string pick(int i, int n) { return "click 500 " + std::to_string(500 - 20 * n + 40 * i) + "\n"; }
const std::string AppsButton = "click 50 25\n";
const std::string Okay = "click 200 470\n";

// Shell built-ins only: a script that starts other programs is taken for
// one waiting for input while it waits for them.
std::string fakeprogram(const std::string &c)
{
    // The host name may be in either case, hence the letter pairs. With no arguments printf still
    // prints its format once, so such a run logs [].
    return "#!/bin/sh\n"
           "C='" + c + "'\n"
           "copy() { while IFS= read -r l; do printf '%s\\n' \"$l\"; done; }\n"
           "for f in \"$C\"/*/*; do\n"
           "  case \"$f\" in \"$C\"/[Vv][Ee][Nn][Tt][Rr][Ii][Xx]/[Tt][Ee][Mm][Pp].[Bb][Aa][Tt]) copy < \"$f\" >> \"$C/TEMPS.LOG\";; esac\n"
           "done\n"
           "printf '[%s]' \"$@\" >> \"$C/ARGS.LOG\"; echo >> \"$C/ARGS.LOG\"\n";
}

std::string tempbat(const std::string &dir, const std::string &cmd, bool pause)
{
    std::vector<std::string> l = {"@echo off", "cls", dir.substr(0, 1) + ":", "cd " + dir, cmd};
    if (pause) l.push_back("pause");
    for (const char *s : {"C:", "cd C:\\VENTRIX", "chaining *"}) l.push_back(s);
    std::string t;
    for (const std::string &s : l) t += s + "\r\n";
    return t;
}

bool boxshown(const E2eImage &img) { return dominant(img, 330, 462, 670, 478) == 3; }

// Four windows, slot 1 on C:\DOS, which holds the fake program.
void prepare(WinMachine &m)
{
    E2eRun first = m.firstboot();
    ASSERT_EQ(first.Status, 0) << first.Output;
    std::string dos = m.C + "/DOS";
    ASSERT_EQ(mkdir(dos.c_str(), 0755), 0);
    ASSERT_TRUE(e2ewritefile(dos + "/EDIT.COM", fakeprogram(m.C)));
    ASSERT_EQ(chmod((dos + "/EDIT.COM").c_str(), 0755), 0);
    ASSERT_TRUE(e2ewritefile(dos + "/RUN.BAT", "@echo off\r\nEDIT.COM %1\r\n"));
    ASSERT_TRUE(e2ewritefile(dos + "/NOTE.DOC", "a note\r\n"));
    ASSERT_TRUE(e2ewritefile(dos + "/README.TXT", "read me\r\n"));
    std::vector<std::string> ini = m.settings();
    // Checked first, so that the indexes below are in range.
    ASSERT_EQ(ini.size(), 66u);
    ini[40] = "1";   // four windows
    ini[49] = "C:\\DOS";
    ASSERT_TRUE(m.setsettings(ini));
}

MnuEntry run(const std::string &text, int mode, const std::string &params, int pause,
             const std::string &program)
{
    MnuEntry e;
    e.Type = 1;
    e.Program = program;
    e.RunFrom = "C:\\DOS";
    e.ParamText = params;
    e.MenuText = text;
    e.Mode = mode;
    e.Pause = pause;
    return e;
}

MnuEntry submenu(const std::string &text, const std::string &name, const std::string &password)
{
    MnuEntry e;
    e.Type = 2;
    e.Program = name;
    e.MenuText = text;
    e.Password = password;
    return e;
}

::testing::AssertionResult samebytes(const std::string &got, const std::string &want)
{
    if (got == want) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) i++;
    auto at = [](const std::string &s, size_t i) { return i < s.size() ? std::to_string((unsigned char)s[i]) : "end"; };
    // Records count from 1, bytes from 0: offset 732 is record 2, byte 354.
    return ::testing::AssertionFailure() << got.size() << " bytes, " << want.size() << " wanted; first difference at "
                                         << i << " (record " << i / 378 + 1 << ", byte " << i % 378 << "): "
                                         << at(got, i) << " for " << at(want, i);
}
