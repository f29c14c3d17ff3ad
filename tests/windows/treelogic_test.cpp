// Walking and sorting trees held in memory.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/winstate.h"
#include "fixture.h"

typedef std::vector<std::string> Rows;

TEST(TreeLogic, NamesCompareBytewiseWithPrefixFirst)
{
    uint8_t a[13], b[13];
    struct Case {
        const char *A, *B;
        int Sign;
    } cases[] = {
        {"BIN", "BINARY", -1}, {"BINARY", "DOS", -1}, {"DOS", "BIN", 1},
        {"A.B", "AB", -1},     {"X", "X", 0},          {"", "A", -1},
    };
    for (const Case &c : cases) {
        setname(a, c.A);
        setname(b, c.B);
        int r = namecmp(a, b);
        EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.A << " vs " << c.B;
    }
}

TEST(TreeLogic, NamesAreCutToTwelveCharacters)
{
    uint8_t n[13];
    setname(n, "ABCDEFGH.IJKLMN");
    EXPECT_EQ(n[0], 12);
    EXPECT_EQ(namestr(n), "ABCDEFGH.IJK");
}

TEST(TreeLogic, SortPutsSiblingsInOrderWithTheirSubtrees)
{
    WinSetup w;
    settree(1, {"0 \\", "1 DOS", "2 TEMP", "2 ADD", "1 BINARY", "2 Z", "3 DEEP", "2 A", "1 BIN", "2 X"});
    sorttree(1);
    EXPECT_EQ(treerows(1), (Rows{"0 \\", "1 BIN", "2 X", "1 BINARY", "2 A", "2 Z", "3 DEEP", "1 DOS",
                                 "2 ADD", "2 TEMP"}));
}

TEST(TreeLogic, SortOfARootAloneOrAnOrderedTreeChangesNothing)
{
    WinSetup w;
    settree(1, {"0 \\"});
    sorttree(1);
    EXPECT_EQ(treerows(1), Rows{"0 \\"});
    Rows sorted = {"0 \\", "1 A", "2 B", "3 C", "1 D"};
    settree(1, sorted);
    sorttree(1);
    EXPECT_EQ(treerows(1), sorted);
}

TEST(TreeLogic, SortOfAFullTreeMovesEachChildWithItsSubtree)
{
    WinSetup w;
    // A full tree: directories in reverse order, every tenth with a child.
    std::vector<Rows> groups;
    size_t total = 1;
    for (int i = 4298; total < TREE_MAX; i--) {
        char name[16];
        snprintf(name, sizeof name, "1 D%04d", i);
        groups.push_back({name});
        total++;
        if (i % 10 == 0 && total < TREE_MAX) {
            groups.back().push_back("2 SUB");
            total++;
        }
    }
    Rows rows = {"0 \\"}, expected = {"0 \\"};
    for (const Rows &g : groups)
        rows.insert(rows.end(), g.begin(), g.end());
    std::sort(groups.begin(), groups.end());
    for (const Rows &g : groups)
        expected.insert(expected.end(), g.begin(), g.end());
    settree(1, rows);
    sorttree(1);
    EXPECT_EQ(treerows(1), expected);
}

TEST(TreeLogic, TreepathBuildsFromAncestorsOnly)
{
    WinSetup w;
    settree(1, {"0 \\", "1 A", "2 X", "3 Y", "2 B", "3 Q", "3 C", "1 D"});
    TreeArray *t = slottree(1);
    struct Case {
        int K;
        const char *Path;
    } cases[] = {{1, "\\"}, {2, "\\A"}, {5, "\\A\\B"}, {7, "\\A\\B\\C"}, {4, "\\A\\X\\Y"}, {8, "\\D"}};
    for (const Case &c : cases)
        EXPECT_EQ(treepath(t, c.K), c.Path) << c.K;
}

TEST(TreeLogic, LastSiblingCases)
{
    WinSetup w;
    //  1 \      2 A     3 A1     4 A2     5 B     6 B1
    settree(1, {"0 \\", "1 A", "2 A1", "2 A2", "1 B", "2 B1"});
    TreeArray *t = slottree(1);
    int n = Windows[treerec(1)].Count;
    struct Case {
        int K, D;
        bool Last;
    } cases[] = {
        {2, 1, false},   // A has a later sibling B: a tee
        {3, 2, false},   // A1 before A2
        {4, 2, true},    // A2 is A's last child: a corner
        {4, 1, false},   // the line of A continues past A2's row (B follows)
        {5, 1, true},    // B is the last child of the root
        {6, 2, true},    // B1 at the end of the tree
        {6, 1, true},    // the root's line ends with B
    };
    for (const Case &c : cases)
        EXPECT_EQ(lastsibling(t, n, c.K, c.D), c.Last) << c.K << "," << c.D;
}
