// Seeded random 8 x 8 levels as a designer might make them, for the solver benchmarks.
#pragma once

#include <cstdint>
#include <vector>

#include "rules.h"

namespace rb {

struct GeneratedLevel {
    uint64_t seed = 0;
    Level level;
    std::vector<PlacedMirror> hidden;  // a solution: every mirror in it is touched by a beam
};

// An 8 x 8 level of `mode`: one to four lasers on the ring firing onto the board, random start
// objects in the modes that have them, sectors painted in 2 x 2 squares, and a hidden placement
// of mirrors under which every beam leaves the board. Exits, reflection counts and mirror limits
// are read from the beams of that placement, so the level can always be solved. The same seed
// always gives the same level.
GeneratedLevel GenerateLevel(uint64_t seed, int mode);

// The largest level for the trace and check benchmark: 8 x 8, mode 9, four lasers, ten objects.
Level BusyLevel();

}  // namespace rb
