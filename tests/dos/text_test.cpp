// Case and blanks of DOS texts: one idea of both for every program.
#include <gtest/gtest.h>

#include "dos.h"

TEST(Text, CaseChangesTheAsciiLettersOnly)
{
    struct Case {
        const char *Text, *Up, *Low;
    } cases[] = {
        {"readme.txt", "README.TXT", "readme.txt"},
        {"MiXeD_09-~", "MIXED_09-~", "mixed_09-~"},
        {"\x82t\xe9\x99", "\x82T\xe9\x99", "\x82t\xe9\x99"},   // CP437 and Latin-1 bytes stay
        {"", "", ""},
        {"@[`{", "@[`{", "@[`{"},   // the neighbours of the letters
    };
    for (const Case &c : cases) {
        EXPECT_EQ(upcase(c.Text), c.Up) << c.Text;
        EXPECT_EQ(lowcase(c.Text), c.Low) << c.Text;
    }
}

TEST(Text, TrimTakesBlanksAndLineEndsFromBothEnds)
{
    struct Case {
        const char *Text, *Trimmed;
    } cases[] = {
        {"  word  ", "word"},
        {"\tA B\t", "A B"},          // blanks inside stay
        {"line\r\n", "line"},        // a line read with its end
        {" \t\r\n ", ""},
        {"", ""},
        {"\fpage\f", "\fpage\f"},    // a form feed is text, not a blank
    };
    for (const Case &c : cases)
        EXPECT_EQ(trim(c.Text), c.Trimmed) << c.Text;
    EXPECT_EQ(trimleft("  =value "), "=value ");
    EXPECT_EQ(trimleft(" = value", " ="), "value");
}
