// The words of the rules of play: fields, pieces, directions, the board, sectors and game modes.
// Each fact is stated here once; the tracer, the checks, the solver, the window, the checker,
// the benchmarks and the tests all ask this header instead of re-deriving it. Standard C++ only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "maprecord.h"

namespace rb {

inline constexpr int kMaxBoardSide = 8;

struct Field {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Field&) const = default;
    auto operator<=>(const Field&) const = default;
};

// What stands on a board field; the numbers are the start objects' types in the file.
enum class Piece : uint8_t { Empty = 0, Slash = 1, Backslash = 2, Block = 3 };

constexpr bool IsMirror(Piece p) { return p == Piece::Slash || p == Piece::Backslash; }

// The piece a start object's type stands for, or nothing for a type the game does not know.
constexpr std::optional<Piece> PieceOfType(int32_t type)
{
    if (type >= 1 && type <= 3)
        return Piece(type);
    return std::nullopt;
}

// A direction a beam moves in, with the numbers the file gives a laser's direction.
enum class Direction : int32_t { Right = 1, Down = 2, Left = 3, Up = 4 };

// Whether a laser's stored direction is one the rules know (1 to 4); any other fires no beam.
constexpr bool ValidDirection(int32_t d) { return d >= 1 && d <= 4; }

// The direction a stored number stands for; only for numbers ValidDirection accepts.
constexpr Direction ToDirection(int32_t d) { return Direction(d); }

constexpr int StepX(Direction d) { return d == Direction::Right ? 1 : d == Direction::Left ? -1 : 0; }
constexpr int StepY(Direction d) { return d == Direction::Down ? 1 : d == Direction::Up ? -1 : 0; }

// The field one step from `f` in direction d.
constexpr Field Next(Field f, Direction d) { return {f.x + StepX(d), f.y + StepY(d)}; }

constexpr bool Horizontal(Direction d) { return d == Direction::Right || d == Direction::Left; }

constexpr Direction Opposite(Direction d)
{
    switch (d) {
    case Direction::Right: return Direction::Left;
    case Direction::Down: return Direction::Up;
    case Direction::Left: return Direction::Right;
    case Direction::Up: return Direction::Down;
    }
    return d;
}

// The direction after a field holding `piece` (rule 4); blocks are the caller's business.
//   '/': right into up, up into right, left into down, down into left.
//   '\': right into down, down into right, left into up, up into left.
constexpr Direction Turn(Piece piece, Direction d)
{
    using enum Direction;
    if (piece == Piece::Slash)
        return d == Right ? Up : d == Up ? Right : d == Left ? Down : Left;
    if (piece == Piece::Backslash)
        return d == Right ? Down : d == Down ? Right : d == Left ? Up : Left;
    return d;
}

// Rule 1: a field is on a board of `side` fields per side when 0 <= x, y < side.
constexpr bool OnBoard(Field f, int side) { return f.x >= 0 && f.y >= 0 && f.x < side && f.y < side; }

// The board side a record is played on: Size clamped to 2..4, so never more than kMaxBoardSide.
constexpr int PlaySide(const TMapRecord& record) { return 2 * std::clamp<int32_t>(record.Size, 2, 4); }

// The number of start objects that play looks at.
constexpr int PlayObjectCount(const TMapRecord& record)
{
    return std::clamp<int32_t>(record.ObjectCount, 0, kMaxStartObjects);
}

// The sector number of a field as play sees it: the painted number on the board, 0 (no sector)
// for a field never painted and for any field off the board.
constexpr int32_t SectorOf(const TMapRecord& record, Field f)
{
    return OnBoard(f, PlaySide(record)) ? record.Sectors[f.x][f.y] : 0;
}

// Rule 9: what the designer asks of the sectors. Not saved in the map file.
enum class SectorRule { None, AtMostOne, ExactlyOne };
// Every rule, in the order lists offer them.
inline constexpr SectorRule kSectorRules[] = {SectorRule::None, SectorRule::AtMostOne, SectorRule::ExactlyOne};

// The sectors a rule looks at, numbered 0, 1, ... in the order their first field is met (x, then
// y), so that a search keeps its tallies per sector in arrays. of[x][y] is a field's sector, -1
// for a field in none (sector 0, off the board, or no rule at all).
struct SectorNumbering {
    int of[kMaxBoardSide][kMaxBoardSide] = {};
    int count = 0;
};
SectorNumbering NumberSectors(const TMapRecord& record, SectorRule rule);

// ---- Game modes -------------------------------------------------------------------------------
//
// Which values a mode carries is the file format's own fact (TMapRecord::HasBounces,
// HasStartObjects, HasMirrorLimits: they decide which lines are written); this table adds what the
// file does not say: which numbers are modes to play at all. A record may hold any number 0 to 9,
// but 0 and 4 are no mode of the game.

struct GameMode {
    int32_t number = 0;
    bool playable = false;      // a mode of the game (not 0 or 4)
    bool bounces = false;       // how often each laser's beam must be reflected
    bool startObjects = false;  // mirrors or blocks on the board from the start
    bool mirrorLimits = false;  // how many mirrors of each kind the player may place
    bool operator==(const GameMode&) const = default;
};

// Every mode number a record may hold, 0 to 9.
inline constexpr int32_t kModeNumbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// The modes of the game: 2, 3 and 6 are the basic variants, 5, 7, 8 and 9 combine them.
inline constexpr int32_t kPlayableModes[] = {1, 2, 3, 5, 6, 7, 8, 9};

// The mode a number stands for; a number no mode has (say -1 or 10) carries nothing and is no mode.
GameMode GameModeOf(int32_t number);

// Whether the number is a mode of the game: 1, 2, 3 and 5 to 9.
bool IsPlayableMode(int32_t number);

}  // namespace rb
