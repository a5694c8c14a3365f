// Help to make a level unique: single changes to a level with several solutions that leave it
// exactly one, the one the designer means. Standard C++ only.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "solver.h"

namespace rb {

enum class ChangeKind : uint8_t {
    Block,           // a start block on `field` (modes with start objects)
    StartMirror,     // a start mirror `mirror` on `field` (modes with start objects)
    SlashLimit,      // the '/' limit lowered to `value` (modes with limits)
    BackslashLimit,  // the '\' limit lowered to `value`
    Sector,          // `field` painted as sector `value` (under a sector rule)
};

struct LevelChange {
    ChangeKind kind = ChangeKind::Block;
    Field field;
    Piece mirror = Piece::Slash;
    int32_t value = 0;
    bool operator==(const LevelChange&) const = default;
};

// The level with the change made (a start object is accepted after the others, as the editor does).
Level ApplyChange(const Level& level, const LevelChange& change);

// Up to `most` single changes, each of which leaves the level exactly one solution: `intended`
// (the trial mirrors, when they solve the level) or else the first of `known`'s solutions.
// `known` is the solver's result for the level (Several). Changes come in this order: a block,
// then a start mirror, a lower limit, a field's sector; each is checked by the solver. Bounded:
// at most `trials` solver runs; `limits` may cancel.
std::vector<LevelChange> SuggestUnique(const Level& level, const std::vector<PlacedMirror>& intended,
                                       const SolveResult& known, size_t most = 5, int trials = 80,
                                       const SolveLimits& limits = {});

}  // namespace rb
