// Reading map files back: the exact inverse of the writer, for checking saved files and
// for opening levels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maprecord.h"

namespace rb {

// The records of a map file, or why the bytes are not one. A file holds one record per save;
// an empty file holds none.
struct MapReadResult {
    std::vector<TMapRecord> records;  // the records read before an error, if any
    std::string error;                // "line 12: expected a number, found 'x'"; empty when read whole
    bool ok() const { return error.empty(); }
};

// Parses map file bytes. Accepts exactly what the writer produces: CR LF after every line,
// numbers in plain decimal within 32 bits, sizes 2 to 4, flags 0 or 1, object counts up to 10,
// and the sections that each mode calls for, nothing more.
MapReadResult ParseMapFile(std::string_view bytes);

// Map files are a few kilobytes a level; anything past this is not one, and is not read.
inline constexpr uintmax_t kMaxMapFileBytes = 64u << 20;

// Reads and parses the file at path. A file that cannot be read gives the system's reason
// ("No such file or directory"); a pipe, a device or an oversized file is refused unread.
MapReadResult ReadMapFile(const std::string& path);

}  // namespace rb
