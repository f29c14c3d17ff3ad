// The fixture of the toolkit tests: graphics on a black screen, drive C: a
// fresh temporary folder (current, at its root), "prn" spooled to a file in
// it, the default heap budget and no macro running.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakeuser.h"
#include "gui/draw.h"

class GuiTest : public testing::Test {
  protected:
    std::string Dir;   // host folder of C:
    uint32_t HeapAtStart;

    void SetUp() override;
    void TearDown() override;

    std::string hostpath(const std::string &name) const { return Dir + "/" + name; }
    std::string readhost(const std::string &name) const;
    void writehost(const std::string &name, const std::string &text) const;
    std::string printed() const { return readhost("prn.txt"); }
    // The size of a file through DOS, -1 when it cannot be opened.
    long dossize(const std::string &name) const;
    // Names matching a DOS pattern, in search order.
    std::vector<std::string> found(const std::string &pattern, int attr = 0) const;
};

// The screen: a copy of VRAM, one pixel, a pixel at virtual coordinates.
std::vector<uint8_t> screen();
int pixel(int px, int py);
int vpixel(int vx, int vy);
int countcolor(int color);
// Tones queued for the speaker since the last call.
std::vector<std::pair<int, int>> tones();

// The centre of entry i of a centred popup of lines 0..n.
int popupwidth(int n);
VPoint popupentry(int n, int i);
