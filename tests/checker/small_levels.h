// Seeded random 4 x 4 levels small enough for the exhaustive reference to search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules.h"

namespace reference {

struct SmallLevel {
    rb::Level level;
    std::vector<rb::PlacedMirror> hidden;  // the placement the exits and counts were read from
};

// The same seed always gives the same level. Modes with start objects leave at most ten free
// fields; the other modes stand most lasers on board fields, which leaves twelve or thirteen.
// Lasers mostly stand on the ring; exits, counts and limits mostly come from tracing a hidden
// placement, so that many levels can be solved.
SmallLevel MakeSmallLevel(uint64_t seed, int mode, rb::SectorRule sectors);

// The level as text for a failure message: the map file lines and the sector rule.
std::string Describe(const rb::Level& level);

}  // namespace reference
