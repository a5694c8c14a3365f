// The exact solver as it stood before the sharp look-ahead (sector bounds, ring beams read back
// from their exits; commit 2ba4021), kept for the families benchmark: it counts the levels the
// earlier search could not decide and checks which answers the present one gives otherwise.
#pragma once

#include "solver.h"

namespace rb::before {

SolveResult Solve(const Level& level, const SolveLimits& limits = {});

}  // namespace rb::before
