// vtxmanual MANUAL.md ventrix.1: writes the user's manual in Markdown from
// the help pages (the texts the Help button shows and Print manual writes)
// and the machine's command line, and the manual page from the same tables
// as `ventrix --help`, so nothing outside the machine says anything else.
#include <cstdio>
#include <string>

#include "help/pages.h"
#include "machine.h"

// "Mouse and mode buttons" -> "mouse-and-mode-buttons", as Markdown viewers
// name a heading's anchor.
static std::string anchor(const std::string &title)
{
    std::string a;
    for (char c : title) {
        if (c >= 'A' && c <= 'Z') a += char(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) a += c;
        else if (c == ' ' || c == '-') a += '-';
    }
    return a;
}

std::string manualtext()
{
    std::string s;
    s += "# The Ventrix manual\n\n";
    s += "These are the help pages of Ventrix, screen by screen: what its Help\n"
         "button shows and what Help - Print manual writes to a printer or to\n"
         "VENTRIX.MAN. The build writes this file from the same texts\n"
         "(`ninja manual`); do not edit it by hand.\n\n";
    s += "## Contents\n\n";
    for (int p = 0; p < HP_COUNT; p++)
        s += std::string("- [") + HelpPages[p].Name + "](#" + anchor(HelpPages[p].Name) + ")\n";
    s += "- [Keyboard and mouse wheel](#keyboard-and-mouse-wheel)\n";
    s += "- [Starting the machine](#starting-the-machine)\n";
    for (int p = 0; p < HP_COUNT; p++) {
        const HelpPage &page = HelpPages[p];
        s += std::string("\n## ") + page.Name + "\n";
        for (int i = 0; i < page.Screens; i++) {
            const HelpScreen &sc = HelpScreens[page.First + i];
            s += "\n```text\n";
            s += std::string(sc.Title) + "\n";
            for (int l = 0; l < sc.Count; l++) s += std::string(sc.Text[l]) + "\n";
            s += "```\n";
        }
    }
    // after the pages, which are what Print manual writes: the keys are
    // the machine's --help text, not a help page
    s += "\n## Keyboard and mouse wheel\n\n";
    s += "What the shell's keys and the wheel do (`ventrix --help` says the same):\n\n";
    s += std::string("```text\n") + ShellKeysHelp + "\n```\n";
    s += "\n## Starting the machine\n\n";
    s += "What `ventrix --help` prints (the manual page ventrix.1 says the same):\n\n";
    s += "```text\n" + helptext() + "```\n";
    return s;
}

// ---- the manual page ----

// A text as troff reads it: backslashes and minus signs escaped, and a line
// that starts with a dot or a quote kept from being a request.
static std::string roff(const std::string &text)
{
    std::string out;
    bool linestart = true;
    for (char c : text) {
        if (linestart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
        linestart = c == '\n';
    }
    return out;
}

static std::string roffitems(const UsageItem *t, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) s += ".TP\n.B " + roff(t[i].Form) + "\n" + roff(t[i].Text) + "\n";
    return s;
}

std::string manpagetext()
{
    std::string s;
    s += ".TH VENTRIX 1 \"\" \"Ventrix 1.0\" \"User Commands\"\n";
    s += ".\\\" Written by vtxmanual from the tables of ventrix --help: do not edit.\n";
    s += ".SH NAME\nventrix \\- a DOS 6 PC of its own with the Ventrix shell\n";
    // the usage lines without their "usage: ", which the heading says
    std::string synopsis, usage = usagetext();
    for (size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        synopsis += usage.substr(start + 7, end - start - 7) + "\n";
    s += ".SH SYNOPSIS\n.nf\n" + roff(synopsis) + ".fi\n";
    s += ".SH DESCRIPTION\n"
         "Ventrix is a graphical, mouse driven shell for DOS 6.\n"
         ".B ventrix\n"
         "is the small PC it runs on: a 640 x 480 screen in a window (or none),\n"
         "a mouse, a keyboard, its own COMMAND.COM and DOS programs on drive Z:,\n"
         "and host folders as drives C:, D: and so on.\n"
         "It boots COMMAND.COM, which runs AUTOEXEC.BAT, which starts the shell.\n"
         "EXIT at the first DOS prompt turns the machine off.\n"
         "The shell's own instructions are behind its Help button, and in MANUAL.md.\n";
    s += ".SH OPTIONS\n" + roffitems(MachineOptionsHelp, MachineOptionsHelpCount);
    s += ".SH SCRIPTS\n"
         "A script (\n.BR \\-\\-script )\n"
         "has one step a line:\n" + roffitems(ScriptStepsHelp, ScriptStepsHelpCount);
    s += ".PP\n" + roff(ScriptRulesHelp) + "\n";
    s += ".SH THE WINDOW\n" + roff(WindowHelp) + "\n";
    s += ".SH KEYS\n.nf\n" + roff(ShellKeysHelp) + "\n.fi\n";
    s += ".SH FILES\n" + roff(FilesHelp) + "\n";
    s += ".SH EXIT STATUS\n" + roff(ExitStatusHelp) + "\n";
    s += ".SH SEE ALSO\nThe help pages of the shell: docs/MANUAL.md of the sources, or\n"
         "Help \\- Print manual \\- Disk inside the machine (C:\\eVENTRIX\\eVENTRIX.MAN).\n";
    return s;
}

static bool writefile(const char *path, const std::string &text)
{
    FILE *f = fopen(path, "wb");
    bool ok = f && fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && fclose(f) != 0) ok = false;
    if (!ok) perror(path);
    return ok;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: vtxmanual MANUAL.md ventrix.1\n");
        return 2;
    }
    return writefile(argv[1], manualtext()) && writefile(argv[2], manpagetext()) ? 0 : 1;
}
