#include "vocabulary.h"

#include <iterator>

namespace rb {

bool IsPlayableMode(int32_t number)
{
    return std::find(std::begin(kPlayableModes), std::end(kPlayableModes), number) != std::end(kPlayableModes);
}

GameMode ModeOf(int32_t number)
{
    TMapRecord record;
    record.Mode = number;
    return {number, IsPlayableMode(number), record.HasBounces(), record.HasStartObjects(), record.HasMirrorLimits()};
}

}  // namespace rb
