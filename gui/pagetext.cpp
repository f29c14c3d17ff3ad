// A page typed for a fixed-width printer, laid out in the proportional font.
#include "gui/pagetext.h"

#include <algorithm>
#include <map>

#include "graphics.h"
#include "gui/draw.h"
#include "gui/popup.h"

struct Piece {
    int Column;
    std::string Text;
};

static std::vector<Piece> cutline(const std::string &line)
{
    std::vector<Piece> v;
    size_t i = line.find_first_not_of(' ');
    while (i != std::string::npos) {
        size_t end = line.find("  ", i);
        std::string text = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        v.push_back({int(i), text});
        if (end == std::string::npos) break;
        i = line.find_first_not_of(' ', end);
    }
    return v;
}

static int textw(const std::string &t, int font, int size)
{
    return graftextwidth(t, font, size, HORIZ_DIR, LEFT_TEXT, CENTER_TEXT, 1, 1, 1, 1);
}

// Where the character of column c is drawn on a laid-out line: inside a
// piece at the width of the piece's text before it, past a piece's end at
// blanks' widths after it.
static int columnx(const std::vector<Piece> &cut, const PageLine &laid, int c, int font, int size)
{
    int blank = textw(" ", font, size);
    int k = -1;
    for (size_t i = 0; i < cut.size(); i++)
        if (cut[i].Column <= c) k = int(i);
    if (k < 0) return c * blank;
    const Piece &p = cut[size_t(k)];
    int into = c - p.Column, len = int(p.Text.size());
    if (into <= len) return laid[size_t(k)].X + textw(p.Text.substr(0, size_t(into)), font, size);
    return laid[size_t(k)].X + textw(p.Text, font, size) + (into - len) * blank;
}

std::vector<PageLine> pagelayout(int first, int last, int font, int size)
{
    first = std::clamp(first, 0, LINES - 1);
    last = std::clamp(last, first - 1, LINES - 1);
    int count = last - first + 1;
    std::vector<std::vector<Piece>> cuts;
    for (int l = first; l <= last; l++) cuts.push_back(cutline(Lines[l]));
    std::vector<PageLine> laid(static_cast<size_t>(count));
    // The columns' x grow until no piece overlaps the one before it; a
    // column can only be pushed by those left of it, so a few passes do.
    int gap = 2 * textw(" ", font, size);
    std::map<int, int> stops;
    for (int pass = 0; pass < 8; pass++) {
        bool moved = false;
        for (int l = 0; l < count; l++) {
            const std::vector<Piece> &cut = cuts[size_t(l)];
            PageLine &line = laid[size_t(l)];
            line.clear();
            for (size_t i = 0; i < cut.size(); i++) {
                int x = 0;
                if (i == 0 && cut[0].Column > 0) {
                    int above = l - 1;
                    while (above >= 0 && (cuts[size_t(above)].empty() || cuts[size_t(above)][0].Column >= cut[0].Column))
                        above--;
                    x = above >= 0 ? columnx(cuts[size_t(above)], laid[size_t(above)], cut[0].Column, font, size)
                                   : cut[0].Column * textw(" ", font, size);
                } else if (i > 0) {
                    int need = line[i - 1].X + textw(line[i - 1].Text, font, size) + gap;
                    int &stop = stops[cut[i].Column];
                    if (need > stop) {
                        stop = need;
                        moved = true;
                    }
                    x = stop;
                }
                line.push_back({x, cut[i].Text});
            }
        }
        if (!moved) break;
    }
    return laid;
}

int pagewidth(const std::vector<PageLine> &page, int font, int size)
{
    int w = 0;
    for (const PageLine &l : page)
        if (!l.empty()) w = std::max(w, l.back().X + textw(l.back().Text, font, size));
    return w;
}
