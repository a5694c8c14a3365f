// A quick way to two solutions of a level whose counts fill much of an open board, tried right
// after the plain search (solver.h). Such a level has a great many solutions, but each is a long
// path that the searches and CDCL find only after seconds (8x8, one laser, count 95: 1.7 s),
// while a walk over whole boards, changing one field at a time towards the counts and exits
// asked for, reaches two within a fraction of that. The walk can only show that a level has
// several solutions: what it does not find proves nothing, and goes on to the sharp search and
// the SAT back end.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "solver.h"

namespace rb {

// Whether the walk is worth trying: reflection counts, no sector rule and no mirror limits (which
// the walk does not steer by), and counts that need at least a third of the room the board leaves.
bool WalkSuits(const Level& level);

// The walk's moves for a board: a move changes one field, so a larger board takes more of them.
uint64_t WalkMoves(const Level& level, uint64_t movesPerField);

// Several, with two different solutions, when the walk finds them within `moves` moves; else
// Unknown with none. `steps` counts the moves made. Deterministic: the walk draws from a generator
// of its own with the seed given.
SolveResult FindSeveralByWalk(const Level& level, uint64_t moves, const std::atomic<bool>* cancel,
                              uint32_t seed = 1);

// One walk that can go on: Run(moves) walks until `moves` moves in all (or a pair), and a later
// Run with more goes on from where the last stopped, as one Run with that many would have gone:
// a series' walk that the solver's first moves cut short goes on beside the searches without
// walking its first moves twice. Once it has shown a pair it shows nothing more. The level must
// outlive it; one thread at a time may use it.
class Walker {
public:
    explicit Walker(const Level& level, uint32_t seed = 1);
    ~Walker();
    Walker(Walker&&) noexcept;
    SolveResult Run(uint64_t moves, const std::atomic<bool>* cancel);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Term i (from 1) of the Luby sequence, 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, ...: the
// lengths of a series' walks in its units.
uint64_t LubyTerm(uint64_t i);

// Walks one after another from new boards, with the seeds `firstSeed`, `firstSeed` + 1 and so
// on, the i-th for `unit` times LubyTerm(i) moves, until one shows two solutions. A walk's moves
// to its first solution are heavy-tailed: on 8 x 8 with one laser and a count of 99, one seed in
// twenty finds it within 10,000 moves and another walks millions without (bench/README.md), so
// many short walks, and now and then a longer one, find a pair far sooner than one long walk.
// Run(moves) walks until `moves` moves in all (or a pair), and a later Run with more goes on
// from where the last stopped, as one Run with that many would have gone; once it has shown a
// pair, every later Run gives that pair again. `steps` counts every move of every walk.
// Deterministic; the level must outlive it; one thread at a time may use it.
class WalkSeries {
public:
    WalkSeries(const Level& level, uint64_t unit, uint32_t firstSeed = 1);
    ~WalkSeries();
    SolveResult Run(uint64_t moves, const std::atomic<bool>* cancel);

private:
    const Level& level_;
    uint64_t unit_;
    uint32_t seed_;
    uint64_t walk_ = 1;     // the walk going on: its place i in the sequence, from 1
    uint64_t made_ = 0;     // the moves of the walks before it
    uint64_t length_ = 0;   // its moves
    std::optional<Walker> walker_;
    std::optional<SolveResult> pair_;  // the pair once shown
};

// Where walks go on beside the searches (solver.h), the answer a level gets from what each has
// given so far (none while it is still at work): the one a single thread would give by running
// the walks, then the searches. The walks' pair if they find one within their moves, else the
// searches' verdict; one solution or none from the searches at once, since no walk can then find
// two. NotYet while that cannot be told.
enum class SideBySide { NotYet, Walks, Searches };
SideBySide AnswerOfWalksAndSearches(const std::optional<SolveResult>& walked, const std::optional<SolveResult>& searched);

}  // namespace rb
