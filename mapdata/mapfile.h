// The map file "map.RBM": one level per save, one number per line, CR LF line ends.
#pragma once

#include <string>

#include "maprecord.h"

namespace rb {

inline const std::string kMapFileName = "map.RBM";  // relative: lies in the working directory
inline const std::string kBackupSuffix = ".bak";

// Whether a write reached the file and, when not, the system's reason ("No space left on device").
struct MapFileResult {
    bool ok = true;
    std::string reason;
};

// The exact bytes of one record as the game reads them.
std::string FormatMapRecord(const TMapRecord& record);

// What start-up's reset did with the previous run's level.
struct MapResetResult {
    bool backedUp = true;      // false: the backup could not be written and the file was left as it was
    std::string backupReason;  // why the backup failed ("No space left on device")
};

// Empties the map file at start-up. A non-empty file is first copied to path + ".bak" so the
// level saved in the previous run survives; if that copy fails the file is left as it is and the
// result says why. A file that cannot be emptied is silent: the next save reports it.
MapResetResult ResetMapFile(const std::string& path = kMapFileName);

// Appends one record to the map file in a single write. On any failure (open, write, close)
// the file is cut back to its length before the call, so no half record is ever left behind.
MapFileResult WriteMapFile(const TMapRecord& record, const std::string& path = kMapFileName);

// Makes the map file hold exactly this one record: the bytes go to a new file in the same folder
// that is then renamed over the old one, so a failure leaves the old file whole.
MapFileResult ReplaceMapFile(const TMapRecord& record, const std::string& path = kMapFileName);

}  // namespace rb
