// The map file "map.RBM": one level per save, one number per line, CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "fileerror.h"
#include "maprecord.h"

namespace rb {

inline const std::string kMapFileName = "map.RBM";  // relative: lies in the working directory
inline const std::string kBackupSuffix = ".bak";

// Whether a write reached the file and, when not, why: as a code for the window to word, and in
// English for logs and tests ("No space left on device").
struct MapFileResult {
    bool ok = true;
    std::string reason;
    FileError error;
};

// The exact bytes of one record as the game reads them.
std::string FormatMapRecord(const TMapRecord& record);

// What start-up's reset did with the previous run's level.
struct MapResetResult {
    bool backedUp = true;      // false: the backup could not be made and the file was left as it was
    std::string backupReason;  // why the backup failed ("No space left on device")
    bool usable = true;        // false: the map file is not a regular file (a device, a pipe, a folder,
                               // or a link to one); it was left alone and every save refuses it
    bool emptied = true;       // false: the map file may still hold earlier levels, so the first save
                               // must replace it rather than append
    FileError error;           // why, whenever one of the above is false
};

// Empties the map file at start-up, keeping a non-empty one's levels as path + ".bak".
// A plain regular file is renamed to the backup name and a new empty file takes its place, so
// the backup costs neither time nor space whatever the file's size. A map file reached through a
// link or with other hard links stays the same file: its bytes are copied (in the kernel, in
// bounded memory) to a new file that is flushed and renamed over the backup, and only then is the
// map file emptied. Either way a link or an older file at the backup name is replaced whole,
// never written through, and an older backup stays whole until the new one is complete. When the
// backup cannot be made (a folder, a pipe or a read-only file at its name, a full disk) the map
// file is left as it is and the result says why. A map file that is not a regular file is never
// opened for writing. A file that cannot be emptied is silent: the first save replaces it.
MapResetResult ResetMapFile(const std::string& path = kMapFileName);

// Appends one record to the map file in a single write. On any failure (open, write, close)
// the file is cut back to its length before the call, so no half record is ever left behind.
// A map file that is not a regular file (a device, a pipe, a link to one), a link that loops or
// leads to the map file's own backup, and a file the record would take past kMaxMapFileBytes are
// refused unwritten.
MapFileResult WriteMapFile(const TMapRecord& record, const std::string& path = kMapFileName);

// The same with the record's bytes already formatted.
MapFileResult AppendToMapFile(std::string_view bytes, const std::string& path = kMapFileName);

// Makes the map file hold exactly this one record, through ReplaceWholeFile.
MapFileResult ReplaceMapFile(const TMapRecord& record, const std::string& path = kMapFileName);

// Makes the file at path hold exactly bytes; every whole write of a map file goes here. The bytes
// go to a new file beside the file, flushed and renamed over it, so a failure at any byte leaves
// the old file whole; the new file keeps the old one's permissions. A link at path is the
// designer's: it stays, and the file it leads to is replaced the same way (the new file is made
// beside that one). Refused before anything is written: a file that is not a regular one (a
// device, a pipe, a folder, or a link to one), a link that loops or leads to path's own backup
// (which the next start replaces), and bytes past kMaxMapFileBytes, which no reader reads.
FileError ReplaceWholeFile(const std::string& path, std::string_view bytes);

// ReplaceWholeFile in two halves, for files that must change together: Prepare writes and flushes
// the new file beside the old one (error set and nothing left behind on failure); Commit renames it
// over the old one, Discard removes it. A prepared file neither committed nor discarded is removed
// when it goes.
class PreparedFile {
public:
    PreparedFile() = default;
    static PreparedFile Prepare(const std::string& path, std::string_view bytes);
    ~PreparedFile() { Discard(); }
    PreparedFile(PreparedFile&& other) noexcept;
    PreparedFile& operator=(PreparedFile&& other) noexcept;
    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;

    const FileError& Error() const { return error_; }
    FileError Commit();
    void Discard();

private:
    std::string temp_;    // the new file, until it is renamed or removed
    std::string target_;  // the file it replaces (a link's end)
    FileError error_;
};

}  // namespace rb
