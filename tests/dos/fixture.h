// A temporary folder mapped as drives for the DOS layer's tests:
//   C: <tmp>/c (current), D: <tmp>/d read-only, A: <tmp>/a floppy, B: empty.
// Host files are made and read with the helpers below, never through DOS,
// so a test sees what really lies on the host.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "dos.h"
#include "kernel.h"

std::string maketempdir();
void removetree(const std::string &dir);
void writehost(const std::string &path, const std::string &text);
std::string readhost(const std::string &path);
bool hostexists(const std::string &path);   // the entry itself (a link counts)

class DosTest : public ::testing::Test {
protected:
    std::string Root, C, D, A;
    void SetUp() override;
    void TearDown() override;
    // Every name a search of pattern with attr finds, in the order found.
    std::vector<std::string> list(const char *pattern, int attr);
};
