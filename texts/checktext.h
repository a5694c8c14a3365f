// A check of the rules library in words.
#pragma once

#include <QString>

#include "checks.h"

namespace texts {

// The check as one sentence, e.g. "Żółty laser na (-1, 2) strzela obok planszy." or, in
// English, "Yellow laser at (-1, 2) fires past the board."
QString CheckText(const rb::Check& check);

}  // namespace texts
