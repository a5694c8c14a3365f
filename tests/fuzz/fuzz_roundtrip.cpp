// Any record the editor can hold, written and read back: the reader returns every written
// field, and the line count follows the format's formula.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>

#include "mapfile.h"
#include "mapreader.h"
#include "../saved_fields.h"

namespace {

// Draws two records from one fuzz input, writes them with FormatMapRecord and reads the joined
// text back with ParseMapFile. Both come from the same provider, so the order of the draws in
// AnyRecord decides which input bytes feed which field. The line count is checked on the first
// record alone, before the second is appended.
rb::TMapRecord AnyRecord(FuzzedDataProvider& in)
{
    rb::TMapRecord r;
    r.Size = in.ConsumeIntegralInRange<int32_t>(2, 4);
    for (auto& column : r.Sectors)
        for (int32_t& sector : column)
            sector = in.ConsumeIntegral<int32_t>();
    r.Mode = in.ConsumeIntegralInRange<int32_t>(-2, 11);
    // Objects is filled in full below whatever this count says, so slots past it hold values too.
    r.ObjectCount = in.ConsumeIntegralInRange<int32_t>(0, rb::kMaxStartObjects);
    for (rb::TStartObject& o : r.Objects)
        o = {in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>()};
    for (rb::TLaserRecord& l : r.Lasers)
        l = {in.ConsumeBool(), in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(),
             in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>()};
    for (int32_t& b : r.Bounces)
        b = in.ConsumeIntegral<int32_t>();
    r.MirrorsSlash = in.ConsumeIntegral<int32_t>();
    r.MirrorsBackslash = in.ConsumeIntegral<int32_t>();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const rb::TMapRecord first = AnyRecord(in);
    const rb::TMapRecord second = AnyRecord(in);
    const std::string bytes = rb::FormatMapRecord(first);

    const int n = first.BoardSide();
    const int p = static_cast<int>(std::count_if(std::begin(first.Lasers), std::end(first.Lasers),
                                                 [](const rb::TLaserRecord& l) { return l.Present; }));
    const int b = first.HasBounces(), m = first.HasMirrorLimits(), s = first.HasStartObjects();
    const long lines = std::count(bytes.begin(), bytes.end(), '\n');
    // The flags count as 0 or 1: side 4, one laser present and only bounces saved give 16 + 10 + 5
    // + 4 = 35 lines.
    if (lines != n * n + 10 + 5 * p + 4 * b + 2 * m + s * (1 + 3 * first.ObjectCount))
        std::abort();

    const rb::MapReadResult read = rb::ParseMapFile(bytes + rb::FormatMapRecord(second));
    // Fields left out of the text, such as bounces when HasBounces() is false, cannot come back,
    // so the written record goes through SavedPart first.
    if (!read.ok() || read.records.size() != 2 || read.records[0] != rb::SavedPart(first) ||
        read.records[1] != rb::SavedPart(second))
        std::abort();
    return 0;
}
