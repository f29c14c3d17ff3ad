// Directory trees of the two slots and their cache files (vtxtree.dat).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum {
    TREE_MAX = 4300,          // entries a TreeArray holds
    TREE_BLOCK = 64500,       // bytes of one TreeArray (TREE_MAX x 15)
    TREE_RECORD = 15,         // bytes of one entry, in memory and in the cache file
    NAME_MAX12 = 12,          // characters of a tree or file name
};

// One directory: a length-prefixed name, its nesting level and a tag.
struct TreeEntry {
    uint8_t Name[13];   // Name[0] the length 0..12, then the characters
    uint8_t Depth;      // 0 for the root, 1 for its subdirectories ...
    uint8_t Tagged;     // non-zero when tagged
};
static_assert(sizeof(TreeEntry) == TREE_RECORD, "TreeEntry is a 15-byte record");

// Entries 1..Count of a tree, in pre-order; entry 1 is the root "\".
struct TreeArray {
    TreeEntry Entry[TREE_MAX];
};
static_assert(sizeof(TreeArray) == TREE_BLOCK, "TreeArray is one 64500-byte block");

// Entry k (1-based) of a tree.
inline TreeEntry &treeat(TreeArray *t, int k) { return t->Entry[k - 1]; }
// The slot's tree, from its tree record.
TreeArray *slottree(int slot);

// Names as length-prefixed texts of at most 12 characters.
std::string namestr(const uint8_t *name);
void setname(uint8_t *name, const std::string &text);
// Byte-wise comparison; a prefix sorts first.  <0, 0 or >0.
int namecmp(const uint8_t *a, const uint8_t *b);

// Fill the slot's tree from the cache file of its drive, or scan the drive.
void loadtree(int slot);
// Scan the slot's drive under the "Reading tree" box, sort, save the cache.
void readtree(int slot);
// Children of every directory in ascending name order, subtrees kept whole.
void sorttree(int slot);
// Write the cache file: the drive's root, else the home directory.
void savetree(int slot);
// The entry whose path (without the drive: "\\DOS") is path, in any case;
// 0 when the tree has none.
int findtreeentry(int slot, const std::string &path);
// Scans the folder of entry k again and puts what it holds in place of its
// old subtree, then sorts and saves the cache; the rest of the tree stays
// (with its tags).  False when the folder is gone or the tree would
// overflow: then the caller reads the whole drive or the parent again.
bool rescansubtree(int slot, int k);
// sorttree's work on any tree of count entries.
void sortentries(TreeArray *t, int count);

// The cache file's records (15 bytes each: the name as 13 bytes, depth,
// tag) and back.  unpacktree fills t from n records and is true only when
// they make a tree every walk can trust (treevalid).
void packtree(TreeArray *t, int n, std::vector<uint8_t> &bytes);
bool unpacktree(const uint8_t *bytes, uint32_t n, TreeArray *t);
// Entry 1 the root at depth 0, no other entry at depth 0, no entry more
// than one level below the one before it, no name longer than 12.
bool treevalid(TreeArray *t, int n);

// The path of entry k without the drive: "\" or "\DOS\TEMP".
std::string treepath(TreeArray *tree, int k);
// True when no entry after k has depth d before a shallower one or the end.
bool lastsibling(TreeArray *tree, int count, int k, int d);

// The two cache file names of a drive letter.
std::string rootcachename(char drive);
std::string homecachename(char drive);

// True when the last scan or load of the slot found more directories than a
// tree holds (the tree shows the first TREE_MAX of them).
extern bool TreeIncomplete[3];
