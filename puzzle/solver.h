// Whether a level can be solved and whether its solution is unique, under the rules of play
// in rules.h: a beam search first, and for the few levels it leaves undecided a SAT back end
// (satsearch.h) that always decides; on long counts over an open board, walks over whole boards
// (walksearch.h), which may show two solutions sooner, come right after the plain search and go
// on beside the other two when their first moves find no pair (the answer is still the same every
// time: the walks' pair when they find one within their moves, else the searches' verdict).
//
// A solution is a set of placed mirrors, each of which some beam touches, under which the level
// is solved. Mirrors no beam touches are no part of a solution, with one exception: under
// "exactly one mirror per sector", a sector that no touched mirror and no start mirror fills
// needs one idle mirror on a free field of that sector that no beam visits. Idle mirrors count
// against the limits (either kind); solutions that differ only in where idle mirrors stand are
// the same, so a solution names one canonical place for each.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "rules.h"

namespace rb {

enum class Verdict { Unsolvable, Unique, Several, Unknown };

struct SolutionMirror {
    PlacedMirror mirror;
    bool idle = false;  // stands only to fill its sector; no beam visits it
    bool operator==(const SolutionMirror&) const = default;
};

// Sorted by field (x, then y).
using Solution = std::vector<SolutionMirror>;

struct SolveResult {
    Verdict verdict = Verdict::Unknown;
    std::vector<Solution> solutions;  // Unique: one; Several: two different ones; else none
    std::vector<Field> differing;     // Several: the fields where the two differ, sorted
    uint64_t steps = 0;               // search steps taken: beam steps and states looked ahead at
};

struct SolveLimits {
    uint64_t maxSteps = 50'000'000;              // past this the verdict is Unknown
    const std::atomic<bool>* cancel = nullptr;   // when set to true, the search stops (Unknown)
    // Steps the search first takes with its plain look-ahead; a level it has not decided by then
    // is searched again with the sharp one (solver.cpp), up to `sharpSteps` (and within
    // `maxSteps`), and what that leaves undecided goes to the SAT back end (satsearch.h) when
    // `complete` and `maxSteps` holds the sharp search's whole allowance (a smaller budget keeps
    // the work bounded). plainSteps 0: no plain search. A search stopped by `maxSteps` is Unknown.
    uint64_t plainSteps = 1'000'000;
    uint64_t sharpSteps = 20'000'000;
    bool complete = true;
    // Moves of the walks (walksearch.h) for each field of the board (a million on 6 x 6), on
    // levels they suit, when the SAT back end may follow: they come right after the plain search,
    // and the sharp one then gets at most 2,000,000 steps.
    uint64_t walkMovesPerField = 28'000;
    // Where those moves find no pair, the walks go on, on a thread of their own, up to this many
    // moves a field in all (9 million on 8 x 8) beside the sharp search and the SAT back end: the
    // answer is the walks' pair if they find it by then, else the searches'.
    uint64_t longWalkMovesPerField = 140'000;
    // Each walk starts from a new board after this many moves a field times its term of the Luby
    // sequence (WalkSeries: 9,600 moves, then 9,600, 19,200, ... on 8 x 8).
    uint64_t walkRestartMovesPerField = 150;
};

// The verdict's name in reports: unsolvable, unique, several, unknown.
const char* VerdictName(Verdict verdict);

// The fields where two solutions (sorted by field) differ, sorted.
std::vector<Field> FieldsWhereSolutionsDiffer(const Solution& a, const Solution& b);

// Deterministic: the same level always gives the same result.
SolveResult Solve(const Level& level, const SolveLimits& limits = {});

}  // namespace rb
