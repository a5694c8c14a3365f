// The rules of play that the editor assumes. The map file does not carry the game's rules, so
// they are stated here, once, and every part of the program (preview, checks, solver, the
// command-line checker) plays by this copy. Standard C++ only.
//
//  1. The board has N = 2 x Size fields per side; a field (x, y) is on the board when
//     0 <= x, y < N.
//  2. A present laser stands on its field and fires in its direction (1 right, 2 down, 3 left,
//     4 up). A laser whose direction is not 1 to 4 fires no beam ("none").
//  3. The beam leaves the laser's field without acting on it. Off the board it passes over
//     off-board fields until it enters the board; if its line never enters the board, it
//     "misses". (A laser on the board whose first step leaves the board leaves there at once.)
//  4. On the board: an empty field lets the beam pass; a '/' mirror turns right into up, up into
//     right, left into down, down into left; a '\' mirror turns right into down, down into
//     right, left into up, up into left; each turn is one reflection; a block stops the beam
//     ("blocked" on the block's field). Mirrors have two faces and act on every beam; beams
//     cross each other and pass over the lasers' fields. The laser's own field, if the beam
//     comes back to it, acts as any other field.
//  5. The beam "leaves" at the first off-board field it reaches after having been on the board.
//     A beam that reaches a field in a direction it already had there "loops" (possible only
//     with a laser on the board).
//  6. Start objects count only in the modes that carry them (3, 5, 8, 9), only the first
//     ObjectCount of them, only those on the board with type 1 ('/'), 2 ('\') or 3 (block); of
//     two on one field the one accepted later counts.
//  7. A present laser is satisfied when its beam leaves at its exit field and, in the modes with
//     reflection counts (2, 5, 7, 9), was reflected exactly its count times.
//  8. The player places '/' and '\' mirrors on free fields: on the board, with no counting start
//     object and no present laser. In the modes with mirror limits (6 to 9) at most
//     MirrorsSlash '/' and at most MirrorsBackslash '\' mirrors; in the other modes any number.
//  9. Sectors: the file does not say what sectors mean in play, so the designer chooses a sector
//     rule: none (the default), at most one mirror per sector, or exactly one mirror per sector.
//     Mirrors of start objects and placed mirrors both count; fields of sector 0 belong to no
//     sector; the sectors that exist are the numbers painted on the board. The choice is not
//     saved in the map file.
// 10. The level is solved when every present laser is satisfied and the placed mirrors keep the
//     limits and the sector rule.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "maprecord.h"
#include "vocabulary.h"

namespace rb {

enum class BeamOutcome { None, Misses, Leaves, Blocked, Loops };

// A mirror the player places (Slash or Backslash only).
struct PlacedMirror {
    Field field;
    Piece kind = Piece::Slash;
    bool operator==(const PlacedMirror&) const = default;
};

// A level as play sees it: the record, the chosen sector rule, and the values it does not know.
// A level read from a map file knows every value; a level being edited does not know a value whose
// text is not a number (its record holds 0 there).
struct Level {
    TMapRecord record;
    SectorRule sectors = SectorRule::None;
    std::array<bool, kLaserCount> unknownLaser{};    // one of the laser's position, direction and exit
    std::array<bool, kLaserCount> unknownBounces{};  // the laser's reflection count
    bool unknownLimits = false;  // a mirror limit: in the modes with limits no placement keeps them

    // Play cannot know the laser's beam: a value of its own or, in the modes with reflection counts,
    // its count is unknown. Such a laser fires no beam; the checks report it.
    bool LaserUnknown(int colour) const
    {
        return unknownLaser[colour] || (record.HasBounces() && unknownBounces[colour]);
    }
};

// One step of a beam: the field it reaches and the direction it has on arriving there.
struct BeamStep {
    Field field;
    Direction direction = Direction::Right;
};

// Where one present laser's beam goes.
struct Beam {
    LaserColour laser = Green;
    BeamOutcome outcome = BeamOutcome::None;
    Field at;                    // Leaves: the off-board field; Blocked: the block; Loops: the field
                                 // reached again in a direction it had there; else unused
    int reflections = 0;
    bool satisfied = false;      // rule 7
    std::vector<BeamStep> path;  // every field reached after the laser's own, in order, `at` included
};

// The board with its counting start objects (rule 6); fields of a larger store are never read.
struct StartBoard {
    int side = 4;
    Piece pieces[kMaxBoardSide][kMaxBoardSide] = {};  // [x][y]
    bool laserField[kMaxBoardSide][kMaxBoardSide] = {};  // a present laser stands here

    bool OnBoard(Field f) const { return rb::OnBoard(f, side); }
    // Rule 8: on the board, no counting start object, no present laser.
    bool Free(Field f) const;
};

StartBoard MakeStartBoard(const TMapRecord& record);

// A field as reports and messages write it: "(x, y)".
std::string FieldText(Field field);

// A laser's stable name in reports and JSON: green, red, yellow, blue. A code like the check
// names, not a word of any language (texts/texts.h words the colours).
const char* LaserId(LaserColour laser);

// The beams of every present laser, in colour order, with the given placed mirrors on the
// start board. Mirrors on fields that are not free, and pieces other than '/' and '\', are
// ignored; of two mirrors on one field the later counts.
std::vector<Beam> TraceBeams(const Level& level, const std::vector<PlacedMirror>& placed);

// The state of play with the given placed mirrors.
struct PlayState {
    StartBoard start;  // the board played on
    std::vector<Beam> beams;
    int slashUsed = 0;
    int backslashUsed = 0;
    bool limitsKept = true;   // rule 8
    bool sectorsKept = true;  // rule 9 under level.sectors
    bool solved = false;      // rule 10
};

PlayState Play(const Level& level, const std::vector<PlacedMirror>& placed);

}  // namespace rb
