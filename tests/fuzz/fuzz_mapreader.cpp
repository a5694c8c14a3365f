// The reader on arbitrary bytes: it never crashes or reads past its input, and whatever it
// accepts is exactly what the writer would write for the records it found.
#include <cstdlib>
#include <string>

#include "mapfile.h"
#include "mapreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const rb::MapReadResult read = rb::ParseMapFile(bytes);
    if (!read.ok()) {
        if (read.error.rfind("line ", 0) != 0)
            std::abort();
        return 0;
    }
    std::string written;
    for (const rb::TMapRecord& record : read.records)
        written += rb::FormatMapRecord(record);
    if (written != bytes)
        std::abort();
    return 0;
}
