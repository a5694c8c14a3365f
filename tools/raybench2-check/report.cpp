/*
 * Runs the checks, the beam trace and the solver on one level, then formats the finished report as
 * text or JSON. MakeLevelReport fills a LevelReport that the formatters only read, so both outputs
 * show the same findings. The small helpers each format one part, and LevelJson and LevelText join
 * them. LevelsJsonWriter adds the brackets and commas of the array around levels that arrive one
 * by one, and must see them in output order.
 */
#include "report.h"

#include <algorithm>

#include "checktext.h"
#include "jsontext.h"

namespace rb {

bool LevelReport::HasError() const
{
    return ErrorCount(checks) > 0;
}

// A search that stopped with Verdict::Unknown does not pass either: the level needs a proven
// single solution.
bool LevelReport::Passes() const
{
    return !HasError() && solve.verdict == Verdict::Unique;
}

// Checks, trace and solver all work on the same Level, so the sector rule printed in the report is
// the one they were given.
LevelReport MakeLevelReport(const std::string& file, int level, const TMapRecord& record, SectorRule sectors)
{
    LevelReport report;
    report.file = file;
    report.level = level;
    report.sectors = sectors;
    report.record = record;
    Level play;
    play.record = record;
    play.sectors = sectors;
    // Every number in a map file is read as a number, so no laser is unreadable here.
    report.checks = CheckLevel(play);
    // The empty list means no mirrors are placed, which leaves the start objects alone.
    report.beams = TraceBeams(play, {});
    Assessment assessed = Assess(play);
    // The solve result is moved out, so assessed.solve must not be read after this line; the grade
    // fields are untouched by it.
    report.solve = std::move(assessed.solve);
    report.graded = assessed.graded;
    report.grade = assessed.grade;
    return report;
}

const char* OutcomeName(BeamOutcome outcome)
{
    switch (outcome) {
    case BeamOutcome::None: return "none";
    case BeamOutcome::Misses: return "misses";
    case BeamOutcome::Leaves: return "leaves";
    case BeamOutcome::Blocked: return "blocked";
    case BeamOutcome::Loops: return "loops";
    }
    // Reached only by a value that is no BeamOutcome; the switch has no default, so a compiler can
    // warn when an outcome is added without a name.
    return "none";
}

// Every piece other than Backslash comes out as "/", so the result means something for mirrors
// only. The backslash is a single character here; JSON output has to pass it through JsonString.
const char* MirrorText(Piece kind)
{
    return kind == Piece::Backslash ? "\\" : "/";
}

namespace {

// "at" names a field only where the beam ends on one: where it leaves, or the block.
bool HasEndField(const Beam& beam)
{
    return beam.outcome == BeamOutcome::Leaves || beam.outcome == BeamOutcome::Blocked;
}

// The check in English, the checker's language.
std::string CheckMessage(const Check& check)
{
    // The wording follows the translation installed at the time of the call, so main installs
    // English before any report is formatted.
    return texts::CheckText(check).toStdString();
}

std::string CheckJson(const Check& check)
{
    return std::string("{\"severity\": ") + (check.severity == Severity::Error ? "\"error\"" : "\"warning\"") +
           ", \"code\": " + JsonString(CheckName(check.code)) + ", \"message\": " + JsonString(CheckMessage(check)) + "}";
}

// A beam that leaves at (4, 1) gets "at": [4, 1], while one that loops, misses or never fires gets
// null, as its field would say nothing. The outcome names are plain ASCII words and go in without
// escaping.
std::string BeamJson(const Beam& beam)
{
    std::string at = "null";
    if (HasEndField(beam)) {
        at = "[";
        at += std::to_string(beam.at.x);
        at += ", ";
        at += std::to_string(beam.at.y);
        at += "]";
    }
    return std::string("{\"laser\": \"") + LaserId(beam.laser) + "\", \"outcome\": \"" + OutcomeName(beam.outcome) +
           "\", \"at\": " + at + ", \"reflections\": " + std::to_string(beam.reflections) +
           ", \"satisfied\": " + (beam.satisfied ? "true" : "false") + "}";
}

// Lists the mirrors in the solver's order. The idle mark is not written here; only SolutionText
// shows it. A solution without mirrors gives "[]".
std::string SolutionJson(const Solution& solution)
{
    std::string out = "[";
    for (size_t i = 0; i < solution.size(); ++i) {
        const PlacedMirror& m = solution[i].mirror;
        if (i > 0)
            out += ", ";
        out += "{\"x\": " + std::to_string(m.field.x) + ", \"y\": " + std::to_string(m.field.y) +
               ", \"mirror\": " + JsonString(MirrorText(m.kind)) + "}";
    }
    return out + "]";
}

// Joins the items with commas, calling format once for each in order; format must return finished
// JSON, as nothing is escaped here. An empty list gives "[]".
template <typename T, typename F>
std::string JsonList(const std::vector<T>& items, F format)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += format(items[i]);
    }
    return out + "]";
}

