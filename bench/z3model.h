// The rules of play as a Z3 model, to compare the solver with a general-purpose one. Only for
// the benchmark; nothing else links Z3.
#pragma once

#include "rules.h"
#include "solver.h"

namespace rb {

// The verdict under the level's sector rule: a first solution, then a second one whose touched
// mirrors differ from the first. Under "exactly one" a sector no beam's mirror fills takes a
// mirror no beam visits, as the solver's idle mirrors do; two solutions with the same touched
// mirrors fill the same sectors that way, so they are one.
Verdict Z3Verdict(const Level& level);

// The conflicts Z3's SAT core meets: finding a first solution, and deciding the verdict (a first
// solution, then proving there is no other).
struct Z3Effort {
    uint64_t find = 0;
    uint64_t decide = 0;
};
Z3Effort Z3Conflicts(const Level& level);

}  // namespace rb
