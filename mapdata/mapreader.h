// Reading map files back: the exact inverse of the writer, for checking saved files and
// for opening levels. A file is either parsed whole (ParseMapFile, ReadMapFile), read level by
// level without keeping them (ScanMapFile), or indexed once so that any one level can be parsed
// on its own later (IndexMapFile, ReadIndexedLevel); all of them accept and refuse the same bytes with
// the same words.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fileerror.h"
#include "maprecord.h"

namespace rb {

// What the reader expected where the bytes stopped being a map file: one value per
// distinct "expected ..." of the English message, so a window can word each in its language.
// The English words, in the order of the enum:
enum class MapExpected {
    Nothing,           // no parse error (the file could not be read, or nothing failed)
    LineEnd,           // "CR LF at the end of the line": a line ends in LF alone, CR alone, or not at all
    EmptyLine,         // "an empty line": the blank line between two sections
    BoardSize,         // "the board size 2, 3 or 4": the first line of a level (also where a line
                       // follows that the level's mode does not call for)
    SectorNumber,      // "a sector number"
    LaserFlag,         // "a laser flag 0 or 1"
    LaserColumn,       // "the laser's column"
    LaserRow,          // "the laser's row"
    LaserDirection,    // "the laser's direction"
    ExitColumn,        // "the exit's column"
    ExitRow,           // "the exit's row"
    GameMode,          // "the game mode"
    ReflectionCount,   // "a reflection count"
    SlashMirrors,      // "the number of '/' mirrors"
    BackslashMirrors,  // "the number of '\' mirrors"
    ObjectCount,       // "an object count from 0 to 10"
    ObjectColumn,      // "an object's column"
    ObjectRow,         // "an object's row"
    ObjectType,        // "an object's type"
};

// What stood where something else was expected.
enum class MapFound {
    Nothing,    // no text to show: a missing line end (MapExpected::LineEnd), or no parse error
    Text,       // the line's text, in foundText
    EndOfFile,  // the file ended before the level did
};

// Why the reader stopped, as codes. A file that could not be read has `file` set and nothing else;
// bytes that are no map file have the line and what was expected and found there.
struct MapReadError {
    FileError file;                         // the file could not be read at all (or not whole)
    int64_t line = 0;                       // from 1; 0 when the file could not be read
    MapExpected expected = MapExpected::Nothing;
    MapFound found = MapFound::Nothing;
    std::string foundText;                  // at most 40 characters, then "..." when the line was longer

    bool failed() const { return file.failed() || expected != MapExpected::Nothing; }
    bool operator==(const MapReadError&) const = default;
};

// The English phrase of what was expected ("the board size 2, 3 or 4"); empty for Nothing.
const char* EnglishText(MapExpected expected);
// The whole reason in English, as the `error` strings below carry it:
// "line 12: expected a number, found 'x'", "No such file or directory".
std::string EnglishText(const MapReadError& error);

// The records of a map file, or why the bytes are not one. A file holds one record per save;
// an empty file holds none.
struct MapReadResult {
    std::vector<TMapRecord> records;  // the records read before an error, if any
    std::string error;                // "line 12: expected a number, found 'x'"; empty when read whole
    MapReadError failure;             // the same reason as codes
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
// Every record is kept: for big files use ScanMapFile or IndexMapFile.
MapReadResult ReadMapFile(const std::string& path);

// Where one level lies in its file. Levels follow one another with no separator, so a level
// ends where the next begins. The sizes fit their types because files are at most kMaxMapFileBytes.
struct MapLevelSpan {
    uint64_t offset = 0;     // of its first byte
    uint32_t size = 0;       // in bytes, its last CR LF included
    uint32_t firstLine = 0;  // the line of its board size, from 1

    bool operator==(const MapLevelSpan&) const = default;
};

// How a pass over a file is watched and stopped.
struct MapScanControl {
    const std::atomic<bool>* cancel = nullptr;  // set (from any thread) to stop between two chunks
    // Called after each chunk with the bytes read so far and the file's size, on the scanning thread.
    std::function<void(uint64_t done, uint64_t total)> progress;
    size_t chunkBytes = 1u << 20;  // bytes read at a time: what the pass holds besides one level
};

// How a pass over a file ended.
struct MapScanResult {
    uint64_t levels = 0;     // levels read whole (handed to the caller)
    uint64_t bytes = 0;      // the file's size, or the input's
    std::string error;       // as MapReadResult::error
    MapReadError failure;
    bool cancelled = false;  // stopped by MapScanControl::cancel; error is empty then
    bool ok() const { return error.empty() && !cancelled; }
};

// Receives each level as soon as it has been read whole, with where it lies.
using MapLevelSink = std::function<void(const TMapRecord& record, const MapLevelSpan& span)>;

// Reads the file at path level by level in chunks, handing every level to onLevel and keeping
// none: memory stays that of one chunk whatever the file's size. Refuses the same files as
// ReadMapFile, and stops at the same error after handing on the same levels.
MapScanResult ScanMapFile(const std::string& path, const MapLevelSink& onLevel, const MapScanControl& control = {});
// The same over bytes in memory, read control.chunkBytes at a time (for tests of chunk edges).
MapScanResult ScanMapBytes(std::string_view bytes, const MapLevelSink& onLevel, const MapScanControl& control = {});

// Where every level of a map file lies: a few bytes per level, however large the file.
struct MapIndex {
    std::string path;                  // the file indexed; empty when indexed from bytes
    uint64_t bytes = 0;                // the file's size when it was indexed
    std::vector<MapLevelSpan> levels;  // the levels read whole, in file order
    std::string error;                 // why the file is not read whole (as MapReadResult::error)
    MapReadError failure;
    bool cancelled = false;

    size_t LevelCount() const { return levels.size(); }
    bool ok() const { return error.empty() && !cancelled; }
};

// One pass over the file at path, validating every level exactly as ReadMapFile does and noting
// where each lies. The levels before an error are indexed, as ReadMapFile keeps their records.
MapIndex IndexMapFile(const std::string& path, const MapScanControl& control = {});
// The same over bytes in memory.
MapIndex IndexMapBytes(std::string_view bytes, const MapScanControl& control = {});

// One level read on its own.
struct MapLevelResult {
    TMapRecord record;
    std::string error;  // as MapReadResult::error, with the line numbered within the whole file
    MapReadError failure;
    bool ok() const { return error.empty(); }
};

// Reads and parses level i (from 0) of the indexed file. The file must still be as indexed: one
// of another size gives FileProblem::Incomplete, bytes that changed give the parse error.
MapLevelResult ReadIndexedLevel(const MapIndex& index, size_t i);
// Parses the level at span within the file's bytes in memory.
MapLevelResult ParseLevel(std::string_view fileBytes, const MapLevelSpan& span);

}  // namespace rb
