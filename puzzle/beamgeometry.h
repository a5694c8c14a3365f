// How a beam moves: steps, turns at mirrors, and where a laser's line enters the board.
// Shared by the tracer, the checks and the solver so that all three move beams alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "rules.h"

namespace rb {

inline constexpr int kRight = 1, kDown = 2, kLeft = 3, kUp = 4;

// A direction the rules know (1 right, 2 down, 3 left, 4 up).
constexpr bool ValidDirection(int d) { return d >= kRight && d <= kUp; }

constexpr int StepX(int d) { return d == kRight ? 1 : d == kLeft ? -1 : 0; }
constexpr int StepY(int d) { return d == kDown ? 1 : d == kUp ? -1 : 0; }

constexpr bool Horizontal(int d) { return d == kRight || d == kLeft; }

// The direction after a field holding `piece` (rule 4); blocks are the caller's business.
constexpr int Turn(Piece piece, int d)
{
    constexpr int slash[5] = {0, kUp, kLeft, kDown, kRight};
    constexpr int backslash[5] = {0, kDown, kRight, kUp, kLeft};
    if (piece == Piece::Slash)
        return slash[d];
    if (piece == Piece::Backslash)
        return backslash[d];
    return d;
}

// The board side a record is played on: Size clamped to 2..4, so never more than kMaxBoardSide.
constexpr int PlaySide(const TMapRecord& record) { return 2 * std::clamp<int32_t>(record.Size, 2, 4); }

// The number of start objects that play looks at.
constexpr int PlayObjectCount(const TMapRecord& record)
{
    return std::clamp<int32_t>(record.ObjectCount, 0, kMaxStartObjects);
}

// The first board field a laser standing off the board reaches, or nothing when its line never
// enters the board. Computed from the line itself, since the laser may stand 2^31 fields away.
inline std::optional<Field> EntryField(Field laser, int d, int side)
{
    const bool rowOnBoard = laser.y >= 0 && laser.y < side;
    const bool columnOnBoard = laser.x >= 0 && laser.x < side;
    switch (d) {
    case kRight: if (rowOnBoard && laser.x < 0) return Field{0, laser.y}; break;
    case kLeft: if (rowOnBoard && laser.x >= side) return Field{side - 1, laser.y}; break;
    case kDown: if (columnOnBoard && laser.y < 0) return Field{laser.x, 0}; break;
    case kUp: if (columnOnBoard && laser.y >= side) return Field{laser.x, side - 1}; break;
    default: break;
    }
    return std::nullopt;
}

// The direction a beam has when it leaves the board through the ring field `exit`, or 0 when no
// beam can leave there (a corner, or a field not beside the board).
constexpr int LeavingDirection(Field exit, int side)
{
    const bool rowOnBoard = exit.y >= 0 && exit.y < side;
    const bool columnOnBoard = exit.x >= 0 && exit.x < side;
    if (rowOnBoard && exit.x == -1)
        return kLeft;
    if (rowOnBoard && exit.x == side)
        return kRight;
    if (columnOnBoard && exit.y == -1)
        return kUp;
    if (columnOnBoard && exit.y == side)
        return kDown;
    return 0;
}

}  // namespace rb
