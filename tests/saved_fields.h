// The part of a record that a map file carries, for comparing a record with what was read back.
#pragma once

#include <algorithm>

#include "maprecord.h"

namespace rb {

// Everything the file does not carry is set to its default. A record read back from a file
// equals SavedPart of the record that was written.
inline TMapRecord SavedPart(const TMapRecord& record)
{
    TMapRecord saved;
    saved.Size = record.Size;
    const int side = std::min(record.BoardSide(), kSectorsCapacity);
    for (int c = 0; c < side; ++c)
        for (int row = 0; row < side; ++row)
            saved.Sectors[c][row] = record.Sectors[c][row];
    for (int i = 0; i < kLaserCount; ++i)
        if (record.Lasers[i].Present)
            saved.Lasers[i] = record.Lasers[i];
    saved.Mode = record.Mode;
    if (record.HasBounces())
        std::copy(std::begin(record.Bounces), std::end(record.Bounces), saved.Bounces);
    if (record.HasMirrorLimits()) {
        saved.MirrorsSlash = record.MirrorsSlash;
        saved.MirrorsBackslash = record.MirrorsBackslash;
    }
    if (record.HasStartObjects()) {
        saved.ObjectCount = record.ObjectCount;
        std::copy(record.Objects, record.Objects + std::clamp(record.ObjectCount, 0, kMaxStartObjects),
                  saved.Objects);
    }
    return saved;
}

}  // namespace rb