std::string SolutionText(const TMapRecord& record, const Solution& solution)
{
    // An empty solution is still a solution: the level is solved without placing anything.
    if (solution.empty())
        return "no mirror to place";
    std::string out;
    for (size_t i = 0; i < solution.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += std::string(MirrorText(solution[i].mirror.kind)) + " at " + FieldText(solution[i].mirror.field);
        if (solution[i].idle) {
            const Field f = solution[i].mirror.field;
            // Sectors is indexed by x first, then y, and both must lie within its capacity. A
            // field outside it is shown as sector 0 rather than read past the array.
            const bool inStore = f.x >= 0 && f.y >= 0 && f.x < kSectorsCapacity && f.y < kSectorsCapacity;
            out += " (idle: fills sector " + std::to_string(inStore ? record.Sectors[f.x][f.y] : 0) +
                   "; any mirror on a free field of it that no beam visits will do)";
        }
    }
    return out;
}

std::string BeamText(const Beam& beam)
{
    std::string out = std::string(LaserId(beam.laser)) + ": ";
    switch (beam.outcome) {
    case BeamOutcome::None: out += "fires no beam"; break;
    case BeamOutcome::Misses: out += "misses the board"; break;
    case BeamOutcome::Leaves: out += "leaves at " + FieldText(beam.at); break;
    case BeamOutcome::Blocked: out += "stopped by the block at " + FieldText(beam.at); break;
    case BeamOutcome::Loops: out += "runs in a loop"; break;
    }
    // A beam that was not fired or missed the board has no path on it, so no reflection count is
    // given.
    if (beam.outcome != BeamOutcome::None && beam.outcome != BeamOutcome::Misses)
        out += ", " + std::to_string(beam.reflections) + (beam.reflections == 1 ? " reflection" : " reflections");
    out += beam.satisfied ? ", satisfied" : ", not satisfied";
    return out;
}

// Each answer ends with its own newline, and LevelText adds none after it. Several solutions take
// more than one line.
std::string VerdictText(const TMapRecord& record, const SolveResult& solve)
{
    switch (solve.verdict) {
    case Verdict::Unsolvable: return "unsolvable: no placement of mirrors solves this level\n";
    case Verdict::Unique: {
        // Guards the first element: a Unique verdict that carries no solution prints an empty text
        // instead of reading past the list.
        const std::string solution = solve.solutions.empty() ? "" : SolutionText(record, solve.solutions[0]);
        return "exactly one solution: " + solution + "\n";
    }
    case Verdict::Several: {
        std::string out = "several solutions; two of them differ at";
        for (size_t i = 0; i < solve.differing.size(); ++i)
            out += (i > 0 ? ", " : " ") + FieldText(solve.differing[i]);
        out += "\n";
        // Solutions are numbered from 1 for the reader, so index 0 is "solution 1".
        for (size_t i = 0; i < solve.solutions.size(); ++i)
            out += "    solution " + std::to_string(i + 1) + ": " + SolutionText(record, solve.solutions[i]) + "\n";
        return out;
    }
    case Verdict::Unknown:
        return "unknown: the search stopped after " + std::to_string(solve.steps) + " steps\n";
    }
    return "unknown\n";
}

}  // namespace

