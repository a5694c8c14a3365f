// Why a file could not be read or written, in words.
#pragma once

#include <QString>

#include "fileerror.h"

namespace texts {

// The reason as a phrase to follow a colon: "brak miejsca na dysku" / "no space left on the
// disk". System errors a user can meet are worded one by one; any other names its number.
// Empty for no error.
QString FileErrorText(const rb::FileError& error);

}  // namespace texts
