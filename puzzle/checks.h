// What is probably wrong with a level: non-blocking checks, each with a stable code, a severity
// and a message in Polish and in English. The level can always be saved whatever they say.
#pragma once

#include <string>
#include <vector>

#include "rules.h"

namespace rb {

enum class Severity { Error, Warning };

struct Check {
    Severity severity = Severity::Error;
    std::string code;       // stable, e.g. "beam-misses"; tools and tests rely on it
    std::string messagePl;  // UTF-8
    std::string messageEn;
};

// Every check that applies to the level, errors first, each group in a fixed order.
// Error codes:   no-laser, bad-direction, beam-misses, laser-not-a-number, limit-not-a-number,
//                parity, negative-value, not-a-mode.
// Warning codes: laser-off-ring, exit-off-ring, exit-on-laser, lasers-share-field,
//                object-bad-type, object-off-board, object-on-laser, objects-share-field,
//                objects-not-saved, field-without-sector, sector-without-free-field.
std::vector<Check> CheckLevel(const Level& level);

// The ring: the off-board fields beside an edge of the board (corners excluded: no beam
// can enter or leave the board there).
bool OnRing(const TMapRecord& record, Field f);

}  // namespace rb
