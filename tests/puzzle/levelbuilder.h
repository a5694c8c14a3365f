// Small levels for the rules library's tests, drawn as pictures.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "rules.h"

namespace rbtest {

struct LaserAt {
    int x = 0, y = 0, direction = 1;
    int exitX = 0, exitY = 0;
    int bounces = 0;
    bool present = true;
};

// rows[y][x]: '.' empty, 'S' start '/', 'B' start '\', '#' start block; the board side is the
// number of rows (4, 6 or 8). Lasers take the colours in order: green, red, yellow, blue.
inline rb::Level MakeLevel(const std::vector<std::string>& rows, int mode, const std::vector<LaserAt>& lasers,
                           rb::SectorRule sectors = rb::SectorRule::None)
{
    rb::Level level;
    rb::TMapRecord& r = level.record;
    r.Size = int(rows.size()) / 2;
    r.Mode = mode;
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x) {
            const char c = rows[y][x];
            const int type = c == 'S' ? 1 : c == 'B' ? 2 : c == '#' ? 3 : 0;
            if (type != 0 && r.ObjectCount < rb::kMaxStartObjects)
                r.Objects[r.ObjectCount++] = {x, y, type};
        }
    for (int c = 0; c < int(lasers.size()) && c < rb::kLaserCount; ++c) {
        const LaserAt& l = lasers[c];
        r.Lasers[c] = {l.present, l.x, l.y, l.exitX, l.exitY, l.direction};
        r.Bounces[c] = l.bounces;
    }
    level.sectors = sectors;
    return level;
}

// Paints sectors from a picture: rows[y][x] is a digit, '.' for sector 0.
inline void PaintSectors(rb::Level& level, const std::vector<std::string>& rows)
{
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x)
            level.record.Sectors[x][y] = rows[y][x] == '.' ? 0 : rows[y][x] - '0';
}

// A test name from a table row's `name`.
struct CaseName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const
    {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    }
};

inline rb::PlacedMirror Slash(int x, int y) { return {{x, y}, rb::Piece::Slash}; }
inline rb::PlacedMirror Back(int x, int y) { return {{x, y}, rb::Piece::Backslash}; }

}  // namespace rbtest
