/*
 * Keeps popup answers as lines of the macro file. readchoice opens the file anew, skips the lines
 * already played and hands the next to parsechoice; MacroStep moves only on success. writechoice
 * adds its line at the end and leaves MacroStep alone.
 */
#include "macros/choice.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "base/settings.h"
#include "dos.h"

// A number as a Pascal read of an integer takes it: blanks first, an
// optional sign, digits; whatever follows on the line is skipped.
static bool parsechoice(const std::string &line, int &choice)
{
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    size_t start = i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) i++;
    size_t digits = i;
    while (i < line.size() && std::isdigit(uint8_t(line[i]))) i++;
    // At most six digits are taken, so atoi cannot overflow: "+12 x" gives 12, while "1234567" and
    // a lone "-" are refused.
    if (i == digits || i - digits > 6) return false;
    choice = std::atoi(line.substr(start, i - start).c_str());
    return true;
}

bool readchoice(int &choice)
{
    DosFile f;
    if (dosopen(f, MacroName.c_str(), OPEN_READ) != DOSE_OK) return false;
    std::string line;
    bool ok = true;
    for (int32_t i = 0; ok && i < MacroStep; i++) ok = dosreadln(f, line) == DOSE_OK;
    ok = ok && dosreadln(f, line) == DOSE_OK && parsechoice(line, choice);
    dosclose(f);
    if (ok) MacroStep++;
    return ok;
}

bool writechoice(int choice)
{
    DosFile f;
    int rc = dosappendown(f, MacroName.c_str(), DOSNEW_PRIVATE);
    if (rc != DOSE_OK) return false;
    rc = doswriteln(f, std::to_string(choice));
    int closed = dosclose(f);
    return rc == DOSE_OK && closed == DOSE_OK;
}
