// raybench2-generate: makes levels with exactly one solution and a chosen grade, and appends them
// to a map file.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QCoreApplication>

#include "generatetext.h"
#include "levelsettings.h"
#include "mapfile.h"
#include "mapreader.h"
#include "options.h"
#include "texts.h"

namespace {

enum ExitStatus { kAllMade = 0, kNotMet = 1, kBadInput = 2 };

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// The rule each level was made for, kept beside the map file where the editor and the checker
// find it. A settings file that is not ours is never written over.
class RulesBeside {
public:
    RulesBeside(const std::string& mapFile, int levelsBefore)
        : path_(levelsettings::SettingsPath(QString::fromStdString(mapFile))), next_(levelsBefore)
    {
        const levelsettings::ReadResult read = levelsettings::Read(path_);
        usable_ = read.ok();
        entries_ = read.entries;
    }
    // A settings file that is there but not one this program can write: rules cannot be kept.
    bool Usable() const { return usable_; }
    std::string Path() const { return path_.toStdString(); }
    // Keeps the rule a level was made for beside it; false when the file could not be written.
    bool Add(const rb::TMapRecord& record, rb::SectorRule rule)
    {
        const int place = next_++;
        if (rule == rb::SectorRule::None)
            return true;
        if (!usable_)
            return false;
        const std::string bytes = rb::FormatMapRecord(record);
        LevelSettings settings;
        settings.sectors = rule;
        entries_.push_back({place, levelsettings::LevelKey(QByteArrayView(bytes.data(), qsizetype(bytes.size()))), settings});
        const QByteArray formatted = levelsettings::FormatEntries(entries_);
        error_ = rb::ReplaceWholeFile(path_.toStdString(), std::string_view(formatted.constData(), size_t(formatted.size())));
        return !error_.failed();
    }
    std::string Error() const { return rb::EnglishText(error_); }

private:
    QString path_;
    int next_ = 0;
    bool usable_ = false;
    QList<levelsettings::Entry> entries_;
    rb::FileError error_;
};

}  // namespace

int main(int argc, char** argv)
{
    using namespace rb;
    // Why no level was made is worded through the texts' translation, which needs an application;
    // it gets none of the arguments, so no file name is ever taken for an option of Qt's.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QCoreApplication application(qtArgc, qtArgv);
    texts::InstallEnglish(&application);
    GeneratorOptions options = ParseGeneratorOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        Print(stdout, GeneratorUsage());
        return kAllMade;
    }
    if (!options.error.empty()) {
        Print(stderr, "raybench2-generate: " + options.error + "\n\n" + GeneratorUsage());
        return kBadInput;
    }
    // Levels are only ever appended to a map file: anything else the name holds stays as it is.
    struct stat info;
    int levelsBefore = 0;
    if (stat(options.file.c_str(), &info) == 0) {
        const MapReadResult read = ReadMapFile(options.file);
        if (!read.ok()) {
            Print(stderr, "raybench2-generate: " + options.file + " is not a map file (" + read.error +
                              "); nothing was written\n");
            return kBadInput;
        }
        levelsBefore = static_cast<int>(read.records.size());
    }
    RulesBeside rules(options.file, levelsBefore);
    // A level made for a sector rule that the file beside cannot keep would play without it: refused
    // before anything is made.
    if (options.settings.sectors != SectorRule::None && !rules.Usable()) {
        Print(stderr, "raybench2-generate: " + rules.Path() +
                          " is not a level settings file this program can write, so the levels' sector rule "
                          "could not be kept; nothing was written\n");
        return kBadInput;
    }
    if (!options.seedGiven) {
        std::random_device device;
        options.settings.seed = (uint64_t(device()) << 32) ^ device();
        Print(stderr, "raybench2-generate: seed " + std::to_string(options.settings.seed) + "\n");
    }

    // The grade of each level: the one asked for, or the curve's, easiest first.
    std::vector<Grade> grades;
    for (const CurveStep& step : options.curve)
        grades.insert(grades.end(), size_t(step.count), step.grade);
    if (grades.empty())
        grades.assign(size_t(options.count), options.settings.grade);

    const bool terminal = isatty(STDERR_FILENO) == 1;
    struct Held {
        uint64_t seed;
        GenerateResult made;
    };
    std::vector<Held> held;  // made and not yet written
    std::vector<TMapRecord> series;  // every level made so far: none comes twice
    int writtenCount = 0;
    // A series that one of its levels cannot have is refused at that level, before any is made.
    for (int i = int(FirstLevelToTry(options.settings, grades)); i < options.count; ++i) {
        GeneratorSettings settings = options.settings;
        settings.seed = SeriesSeed(options.settings.seed, uint64_t(i));
        settings.grade = grades[size_t(i)];
        GenerateOptions run;
        run.threads = options.threads;
        run.maxAttempts = options.attempts;
        run.seconds = options.seconds;
        run.avoid = series;
        std::atomic<uint64_t> shown{0};
        const auto began = std::chrono::steady_clock::now();
        if (terminal)
            run.progress = [&](uint64_t attempts) {
                // Every 16th attempt is plenty for the eye; the line is rewritten in place.
                if (attempts % 16 == 0 && shown.exchange(attempts) < attempts) {
                    const double seconds =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                    std::fprintf(stderr, "\rlevel %d of %d (%s): %llu attempts, %s\033[K", i + 1, options.count,
                                 GradeName(settings.grade), static_cast<unsigned long long>(attempts),
                                 Seconds(seconds).c_str());
                }
            };
        const GenerateResult made = GenerateLevel(settings, run);
        if (terminal)
            std::fprintf(stderr, "\r\033[K");
        if (made.status != GenerateStatus::Made) {
            Print(stderr, "raybench2-generate: level " + std::to_string(i + 1) + " of " +
                              std::to_string(options.count) + ": " + texts::GenerateFailureText(settings, made).toStdString() + " (" +
                              std::to_string(writtenCount) + " written)\n");
            return kNotMet;
        }
        held.push_back({settings.seed, made});
        series.push_back(made.record);
        // A curve's levels of one grade are written together, by score, so that the series
        // rises from level to level; a level of a plain series is written as soon as it is made.
        const bool groupEnds = i + 1 == options.count || grades[size_t(i + 1)] != settings.grade;
        if (options.curve.empty() || groupEnds) {
            std::stable_sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
                return a.made.grade.score < b.made.grade.score;
            });
            for (const Held& h : held) {
                const MapFileResult written = WriteMapFile(h.made.record, options.file);
                if (!written.ok) {
                    Print(stderr, "raybench2-generate: cannot write " + options.file + ": " + written.reason + "\n");
                    return kBadInput;
                }
                if (!rules.Add(h.made.record, settings.sectors)) {
                    Print(stderr, "raybench2-generate: cannot write " + rules.Path() + ": " + rules.Error() +
                                      "; the level just written to " + options.file +
                                      " does not keep its sector rule\n");
                    return kBadInput;
                }
                Print(stdout, "level " + std::to_string(++writtenCount) + ": seed " + std::to_string(h.seed) + ", " +
                                  GradeName(h.made.grade.grade) + ", score " + std::to_string(h.made.grade.score) +
                                  "\n");
            }
            held.clear();
        }
    }
    return kAllMade;
}
