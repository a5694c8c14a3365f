// The exact solver as it stood before its search learnt the sector bounds and the memo of failed
// states (commit 2ba4021), kept for the families benchmark: it counts the levels the earlier
// search could not decide and checks that the present one gives the very same answers.
#pragma once

#include "solver.h"

namespace rb::before {

SolveResult Solve(const Level& level, const SolveLimits& limits = {});

}  // namespace rb::before
