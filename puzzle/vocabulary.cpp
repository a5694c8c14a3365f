/*
 * Answers questions about mode numbers and gives a board's sectors consecutive indices.
 */
#include "vocabulary.h"

#include <iterator>

namespace rb {

bool IsPlayableMode(int32_t number)
{
    return std::find(std::begin(kPlayableModes), std::end(kPlayableModes), number) != std::end(kPlayableModes);
}

GameMode GameModeOf(int32_t number)
{
    // The features are read from a scratch record holding just the mode, so the record's own rules
    // stay their single source.
    TMapRecord record;
    record.Mode = number;
    return {number, IsPlayableMode(number), record.HasBounces(), record.HasStartObjects(), record.HasMirrorLimits()};
}

SectorNumbering NumberSectors(const TMapRecord& record, SectorRule rule)
{
    SectorNumbering sectors;
    // Only the first `count` entries are ever read, so the array needs no initial values.
    int32_t numbers[kMaxBoardSide * kMaxBoardSide];
    for (int x = 0; x < kMaxBoardSide; ++x)
        for (int y = 0; y < kMaxBoardSide; ++y) {
            sectors.of[x][y] = -1;
            const int32_t s = SectorOf(record, {x, y});
            if (rule == SectorRule::None || s == 0)
                continue;
            int i = 0;
            while (i < sectors.count && numbers[i] != s)
                ++i;
            // Indices follow first appearance, column by column: values 7, 7, 3 become 0, 0, 1.
            if (i == sectors.count)
                numbers[sectors.count++] = s;
            sectors.of[x][y] = i;
        }
    return sectors;
}

}  // namespace rb