// Stays on one line because JsonString escapes line breaks in names and messages. Grade and score
// are always present as keys, but are null when the level was not graded.
std::string LevelJson(const LevelReport& report)
{
    return "{\"file\": " + JsonString(report.file) + ", \"level\": " + std::to_string(report.level) +
           ", \"checks\": " + JsonList(report.checks, CheckJson) + ", \"beams\": " + JsonList(report.beams, BeamJson) +
           ", \"verdict\": \"" + VerdictName(report.solve.verdict) +
           "\", \"solutions\": " + JsonList(report.solve.solutions, SolutionJson) +
           ", \"grade\": " + (report.graded ? std::string("\"") + GradeName(report.grade.grade) + "\"" : "null") +
           ", \"score\": " + (report.graded ? std::to_string(report.grade.score) : "null") + "}";
}

// Goes through the same writer as the level-by-level output, so the two cannot drift apart.
std::string LevelsJson(const std::vector<LevelReport>& reports)
{
    LevelsJsonWriter writer;
    std::string out;
    for (const LevelReport& report : reports)
        out += writer.Next(report);
    return out + writer.End();
}

// The comma between two levels goes before the second, as the first cannot know it is not the last.
std::string LevelsJsonWriter::Next(const LevelReport& report)
{
    return Next(LevelJson(report));
}

// The flag is read before it is set: the first level opens the array, later ones start with a
// comma. Levels A and B give "[", A, ",", B, and End then closes with "]".
std::string LevelsJsonWriter::Next(const std::string& levelJson)
{
    std::string out = started_ ? ",\n  " : "[\n  ";
    started_ = true;
    return out + levelJson;
}

// Without an earlier Next no bracket has been opened, so the whole empty array is written here.
// Call it once, after the last level.
std::string LevelsJsonWriter::End() const
{
    return started_ ? "\n]\n" : "[]\n";
}

// Sections come in a fixed order, and an empty list of checks or beams gets a line saying so. The
// grade line is left out when there is no grade.
std::string LevelText(const LevelReport& report)
{
    const TMapRecord& r = report.record;
    std::string out = "== " + report.file + ", level " + std::to_string(report.level) + " ==\n";
    out += "mode " + std::to_string(r.Mode) + ", board " + std::to_string(r.BoardSide()) + " x " +
           std::to_string(r.BoardSide()) + ", sector rule: " +
           (report.sectors == SectorRule::None        ? "none"
            : report.sectors == SectorRule::AtMostOne ? "at most one mirror per sector"
                                                      : "exactly one mirror per sector") +
           "\n";
    if (report.checks.empty()) {
        out += "checks: nothing found\n";
    } else {
        out += "checks:\n";
        // "error" is padded to the width of "warning", so the messages line up.
        for (const Check& c : report.checks)
            out += std::string("  ") + (c.severity == Severity::Error ? "error   " : "warning ") + CheckMessage(c) + " [" +
                   CheckName(c.code) + "]\n";
    }
    if (report.beams.empty()) {
        out += "beams: no laser present\n";
    } else {
        out += "beams with the start objects alone:\n";
        for (const Beam& b : report.beams)
            out += "  " + BeamText(b) + "\n";
    }
    out += "verdict: " + VerdictText(r, report.solve);
    if (report.graded)
        out += std::string("grade: ") + GradeName(report.grade.grade) + " (score " + std::to_string(report.grade.score) +
               ")\n";
    // Uses the same test whose result main counts for the summary and the exit status.
    out += report.Passes() ? "result: ready\n" : "result: needs work\n";
    return out;
}

}  // namespace rb
