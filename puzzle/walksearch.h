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
// Run with more goes on from where the last stopped, so that walking 1.8 million moves and then
// on to 9 million gives what FindSeveralByWalk(level, 9 million) gives, without walking the first
// 1.8 million twice. Once it has shown a pair it shows nothing more. The level must outlive it;
// one thread at a time may use it.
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

// Walks one after another, with the seeds `firstSeed`, `firstSeed` + 1 and so on, each from a new
// board for at most `each` moves, until one finds two solutions or `moves` are made in all. After
// a first walk that has found no pair, new walks often find one sooner than it would going on
// (8 x 8, one laser, counts 96 to 101: of 34 levels whose first walk took over 1.8 million moves,
// new walks of 0.9 million found a pair for 33 within 9 million in all, the median 1.9 million,
// against 23 for the first walk going on). `steps` counts every move.
SolveResult FindSeveralByWalks(const Level& level, uint64_t each, uint64_t moves, const std::atomic<bool>* cancel,
                               uint32_t firstSeed);

}  // namespace rb
