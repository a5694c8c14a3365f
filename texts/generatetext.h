// Why the generator made no level and what the designer can change, in words: the generate
// dialog and raybench2-generate show the same sentences.
#pragma once

#include <QString>

#include "generator.h"

namespace texts {

// The reason a run gave no level, ending with what to change: settings no level can meet (by
// their obstacle), a run that ran out of time or attempts (by its shortfall, with its counts),
// a cancelled run, or settings out of their ranges. Empty for a level made.
QString GenerateFailureText(const rb::GeneratorSettings& settings, const rb::GenerateResult& result);

}  // namespace texts
