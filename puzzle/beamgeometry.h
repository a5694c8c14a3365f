// How a beam moves: what a field does to it, the loop test, and where a laser's line enters and
// leaves the board. The tracer, the checks and the solver all move beams with these.
#pragma once

#include <cstdint>
#include <optional>

#include "vocabulary.h"

namespace rb {

// What the field a beam arrives on does to it (rule 4): a block stops it; a mirror turns it,
// which is one reflection; anything else lets it pass.
struct FieldAction {
    bool stopped = false;
    bool reflected = false;
    Direction leaving = Direction::Right;  // the direction it goes on in, when not stopped
};

constexpr FieldAction ActOn(Piece piece, Direction arriving)
{
    if (piece == Piece::Block)
        return {true, false, arriving};
    return {false, IsMirror(piece), Turn(piece, arriving)};
}

// The loop test (rule 5): a beam loops when it reaches a board field in a direction it already
// had there. Everything after such an arrival repeats, since the beam is at the same place in the
// same state on the same pieces.
class Arrivals {
public:
    // Notes an arrival on the board field f heading d; false when the beam arrived so before.
    bool Note(Field f, Direction d)
    {
        const uint8_t bit = uint8_t(1u << (int(d) - 1));
        uint8_t& seen = seen_[f.x][f.y];
        if (seen & bit)
            return false;
        seen |= bit;
        return true;
    }

private:
    uint8_t seen_[kMaxBoardSide][kMaxBoardSide] = {};  // bit d-1: reached here heading d
};

// The first board field a laser standing off the board reaches, or nothing when its line never
// enters the board. Computed from the line itself, since the laser may stand 2^31 fields away.
inline std::optional<Field> EntryField(Field laser, Direction d, int side)
{
    const bool rowOnBoard = laser.y >= 0 && laser.y < side;
    const bool columnOnBoard = laser.x >= 0 && laser.x < side;
    switch (d) {
    case Direction::Right: if (rowOnBoard && laser.x < 0) return Field{0, laser.y}; break;
    case Direction::Left: if (rowOnBoard && laser.x >= side) return Field{side - 1, laser.y}; break;
    case Direction::Down: if (columnOnBoard && laser.y < 0) return Field{laser.x, 0}; break;
    case Direction::Up: if (columnOnBoard && laser.y >= side) return Field{laser.x, side - 1}; break;
    }
    return std::nullopt;
}

// The first field a laser's beam reaches (rules 2 and 3): the next one for a laser on the
// board, the entry field for one off it; nothing when its line never enters the board.
inline std::optional<Field> FirstField(Field laser, Direction d, int side)
{
    if (OnBoard(laser, side))
        return Next(laser, d);
    return EntryField(laser, d, side);
}

// The direction a beam has when it leaves the board through the ring field `exit`, or nothing
// when no beam can leave there (a corner, or a field not beside the board).
constexpr std::optional<Direction> LeavingDirection(Field exit, int side)
{
    const bool rowOnBoard = exit.y >= 0 && exit.y < side;
    const bool columnOnBoard = exit.x >= 0 && exit.x < side;
    if (rowOnBoard && exit.x == -1)
        return Direction::Left;
    if (rowOnBoard && exit.x == side)
        return Direction::Right;
    if (columnOnBoard && exit.y == -1)
        return Direction::Up;
    if (columnOnBoard && exit.y == side)
        return Direction::Down;
    return std::nullopt;
}

// The fewest turns that bring a beam at (x, y), heading d, out through `exit` leaving in
// direction `leaving`: every turn is at a field, so a straight stretch between two turns always
// shifts the beam to another row or column. A bound for every search that follows beams.
constexpr int MinTurns(int x, int y, Direction d, Field exit, Direction leaving)
{
    const bool across = Horizontal(leaving);
    const int line = across ? exit.y : exit.x;
    const int at = across ? y : x;
    if (d == leaving)
        return at == line ? 0 : 2;
    if (d == Opposite(leaving))
        return at == line ? 4 : 2;
    const int towards = (line - at) * (across ? StepY(d) : StepX(d));
    return towards > 0 ? 1 : 3;
}

// Whether `least` more turns, the fewest a beam needs, fit the `left` turns its count still asks
// for: at least as many, and the rest in pairs, since every turn swaps the axis. The bound every
// search that follows beams with a count uses.
constexpr bool TurnsFit(int least, int left) { return least <= left && (left - least) % 2 == 0; }

// Searches that index small arrays by direction work with the numbers the file stores (1 right,
// 2 down, 3 left, 4 up); these give them the vocabulary's functions on those numbers.
namespace numbered {
inline constexpr int kRight = 1, kDown = 2, kLeft = 3, kUp = 4;
constexpr int StepX(int d) { return rb::StepX(Direction(d)); }
constexpr int StepY(int d) { return rb::StepY(Direction(d)); }
constexpr bool Horizontal(int d) { return rb::Horizontal(Direction(d)); }
constexpr int Opposite(int d) { return int(rb::Opposite(Direction(d))); }
constexpr int Turn(Piece p, int d) { return int(rb::Turn(p, Direction(d))); }
constexpr int MinTurns(int x, int y, int d, Field exit, int leaving)
{
    return rb::MinTurns(x, y, Direction(d), exit, Direction(leaving));
}
inline int LeavingNumber(Field exit, int side)
{
    const std::optional<Direction> d = LeavingDirection(exit, side);
    return d ? int(*d) : 0;
}
inline std::optional<Field> EntryField(Field laser, int d, int side) { return rb::EntryField(laser, Direction(d), side); }
}  // namespace numbered

}  // namespace rb
