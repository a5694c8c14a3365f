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

// Empties the map file at start-up. A non-empty file is first copied to path + ".bak" so the
// level saved in the previous run survives; if that copy fails the file is left as it is.
// Failures are silent: the next save reports them.
void ResetMapFile(const std::string& path = kMapFileName);

// Appends one record to the map file in a single write. On any failure (open, write, close)
// the file is cut back to its length before the call, so no half record is ever left behind.
MapFileResult WriteMapFile(const TMapRecord& record, const std::string& path = kMapFileName);

}  // namespace rb
