// Seeded random levels for the tests, the differential test and the benchmarks: the same seed
// gives the same level on every machine, compiler and standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levelkit.h"
#include "rules.h"

namespace rb {

// Random numbers from a seed (splitmix64): our own generator, since the standard library's
// distributions give different numbers in different versions.
class Dice {
public:
    explicit Dice(uint64_t seed) { rng_.state = seed; }
    uint64_t Next();
    int Between(int low, int high);  // low to high, both included
    bool Chance(double p);           // true with probability p

    template <class T>
    void Shuffle(std::vector<T>& items)
    {
        for (int i = int(items.size()) - 1; i > 0; --i)
            std::swap(items[size_t(i)], items[size_t(Between(0, i))]);
    }

    SplitMix64& Source() { return rng_; }  // for the level kit's steps, which draw from the same numbers

private:
    SplitMix64 rng_;
};

struct MadeLevel {
    uint64_t seed = 0;
    Level level;
    std::vector<PlacedMirror> hidden;  // the placement the exits, counts and limits were read from
};

// An 8 x 8 level of `mode` as a designer might make it: one to four lasers on the ring firing
// onto the board, random start objects in the modes that have them, sectors painted in 2 x 2
// squares, and a hidden placement of mirrors, each touched by a beam, under which every beam
// leaves the board. Exits, reflection counts and mirror limits are read from that placement, so
// the level can always be solved.
MadeLevel MakeDesignerLevel(uint64_t seed, int32_t mode);

// A 4 x 4 level small enough for an exhaustive search. Modes with start objects leave at most ten
// free fields; the other modes stand most lasers on board fields, which leaves twelve or
// thirteen. Lasers mostly stand on the ring; exits, counts and limits mostly come from tracing a
// hidden placement, so that many levels can be solved, and now and then a value is off.
MadeLevel MakeSmallLevel(uint64_t seed, int32_t mode, SectorRule sectors);

// How the benchmarks' random levels of any size are painted and filled.
enum class SectorPainting {
    None,     // every field sector 0
    Squares,  // 2 x 2 squares
    Pairs,    // dominoes: sectors of two fields, laid in a random tiling
    Grown,    // grown from one field of each hidden mirror (and start mirror) until the board is full
};

struct RandomLevelShape {
    int side = 8;  // 4, 6 or 8
    int32_t mode = 1;
    int minLasers = 1, maxLasers = 4;
    SectorRule sectors = SectorRule::None;
    SectorPainting painting = SectorPainting::Squares;
    double painted = 1.0;   // Squares, Pairs: the share of sectors painted; the rest stay sector 0
    double density = 0.15;  // chance of a hidden mirror on a free field outside the rule's sectors
    double onBoard = 0;     // chance that a laser stands on a board field, firing any way
};

// A level of any board size, made like MakeDesignerLevel: lasers on the ring, start objects in
// the modes that have them, and a hidden placement that keeps the sector rule and under which
// every beam leaves; exits, counts and limits (idle mirrors included) are read from it, so the
// level can always be solved.
MadeLevel MakeRandomLevel(uint64_t seed, const RandomLevelShape& shape);

// The largest level for the trace and check benchmark: 8 x 8, mode 9, four lasers, ten objects.
Level BusyLevel();

// The level as text for a failure message: the map file lines and the sector rule.
std::string DescribeLevel(const Level& level);

}  // namespace rb
