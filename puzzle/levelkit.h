// What the generator and the tests' level maker both need to make a level from a hidden placement
// of mirrors: portable random numbers, lasers and start objects laid on the board, the placement's
// targets read from its beams, and sectors grown around chosen fields. One copy, so that both make levels the same way. Standard C++ only.
#pragma once

#include <cstdint>
#include <vector>

#include "rules.h"

namespace rb {

// One step of splitmix64: a small, portable pseudo-random generator whose output is the same on
// every machine (std:: distributions are not).
struct SplitMix64 {
    uint64_t state = 0;
    uint64_t Next();
    uint64_t Below(uint64_t n);  // 0 <= value < n (n > 0); slightly biased, the same everywhere
};

// splitmix64's finaliser, to spread a seed and an index over all 64 bits.
uint64_t Mix(uint64_t z);

// The numbers 0 to size - 1 (size below 2^32), each once, in an order the seed shuffles: the j-th
// is (step * j + offset) mod size, with a step that shares no factor with size. Size 0: none.
struct ShuffledOrder {
    uint64_t size = 0;
    uint64_t step = 1;
    uint64_t offset = 0;
    ShuffledOrder() = default;
    ShuffledOrder(uint64_t size, uint64_t seed);
    uint64_t At(uint64_t j) const { return (step % size * (j % size) + offset) % size; }
};

// A ring field and the direction from it onto the board.
struct RingPort {
    Field at;
    Direction direction = Direction::Right;
};

// Every ring field of a board of `side` (the corners have none), each with its direction onto the
// board, in the order the lasers are drawn from.
std::vector<RingPort> RingPorts(int side);

// Lasers of `colours`, in that order, each on a ring field of a board of `side` that no laser
// before it stands on, firing onto the board: the field drawn from those left.
void PlaceRingLasers(TMapRecord& record, int side, const std::vector<LaserColour>& colours, SplitMix64& rng);

// `count` start objects ('/', '\' and blocks alike often) appended to the record's, each on a
// board field no object stands on yet; false when a hundred draws find no such field.
bool PlaceStartObjects(TMapRecord& record, int side, int count, SplitMix64& rng);

// The mirrors of `placed` that some beam touches: the placement as a solution sees it.
std::vector<PlacedMirror> TouchedMirrors(const std::vector<PlacedMirror>& placed, const std::vector<Beam>& beams);

// The exits and, in the modes that have them, the reflection counts of the record's lasers read
// from their beams, and the mirror limits as exactly the mirrors `solution` uses.
void ReadTargetsFromBeams(TMapRecord& record, const std::vector<Beam>& beams, const std::vector<PlacedMirror>& solution);

// Clears the sectors of a board of `side`, numbers the seed fields 1, 2, ... and grows them at
// random, one field next to a sector at a time, until every field has one.
void GrowSectors(TMapRecord& record, int side, const std::vector<Field>& seeds, SplitMix64& rng);

}  // namespace rb
