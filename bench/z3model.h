// The rules of play as a Z3 model, to compare the solver with a general-purpose one. Only for
// the benchmark; nothing else links Z3.
#pragma once

#include "rules.h"
#include "solver.h"

namespace rb {

// The verdict under the sector rule "none" (the level's own rule is ignored): a first solution,
// then a second one whose touched mirrors differ from the first.
Verdict Z3Verdict(const Level& level);

}  // namespace rb
