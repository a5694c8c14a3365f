// A second, deliberately plain reading of the rules of play (rules.h) and of what a solution is
// (solver.h), for checking the rules library against: its own tracer and a search that tries
// every assignment of the free fields. Only for small boards; shares no code with puzzle/.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "rules.h"
#include "solver.h"

namespace reference {

// The board as play sees it: counting start objects, lasers, free fields, sectors.
struct Board {
    int side = 4;
    rb::Piece piece[rb::kMaxBoardSide][rb::kMaxBoardSide] = {};  // [x][y], start objects and placed mirrors
    bool free[rb::kMaxBoardSide][rb::kMaxBoardSide] = {};
    int sector[rb::kMaxBoardSide][rb::kMaxBoardSide] = {};
    std::vector<int> sectors;  // the sectors painted on the board, sorted, 0 excluded

    bool OnBoardFree(rb::Field f) const
    {
        return f.x >= 0 && f.y >= 0 && f.x < side && f.y < side && free[f.x][f.y];
    }
};

Board MakeBoard(const rb::TMapRecord& record);

struct Trace {
    rb::BeamOutcome outcome = rb::BeamOutcome::None;
    rb::Field at;
    int reflections = 0;
    bool satisfied = false;
    uint64_t visited = 0;  // bit y * 8 + x for every board field the beam reaches
};

// The beam of one present laser on `board` as it stands (placed mirrors included).
Trace TraceLaser(const rb::Level& level, const Board& board, int laser);

// A solution as the definition compares them: its touched mirrors, and under "exactly one" the
// sectors that an idle mirror fills (where in the sector, and which kind, does not matter).
struct Key {
    std::vector<rb::PlacedMirror> touched;  // sorted by field
    std::vector<int> idleSectors;           // sorted
    bool operator<(const Key& other) const;
    bool operator==(const Key& other) const;
};

struct Evaluation {
    bool solved = false;   // rule 10
    Key key;               // meaningful when solved
    uint64_t visited = 0;  // fields reached by any beam
};

// Places `mirrors` (which must all stand on free fields) and plays the level.
Evaluation Evaluate(const rb::Level& level, const std::vector<rb::PlacedMirror>& mirrors);

struct Enumeration {
    std::set<Key> solutions;  // distinct reduced solutions
    uint64_t assignments = 0; // complete assignments traced
};

// Tries every assignment of the free fields to empty, '/' and '\'; assignments that break a
// limit or a sector count are cut as soon as they do.
Enumeration EnumerateSolutions(const rb::Level& level);

// Number of free fields (rule 8).
int FreeFieldCount(const rb::TMapRecord& record);

}  // namespace reference
