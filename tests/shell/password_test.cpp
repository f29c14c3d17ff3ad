// Password hashes: the stored form (marked, 20 characters, different for
// each hashing of the same password), matching against it, plain passwords
// of older files, and vtx.ini keeping only the hashed form.
#include <gtest/gtest.h>

#include "base/password.h"
#include "base/settings.h"
#include "shelltest.h"

TEST(Password, TheHashedFormIsMarkedCompactAndSalted)
{
    std::string a = passwordhash("Secret");
    std::string b = passwordhash("Secret");
    EXPECT_EQ(a.size(), size_t(PASSWORDFORM));
    EXPECT_EQ(a[0], '$');
    EXPECT_TRUE(ishashedpassword(a));
    EXPECT_NE(a, b);                                   // a fresh salt each time
    EXPECT_EQ(a.find("Secret"), std::string::npos);
    for (char c : a.substr(1)) EXPECT_TRUE(isalnum((unsigned char)c) || c == '-' || c == '_') << a;
    EXPECT_EQ(passwordhash(""), "");                   // no password stays none
}

struct MatchCase {
    const char *Name;
    std::string Stored;
    const char *Typed;
    bool Matches;
};

TEST(Password, MatchesTheHashedAndThePlainForm)
{
    std::string h = passwordhash("Secret");
    const MatchCase cases[] = {
        {"hashed, right", h, "Secret", true},
        {"hashed, case counts", h, "secret", false},
        {"hashed, one more character", h, "Secret1", false},
        {"hashed, empty answer (Esc)", h, "", false},
        {"plain, right", "Plain", "Plain", true},
        {"plain, case counts", "Plain", "plain", false},
        {"plain, a prefix", "Plain", "Pla", false},
        {"plain, empty answer", "Plain", "", false},
        {"no password, empty answer", "", "", true},
        {"no password, any answer", "", "x", false},
        // Looks marked but is no hash: taken as a plain password.
        {"marked but short", "$abc", "$abc", true},
        {"marked, 20 characters, not base64", "$!!!!!!!!!!!!!!!!!!!", "$!!!!!!!!!!!!!!!!!!!", true},
    };
    for (const MatchCase &c : cases) EXPECT_EQ(passwordmatches(c.Stored, c.Typed), c.Matches) << c.Name;
    EXPECT_FALSE(ishashedpassword("$abc"));
}

TEST(Password, SealingHashesOnlyPlainPasswords)
{
    std::string h = passwordhash("x");
    EXPECT_EQ(sealedpassword(h), h);
    EXPECT_EQ(sealedpassword(""), "");
    std::string s = sealedpassword("old one");
    EXPECT_TRUE(ishashedpassword(s));
    EXPECT_TRUE(passwordmatches(s, "old one"));
    // A long plain password fits the 20 characters once hashed.
    std::string longone(255, 'L');
    std::string sl = sealedpassword(longone);
    EXPECT_EQ(sl.size(), size_t(PASSWORDFORM));
    EXPECT_TRUE(passwordmatches(sl, longone));
}

// A hand-written plain password in lines 52 and 53 is accepted and written
// back hashed by the next save; the clear text is nowhere in the file.
TEST(Password, APlainPasswordInVtxIniIsRewrittenHashed)
{
    useshareblock();
    HomeFixture h = makehome();
    firstrundefaults();
    savesettings();
    std::string ini = findhost(h.Home, "vtx.ini");
    std::string text = readhost(ini);
    std::vector<std::string> lines;
    for (size_t start = 0, i; (i = text.find("\r\n", start)) != std::string::npos; start = i + 2)
        lines.push_back(text.substr(start, i - start));
    ASSERT_EQ(lines.size(), 66u);
    lines[51] = "Blanky";
    lines[52] = "Setty";
    writehost(ini, crlf(lines));

    loadsettings();
    EXPECT_TRUE(passwordmatches(BlankPassword, "Blanky"));
    EXPECT_TRUE(passwordmatches(SetupPassword, "Setty"));
    savesettings();
    std::string saved = readhost(ini);
    EXPECT_EQ(saved.find("Blanky"), std::string::npos);
    EXPECT_EQ(saved.find("Setty"), std::string::npos);
    loadsettings();
    EXPECT_TRUE(ishashedpassword(BlankPassword));
    EXPECT_TRUE(ishashedpassword(SetupPassword));
    EXPECT_TRUE(passwordmatches(BlankPassword, "Blanky"));
    EXPECT_TRUE(passwordmatches(SetupPassword, "Setty"));
    EXPECT_FALSE(passwordmatches(SetupPassword, "Blanky"));
    removehome(h);
}
