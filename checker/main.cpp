// raybench2-check: checks every level of the given map files from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "mapreader.h"
#include "options.h"
#include "report.h"

namespace {

enum ExitStatus { kAllPass = 0, kSomeLevelFails = 1, kBadInput = 2 };

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace rb;
    const CheckerOptions options = ParseCheckerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        Print(stdout, CheckerUsage());
        return kAllPass;
    }
    if (!options.error.empty()) {
        Print(stderr, "raybench2-check: " + options.error + "\n\n" + CheckerUsage());
        return kBadInput;
    }

    bool badInput = false;
    bool someLevelFails = false;
    std::vector<LevelReport> reports;
    for (const std::string& file : options.files) {
        const MapReadResult read = ReadMapFile(file);
        // The levels before a broken record are still checked: they are what the game would read.
        for (size_t i = 0; i < read.records.size(); ++i) {
            LevelReport report = MakeLevelReport(file, static_cast<int>(i) + 1, read.records[i], options.sectors);
            someLevelFails = someLevelFails || !report.Passes();
            if (!options.json) {
                Print(stdout, LevelText(report) + "\n");
                std::fflush(stdout);
            } else {
                reports.push_back(std::move(report));
            }
        }
        if (!read.ok()) {
            badInput = true;
            // The reader's parse errors name their line; anything else is why the file could not be read.
            const bool parseError = read.error.rfind("line ", 0) == 0;
            Print(stderr, "raybench2-check: " + file + ": " + (parseError ? "" : "cannot read: ") + read.error + "\n");
        } else if (read.records.empty()) {
            Print(stderr, "raybench2-check: " + file + ": holds no level (an empty map file)\n");
        }
    }
    if (options.json)
        Print(stdout, LevelsJson(reports));
    std::fflush(stdout);
    if (badInput)
        return kBadInput;
    return someLevelFails ? kSomeLevelFails : kAllPass;
}
