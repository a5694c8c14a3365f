// raybench2-check: checks every level of the given map files from the command line.
#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "levelsettings.h"
#include "mapreader.h"
#include "options.h"
#include "report.h"
#include "reportbatch.h"
#include "texts.h"

namespace {

enum ExitStatus { kAllPass = 0, kSomeLevelFails = 1, kBadInput = 2 };

// Why the report could not be written (a full disk, a closed pipe), from its first failed write.
int reportError = 0;

void Print(std::FILE* stream, const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() && stream == stdout && reportError == 0)
        reportError = errno;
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

// Why a settings file beside a map file was not used, for the line that says so.
std::string SettingsProblem(const levelsettings::ReadResult& read)
{
    switch (read.problem) {
    case levelsettings::Problem::CannotRead: return "cannot be read: " + read.detail.toStdString();
    case levelsettings::Problem::NotJson: return "is not JSON (at byte " + read.detail.toStdString() + ")";
    case levelsettings::Problem::Foreign: return "is not a level settings file of this version";
    case levelsettings::Problem::None:
    case levelsettings::Problem::Missing: break;
    }
    return {};
}

// The rules kept for a file's levels beside it, handed out level by level with their bytes.
class FileRules {
public:
    FileRules(const std::string& file, const rb::CheckerOptions& options)
    {
        if (options.sectorsGiven)
            return;
        const QString path = levelsettings::SettingsPath(QString::fromStdString(file));
        const levelsettings::ReadResult read = levelsettings::Read(path);
        if (!read.ok()) {
            std::fflush(stdout);
            Print(stderr, "raybench2-check: " + path.toStdString() + " " + SettingsProblem(read) +
                              "; its levels are checked with no sector rule\n");
            return;
        }
        if (read.entries.isEmpty())
            return;
        matcher_.emplace(read.entries);
        bytes_.open(file, std::ios::binary);
    }
    rb::SectorRule Next(const rb::MapLevelSpan& span, rb::SectorRule otherwise)
    {
        if (!matcher_)
            return otherwise;
        std::string level(span.size, '\0');
        bytes_.seekg(static_cast<std::streamoff>(span.offset));
        if (!bytes_.read(level.data(), static_cast<std::streamsize>(level.size())))
            return otherwise;
        return matcher_->Next(QByteArrayView(level.data(), static_cast<qsizetype>(level.size()))).sectors;
    }

private:
    std::optional<levelsettings::Matcher> matcher_;
    std::ifstream bytes_;
};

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
        [&](const LevelReport& report) { return options.json ? LevelJson(report) : LevelText(report) + "\n"; },
        [&](bool passes, const std::string& text) {
            someLevelFails = someLevelFails || !passes;
            ++levels;
            ready += passes ? 1 : 0;
            Print(stdout, options.json ? json.Next(text) : text);
        });
    for (const std::string& file : options.files) {
        // Level by level as the file is read: memory stays that of one batch of levels however
        // long the file. The levels before a broken record are still checked: they are what the
        // game would read.
        int level = 0;
        FileRules rules(file, options);
        const MapScanResult read = ScanMapFile(file, [&](const TMapRecord& record, const MapLevelSpan& span) {
            batch.Add(file, ++level, record, rules.Next(span, options.sectors));
        });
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
    if (std::fflush(stdout) != 0 && reportError == 0)
        reportError = errno;
    if (reportError != 0) {
        // A report cut short must not pass for a whole one.
        Print(stderr, std::string("raybench2-check: cannot write the report: ") + std::strerror(reportError) + "\n");
        return kBadInput;
    }
    if (badInput)
        return kBadInput;
    return someLevelFails ? kSomeLevelFails : kAllPass;
}
