// What is probably wrong with a level: non-blocking checks, each a stable code with a severity
// and the fields, lasers and numbers it is about. The library says no sentence: every surface
// words a check in its user's language (the window and the checker through texts/checktext.h).
// The level can always be saved whatever they say.
#pragma once

#include <cstdint>
#include <vector>

#include "rules.h"

namespace rb {

enum class Severity { Error, Warning };

// Every check; the comment names the parameters each one fills.
enum class CheckCode {
    // Errors
    NoLaser,                 // -
    BadDirection,            // laser, value: the direction
    BeamMisses,              // laser, field: the laser's
    LaserNotANumber,         // laser
    LimitNotANumber,         // -
    Parity,                  // laser, field: the exit, evenNeeded, value: the reflection count
    NegativeBounces,         // laser, value: the reflection count
    NegativeSlashLimit,      // value: the limit of '/' mirrors
    NegativeBackslashLimit,  // value: the limit of '\' mirrors
    NotAMode,                // value: the mode
    // Warnings
    LaserOffRing,            // laser, field: the laser's
    ExitOffRing,             // laser, field: the exit
    ExitOnLaser,             // laser, field: the exit
    LasersShareField,        // laser: the first, otherLaser: the later one, field
    ObjectBadType,           // object, value: the type
    ObjectOffBoard,          // object, field
    ObjectOnLaser,           // object, laser, field
    ObjectsShareField,       // object: the first, otherObject: the later one, field
    ObjectsNotSaved,         // value: the mode, count: the accepted objects
    FieldWithoutSector,      // count: the fields, field: the first of them
    SectorWithoutFreeField,  // value: the sector
};

inline constexpr int kCheckCodeCount = int(CheckCode::SectorWithoutFreeField) + 1;

struct Check {
    Severity severity = Severity::Error;
    CheckCode code = CheckCode::NoLaser;
    LaserColour laser = Green;
    LaserColour otherLaser = Green;
    Field field;
    int object = 0;       // start objects count from 1, as the designer counts the accepted ones
    int otherObject = 0;
    int64_t value = 0;
    int64_t count = 0;
    bool evenNeeded = false;

    bool operator==(const Check&) const = default;
};

// The code's stable name, e.g. "beam-misses"; tools, reports and tests rely on it. The three
// negative values share "negative-value".
const char* CheckName(CheckCode code);

// Every check that applies to the level, errors first, each group in a fixed order.
std::vector<Check> CheckLevel(const Level& level);
// How many of the checks are errors: a level with any is not to be played, whatever its solutions.
int ErrorCount(const std::vector<Check>& checks);

// The ring: the off-board fields beside an edge of the board (corners excluded: no beam
// can enter or leave the board there).
bool OnRing(const TMapRecord& record, Field f);

}  // namespace rb
