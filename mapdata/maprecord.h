// The level being edited: everything one saved map consists of.
// Plain data with defaults; no window or file knowledge lives here.
#pragma once

#include <cstdint>

namespace rb {

// Fixed order of the four lasers, used by the window's controls, the record and the file.
enum LaserColour : int { Green = 0, Red = 1, Yellow = 2, Blue = 3 };
inline constexpr int kLaserCount = 4;

inline constexpr int kSectorsCapacity = 10;  // Sectors is 10 x 10 although the board is at most 8 x 8
inline constexpr int kMaxStartObjects = 10;

struct TLaserRecord {
    bool Present = false;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t ExitX = 0;
    int32_t ExitY = 0;
    int32_t Direction = 0;  // 1 right, 2 down, 3 left, 4 up; stored unchecked

    bool operator==(const TLaserRecord&) const = default;
};

struct TStartObject {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Type = 0;  // 1 mirror '/', 2 mirror '\', 3 block; stored unchecked

    bool operator==(const TStartObject&) const = default;
};

struct TMapRecord {
    int32_t Size = 2;  // board side is 2 * Size fields: 2, 3 or 4
    int32_t Sectors[kSectorsCapacity][kSectorsCapacity] = {};  // [column][row], 0 = never painted
    int32_t Mode = 0;  // game mode 0..9
    TStartObject Objects[kMaxStartObjects] = {};
    int32_t ObjectCount = 0;
    TLaserRecord Lasers[kLaserCount] = {};
    int32_t Bounces[kLaserCount] = {};  // indexed by LaserColour
    int32_t MirrorsSlash = 0;
    int32_t MirrorsBackslash = 0;

    // Number of fields along one side of the board.
    int BoardSide() const { return 2 * Size; }
    // The mode asks for reflection counts (2 and its combinations).
    bool HasBounces() const { return Mode == 2 || Mode == 5 || Mode == 7 || Mode == 9; }
    // The mode places mirrors or blocks on the board at the start (3 and its combinations).
    bool HasStartObjects() const { return Mode == 3 || Mode == 5 || Mode == 8 || Mode == 9; }
    // The mode limits the mirrors the player may place (6 and its combinations).
    bool HasMirrorLimits() const { return Mode == 6 || Mode == 7 || Mode == 8 || Mode == 9; }

    bool operator==(const TMapRecord&) const = default;
};

}  // namespace rb
