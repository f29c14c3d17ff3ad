// `ventrix --help` and the manual page come from one table of options and
// one of script steps: every form they show is what the parser takes.
#include <gtest/gtest.h>

#include <sstream>

#include "machine.h"

// "--scale N" -> {"--scale", "3"}; a form's placeholders get sample values.
static std::vector<std::string> sample(const std::string &form)
{
    std::vector<std::string> words;
    // Cuts off the optional part: "--exec PATH [ARGS...]" becomes "--exec PATH" and gives
    // {"--exec", "/tmp"}. A form without " [" stays whole, since npos as a length means up to the
    // end.
    std::istringstream in(form.substr(0, form.find(" [")));   // "--exec PATH [ARGS...]"
    for (std::string w; in >> w;) {
        if (w == "DIR" || w == "PATH" || w == "FILE") w = "/tmp";
        else if (w == "N" || w == "SECONDS") w = "3";
        else if (w == "COMMAND") w = "EXIT";
        else if (w.rfind("X=PATH", 0) == 0) w = "D=/tmp,ro,label=DATA";
        if (w.back() == ',') w.pop_back();
        words.push_back(w);
    }
    return words;
}

TEST(Usage, EveryOptionShownIsOneTheParserTakes)
{
    // Guards against an empty or shortened table, with which the loop would pass after checking
    // little or nothing.
    ASSERT_GT(MachineOptionsHelpCount, 8);
    for (int i = 0; i < MachineOptionsHelpCount; i++) {
        std::string form = MachineOptionsHelp[i].Form;
        SCOPED_TRACE(form);
        // "-h, --help" shows two spellings of one option
        std::vector<std::vector<std::string>> spellings;
        if (form == "-h, --help") spellings = {{"-h"}, {"--help"}};
        else spellings = {sample(form)};
        for (std::vector<std::string> args : spellings) {
            args.insert(args.begin(), "ventrix");
            // args[2] is the value, behind the program name and the option. The sample "/tmp" is a
            // folder, so a script option gets /dev/null, which can be read as an empty file.
            if (form.rfind("--script", 0) == 0) args[2] = "/dev/null";
            std::vector<char *> argv;
            // argv points into the strings of args, so it is filled after the insert and the
            // replacement, which can move or change their text.
            for (std::string &a : args) argv.push_back(a.data());
            MachineOptions o;
            bool help = false;
            std::string error;
            EXPECT_TRUE(parseoptions(int(argv.size()), argv.data(), o, help, error)) << error;
            EXPECT_EQ(help, form == "-h, --help");
        }
        for (const char *p = MachineOptionsHelp[i].Text, *line = p; *p; p++)
            if (p[1] == '\n' || !p[1]) {
                // p is on the last character of a line, so p - line + 1 is its length. In "ab\ncd"
                // the first line ends at p = 1 with length 2, and line moves to p + 2 = 3, past
                // the newline.
                EXPECT_LE(p - line + 1, 72) << line;
                line = p + 2;
            }
    }
    // and every option the usage line names is in the table
    std::string usage = usagetext(), table;
    // The space between forms keeps the end of one and the start of the next from reading as one
    // option.
    for (int i = 0; i < MachineOptionsHelpCount; i++) table += std::string(MachineOptionsHelp[i].Form) + " ";
    std::istringstream in(usage);
    for (std::string w; in >> w;) {
        // The option starts at the first dash and ends before a closing bracket: a word such as
        // "[--headless]" becomes "--headless".
        size_t dash = w.find('-');
        if (dash == std::string::npos) continue;
        std::string opt = w.substr(dash);
        opt = opt.substr(0, opt.find_first_of(" ]"));
        EXPECT_NE(table.find(opt), std::string::npos) << opt;
    }
}

TEST(Usage, EveryScriptStepShownParses)
{
    const struct {
        const char *Form, *Line;
    } steps[] = {
        {"click X Y [left|right|middle|both]", "click 10 20 right"},
        {"press X Y [BUTTON]", "press 10 20 middle"},
        {"release [BUTTON]", "release left"},
        {"move X Y", "move 1000 0"},
        {"wheel X Y N", "wheel 500 500 -3"},
        {"key NAME", "key PgDn"},
        {"type TEXT", "type dir /w"},
        {"clock +SECONDS", "clock +60"},
        {"clock YYYY-MM-DD HH:MM:SS", "clock 2026-12-24 18:00:00"},
        {"snap FILE.png", "snap /tmp/a.png"},
        {"wait MS", "wait 10"},
        {"insert X FILE[,ro]", "insert A /tmp/disk one.img,ro"},
        {"eject X", "eject b:"},
        {"wait-exit", "wait-exit"},
        {"# comment", "# a comment"},
    };
    // The two tables are compared by index, so steps must keep the order of ScriptStepsHelp, and a
    // longer help table would run past the end of steps.
    ASSERT_EQ(ScriptStepsHelpCount, int(sizeof steps / sizeof steps[0]));
    for (int i = 0; i < ScriptStepsHelpCount; i++) {
        EXPECT_STREQ(ScriptStepsHelp[i].Form, steps[i].Form);
        std::vector<ScriptStep> parsed;
        std::string error;
        EXPECT_TRUE(parsescript(std::string(steps[i].Line) + "\n", parsed, error)) << steps[i].Line << ": " << error;
    }
    // the key names the table lists are names the parser knows
    for (const char *k : {"Enter", "Esc", "Tab", "Backspace", "Space", "Del", "Ins", "Home", "End", "Left",
                          "Right", "Up", "Down", "PgUp", "PgDn", "F1", "F12", "Shift-Tab", "Alt-X", "Ctrl-X", "x"})
        EXPECT_NE(keybyname(k), 0) << k;
}

TEST(Usage, HelpTextHoldsEveryFormAndFitsEightyColumns)
{
    std::string help = helptext();
    for (int i = 0; i < MachineOptionsHelpCount; i++) EXPECT_NE(help.find(MachineOptionsHelp[i].Form), std::string::npos);
    for (int i = 0; i < ScriptStepsHelpCount; i++) EXPECT_NE(help.find(ScriptStepsHelp[i].Form), std::string::npos);
    // the shell's keys are told here, not on a help page
    EXPECT_NE(help.find("The shell's keys:\n  On the main screen each key is taken"), std::string::npos);
    std::istringstream in(help);
    // getline drops the newline, so the 80 columns are counted for the text alone.
    for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 80u) << line;
}
