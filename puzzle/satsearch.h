// The complete back end of the solver: the level as clauses for a CDCL SAT solver (CaDiCaL),
// asked for a solution, then, with that solution blocked, for another. It decides every level,
// where the beam search (solver.cpp) may run out of steps on a few, so the solver asks it only
// about those.
//
// The model, for each free field, holds what stands there (nothing, '/', '\'), and for each beam
// and each (board field, direction) whether the beam arrives there so. An arrival follows from the
// arrival before it and the content of the field in between, and needs one: so the arrivals hold
// the beam's real path and, possibly, closed circuits no beam can enter. In the modes with counts
// every arrival also carries the reflections made so far, which rules circuits out and makes the
// count exact. Elsewhere a circuit does no harm unless the beams' own mirrors then fail the rules
// (it touched a field that let a mirror stand); it is then ruled out for that content of its
// fields and the solver asked again. A field no beam arrives at holds nothing, but for the one
// idle mirror an empty sector owes under "exactly one", which stands where the solver names it.
#pragma once

#include <atomic>

#include "solver.h"

namespace rb {

// The verdict with up to two solutions, as Solve gives them; Unknown only when `cancel` stops it.
// `steps` counts the SAT solver's calls, circuits ruled out included.
SolveResult SolveBySat(const Level& level, const std::atomic<bool>* cancel);

}  // namespace rb
