// Shared by the graphics library's tests: a fixture that starts graphics on
// the standalone shared block, and pictures of screen areas as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics.h"
#include "pc.h"

struct GraphicsTest : testing::Test {
    void SetUp() override {
        int driver = DETECT, mode = 0;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
    }
    void TearDown() override { closegraph(); }
};

inline uint8_t px(int x, int y) { return pcshared()->Vram[y * SCREEN_W + x]; }

// The area as rows of characters: '.' for colour 0, else the hex digit.
inline std::vector<std::string> picture(int x, int y, int w, int h) {
    std::vector<std::string> rows;
    for (int r = 0; r < h; r++) {
        std::string row;
        for (int i = 0; i < w; i++) {
            uint8_t v = px(x + i, y + r);
            row += v ? "0123456789ABCDEF"[v] : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

struct Box {
    int Left, Top, Right, Bottom;   // inclusive; Right < Left for none
};

// Number of screen pixels that differ from "colour inside the box, 0 elsewhere".
inline int boxmismatches(const Box &b, int color) {
    int bad = 0;
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) {
            bool in = x >= b.Left && x <= b.Right && y >= b.Top && y <= b.Bottom;
            bad += px(x, y) != (in ? color : 0);
        }
    return bad;
}

// The smallest box holding every pixel that is not 0.
inline Box inkbox() {
    Box b = {SCREEN_W, SCREEN_H, -1, -1};
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++)
            if (px(x, y)) {
                b.Left = std::min(b.Left, x);
                b.Top = std::min(b.Top, y);
                b.Right = std::max(b.Right, x);
                b.Bottom = std::max(b.Bottom, y);
            }
    return b;
}
