// The reader on arbitrary bytes: it never crashes or reads past its input, and whatever it
// accepts is exactly what the writer would write for the records it found. The index read in
// chunks of any size agrees with it: the same error in words and codes, the same levels, each of
// which parses alone to the same record.
#include <cstdlib>
#include <string>

#include "mapfile.h"
#include "mapreader.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckIndex(const std::string& bytes, const rb::MapReadResult& read, size_t chunk)
{
    rb::MapScanControl control;
    control.chunkBytes = chunk;
    const rb::MapIndex index = rb::IndexMapBytes(bytes, control);
    Require(index.error == read.error);
    Require(index.failure == read.failure);
    Require(rb::EnglishText(index.failure) == index.error);
    Require(!index.cancelled);
    Require(index.LevelCount() == read.records.size());
    uint64_t next = 0;
    for (size_t i = 0; i < index.LevelCount(); ++i) {
        Require(index.levels[i].offset == next);
        const rb::MapLevelResult level = rb::ParseLevel(bytes, index.levels[i]);
        Require(level.ok() && level.record == read.records[i]);
        next += index.levels[i].size;
    }
    Require(!read.ok() || next == bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const rb::MapReadResult read = rb::ParseMapFile(bytes);
    // Chunks of 1 byte, of a size the input chooses, and larger than any input.
    CheckIndex(bytes, read, 1);
    CheckIndex(bytes, read, size > 0 ? 1 + data[0] % 97 : 2);
    CheckIndex(bytes, read, size_t{1} << 20);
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
