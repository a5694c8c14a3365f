// raybench2-check: checks every level of the given map files from the command line.
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "mapreader.h"
#include "options.h"
#include "report.h"
#include "reportbatch.h"
#include "texts.h"

namespace {

enum ExitStatus { kAllPass = 0, kSomeLevelFails = 1, kBadInput = 2 };

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::string Count(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Summary(int levels, int ready, int files, int unchecked)
{
    std::string out = Count(levels, "level", "levels") + " in " + Count(files, "file", "files") + ": " +
                      std::to_string(ready) + " ready, " + std::to_string(levels - ready) + " need work";
    if (unchecked > 0)
        out += "; " + Count(unchecked, "file", "files") + " not read whole (see above)";
    return out + "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace rb;
    const CheckerOptions options = ParseCheckerOptions(std::vector<std::string>(argv + 1, argv + argc));
    // The checks are worded through the texts' translation, which needs an application; it gets
    // none of the arguments, so no file name is ever taken for an option of Qt's.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QCoreApplication application(qtArgc, qtArgv);
    texts::InstallEnglish(&application);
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
    int levels = 0;
    int ready = 0;
    int unchecked = 0;
    LevelsJsonWriter json;
    ReportBatch batch(
        options.sectors,
        [&](const LevelReport& report) { return options.json ? LevelJson(report) : LevelText(report) + "\n"; },
        [&](const LevelReport& report, const std::string& text) {
            someLevelFails = someLevelFails || !report.Passes();
            ++levels;
            ready += report.Passes() ? 1 : 0;
            Print(stdout, options.json ? json.Next(text) : text);
        });
    for (const std::string& file : options.files) {
        // Level by level as the file is read: memory stays that of one batch of levels however
        // long the file. The levels before a broken record are still checked: they are what the
        // game would read.
        int level = 0;
        const MapScanResult read = ScanMapFile(
            file, [&](const TMapRecord& record, const MapLevelSpan&) { batch.Add(file, ++level, record); });
        batch.Finish();  // this file's levels come before anything said about it
        if (!read.ok()) {
            badInput = true;
            ++unchecked;
            // The reader's parse errors name their line; anything else is why the file could not be read.
            const bool parseError = !read.failure.file.failed();
            std::fflush(stdout);  // the reason follows the file's levels where both streams meet
            Print(stderr, "raybench2-check: " + file + ": " + (parseError ? "" : "cannot read: ") + read.error + "\n");
        } else if (read.levels == 0) {
            // The game and the editor cannot open it either: it is no map file.
            badInput = true;
            ++unchecked;
            std::fflush(stdout);
            Print(stderr, "raybench2-check: " + file + ": holds no level (an empty map file)\n");
        }
    }
    if (options.json)
        Print(stdout, json.End());
    else
        Print(stdout, Summary(levels, ready, static_cast<int>(options.files.size()), unchecked));
    std::fflush(stdout);
    if (badInput)
        return kBadInput;
    return someLevelFails ? kSomeLevelFails : kAllPass;
}
