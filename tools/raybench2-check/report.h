// What the checker finds out about one level, and how it prints it.
#pragma once

#include <string>
#include <vector>

#include "checks.h"
#include "grader.h"
#include "rules.h"
#include "solver.h"

namespace rb {

struct LevelReport {
    std::string file;
    int level = 1;  // counts from 1 within its file
    SectorRule sectors = SectorRule::None;
    TMapRecord record;
    std::vector<Check> checks;
    std::vector<Beam> beams;  // with the start objects alone
    SolveResult solve;
    bool graded = false;  // exactly one solution: the grade below applies
    GradeResult grade;

    bool HasError() const;
    // Passes when it has no error-level check and exactly one solution.
    bool Passes() const;
};

// Checks, traces and solves one level read from a map file.
LevelReport MakeLevelReport(const std::string& file, int level, const TMapRecord& record, SectorRule sectors);

// Names used by both outputs.
const char* OutcomeName(BeamOutcome outcome);     // leaves, blocked, loops, misses, none
const char* MirrorText(Piece kind);               // "/" or "\"

// One level as a JSON object (one line, no trailing newline).
std::string LevelJson(const LevelReport& report);
// Every level as one JSON array, one object per line.
std::string LevelsJson(const std::vector<LevelReport>& reports);

// The same array written as the levels come, so no level need be kept: the text of each level in
// turn, then the end. Together they are LevelsJson of all the levels.
class LevelsJsonWriter {
public:
    std::string Next(const LevelReport& report);
    std::string Next(const std::string& levelJson);  // the same with LevelJson's text already made
    std::string End() const;

private:
    bool started_ = false;
};

// One level as a block of text for people, with a heading naming file and level.
std::string LevelText(const LevelReport& report);

}  // namespace rb
