// raybench2-generate through its command line: exit statuses, what it appends, and the files it
// must leave alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tempdir.h"
#include "program_run.h"
#include "checks.h"
#include "grader.h"
#include "levelsettings.h"
#include "mapfile.h"
#include "mapreader.h"
#include "solver.h"

namespace {

using GenerateRun = ProgramRun;

// Runs the generator to its end and returns its exit status with everything it wrote to both
// streams. If the program cannot be started, the status stays at -1, so a status check fails
// instead of passing on empty output.
GenerateRun Generate(const std::vector<std::string>& arguments)
{
    // RB_GENERATOR must be a path to the program: posix_spawn, which RunProgram uses, does not
    // search PATH.
    return RunProgram(RB_GENERATOR, arguments);
}

// A valid set of arguments with a fixed seed, writing to the given file. It leaves out --count and
// -j, so a test can append them at the end.
std::vector<std::string> Settings(const std::string& file)
{
    return {"--size", "6", "--mode", "9", "--lasers", "2", "--sectors", "none", "--grade", "medium",
            "--objects", "5", "--seed", "42", "-o", file};
}

TEST(GenerateCommand, AppendsTheLevelsAskedForToAMapFile)
{
    TempDir dir;
    const std::string file = dir.File("map.RBM");
    rb::TMapRecord first;
    // Mode 1 sets this record apart from the mode 9 levels that Settings asks for, so a generated
    // level written over it would show.
    first.Mode = 1;
    ASSERT_TRUE(rb::WriteMapFile(first, file).ok);
    std::vector<std::string> args = Settings(file);
    args.insert(args.end(), {"--count", "3"});
    const GenerateRun run = Generate(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const rb::MapReadResult read = rb::ReadMapFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    // The record written beforehand plus the three asked for.
    ASSERT_EQ(read.records.size(), 4u);
    EXPECT_EQ(read.records[0], first);
    // Starts at 1 because record 0 is the hand-made one, which was never meant to have a unique
    // solution.
    for (size_t i = 1; i < read.records.size(); ++i) {
        rb::Level level;
        level.record = read.records[i];
        EXPECT_EQ(rb::Solve(level).verdict, rb::Verdict::Unique);
        EXPECT_TRUE(rb::CheckLevel(level).empty());
    }
    EXPECT_NE(run.out.find("level 3: seed"), std::string::npos) << run.out;
    // RunProgram sends the error stream to a file, so the program sees no terminal here.
    EXPECT_EQ(run.err, "");  // not a terminal: no progress
}

// The rule each level was made for is kept beside the map file; the settings kept there for the
// levels before stay, and a settings file that is not ours is left alone: levels made for a rule
// it cannot keep are then not made at all, since they would play without it.
struct RuleCase {
    // Becomes part of the test's name unchanged, so it may hold only letters, digits and
    // underscores and must differ from case to case.
    const char* name;
    const char* rule;
    // Any other text is written as it stands to the settings file before the run.
    const char* settingsBefore;  // "" for none, "kept" for one naming the first level
    // Index 0 is the level that was in the map file before the run. Left empty where fileUntouched
    // is set, since the test returns before comparing rules.
    std::vector<rb::SectorRule> rules;  // every level's, read back as the editor reads them
    // Also selects the shorter set of checks: the settings file must keep its bytes, and only the
    // number of levels is looked at.
    bool fileUntouched;
    int status = 0;
};

class GenerateRules : public testing::TestWithParam<RuleCase> {};

// Puts one level in the map file, prepares the settings file the case asks for, generates two more
// levels and then reads both files back. The settings are matched to the levels again, so the
// rules are checked level by level and not by the file's text.
TEST_P(GenerateRules, KeepsTheRuleEachLevelWasMadeFor)
{
    TempDir dir;
    const std::string file = dir.File("map.RBM");
    const QString settingsPath = levelsettings::SettingsPath(QString::fromStdString(file));
    rb::TMapRecord first;
    first.Mode = 1;
    ASSERT_TRUE(rb::WriteMapFile(first, file).ok);
    std::string before = GetParam().settingsBefore;
    // The placeholder is expanded only now because an entry is tied to its level by the level's
    // map file text, which needs the finished record.
    if (before == "kept")
        before = levelsettings::Format({QByteArray::fromStdString(rb::FormatMapRecord(first))},
                                       {LevelSettings{rb::SectorRule::AtMostOne, QStringLiteral("first"), {}}})
                     .toStdString();
    // With nothing to write, no file is created at all, which is a different start from an empty
    // file. The temporary stream closes at the end of the statement, so the bytes are on disk
    // before the generator starts.
    if (!before.empty())
        std::ofstream(settingsPath.toStdString(), std::ios::binary) << before;
    std::vector<std::string> args = {"--size", "4", "--mode", "2", "--lasers", "1", "--grade", "easy",
                                     "--seed", "7", "--count", "2", "--sectors", GetParam().rule, "-o", file};
    const GenerateRun run = Generate(args);
    ASSERT_EQ(run.status, GetParam().status) << run.err;
    // If the run left no settings file, the stream fails to open and the text read is empty.
    std::ifstream in(settingsPath.toStdString(), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (GetParam().fileUntouched) {
        EXPECT_EQ(after, before);
        // A run that succeeds adds its two levels to the first, giving 3; a refused run leaves
        // just the 1.
        EXPECT_EQ(rb::ReadMapFile(file).records.size(), GetParam().status == 0 ? 3u : 1u);
        return;
    }
    const rb::MapReadResult read = rb::ReadMapFile(file);
    // Match takes the levels as map file text, the same form Format was given for the first level.
    QList<QByteArray> levels;
    for (const rb::TMapRecord& record : read.records)
        levels.push_back(QByteArray::fromStdString(rb::FormatMapRecord(record)));
    const levelsettings::ReadResult settings = levelsettings::Parse(QByteArray::fromStdString(after));
    ASSERT_EQ(settings.problem, levelsettings::Problem::None);
    const QList<LevelSettings> matched = levelsettings::Match(settings.entries, levels);
    std::vector<rb::SectorRule> rules;
    for (const LevelSettings& s : matched)
        rules.push_back(s.sectors);
    EXPECT_EQ(rules, GetParam().rules);
    // The name shows that the earlier entry survived whole and not just its rule. Without earlier
    // settings the first level has no name.
    EXPECT_EQ(matched[0].name, before.empty() ? QString() : QStringLiteral("first"));
}

// In the first case the old level has no entry and reads back as None, while the two new ones
// carry the rule. The last two cases share the same foreign file: asking for a rule ends with
// status 2, but asking for none leaves nothing to record, so the levels are still made.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateRules,
    testing::Values(
        RuleCase{"exactly_one", "exactly-one", "", {rb::SectorRule::None, rb::SectorRule::ExactlyOne, rb::SectorRule::ExactlyOne}, false},
        RuleCase{"beside_kept_settings", "at-most-one", "kept",
                 {rb::SectorRule::AtMostOne, rb::SectorRule::AtMostOne, rb::SectorRule::AtMostOne}, false},
        RuleCase{"foreign_file_refuses_a_rule", "exactly-one", "{\"mine\": true}", {}, true, 2},
        RuleCase{"foreign_file_needs_no_change", "none", "{\"mine\": true}", {}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The two runs differ only in their output file and in -j, so any difference in the bytes comes
// from the threads.
TEST(GenerateCommand, SameSeedSameBytesWhateverTheThreads)
{
    TempDir dir;
    std::vector<std::string> one = Settings(dir.File("one.RBM"));
    std::vector<std::string> four = Settings(dir.File("four.RBM"));
    four.insert(four.end(), {"-j", "4", "--count", "2"});
    one.insert(one.end(), {"--count", "2"});
    // Both statuses must be checked before the files are compared: Slurp gives an empty string for
    // a missing file, so two failed runs would compare as equal.
    ASSERT_EQ(Generate(one).status, 0);
    ASSERT_EQ(Generate(four).status, 0);
    EXPECT_EQ(Slurp(dir.File("one.RBM")), Slurp(dir.File("four.RBM")));
}

struct StatusCase {
    const char* name;
    // "DIR" stands for the fresh folder itself, for the case where the output path is no file.
    std::vector<std::string> arguments;  // "FILE" stands for a map file in a fresh folder
    int status;
    // A part of the message expected on the error stream; the rest of the wording is free to
    // change.
    const char* says;
};

class GenerateStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(GenerateStatus, ExitsWithItsStatusAndSaysWhy)
{
    TempDir dir;
    std::vector<std::string> args = GetParam().arguments;
    // Works on a copy of the case's arguments. Only an argument that is exactly the placeholder is
    // replaced, since the folder is not known until the test runs.
    for (std::string& a : args) {
        if (a == "FILE")
            a = dir.File("map.RBM");
        if (a == "DIR")
            a = dir.Path().string();
    }
    const GenerateRun run = Generate(args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
}

// Status 2 goes with arguments or an output path that are refused, status 1 with valid settings
// for which no level is made. The cases that have to search fix both seed and --attempts, so they
// end after a bounded, repeatable effort.
const StatusCase kStatusCases[] = {
    {"no arguments", {}, 2, "--size is missing"},
    {"size 5", {"--size", "5", "--mode", "1", "--lasers", "1", "--sectors", "none", "--grade", "easy", "-o", "FILE"}, 2,
     "4, 6 or 8"},
    {"mode 4", {"--size", "4", "--mode", "4", "--lasers", "1", "--sectors", "none", "--grade", "easy", "-o", "FILE"}, 2,
     "game mode"},
    {"unknown grade", {"--size", "4", "--mode", "2", "--lasers", "1", "--sectors", "none", "--grade", "łatwy", "-o", "FILE"},
     2, "easy, medium, hard or expert"},
    {"unknown option", {"--colour", "red"}, 2, "unknown option"},
    {"no file", {"--size", "4", "--mode", "2", "--lasers", "1", "--sectors", "none", "--grade", "easy"}, 2, "-o is missing"},
    {"a folder", {"--size", "4", "--mode", "2", "--lasers", "1", "--sectors", "none", "--grade", "easy", "--seed", "1", "-o", "DIR"},
     2, "not a map file"},
    {"cannot be met", {"--size", "4", "--mode", "2", "--lasers", "1", "--sectors", "none", "--grade", "expert", "--seed", "1",
                       "--attempts", "200", "-o", "FILE"},
     1, "200 attempts"},
    {"no level can meet", {"--size", "4", "--mode", "1", "--lasers", "1", "--sectors", "none", "--grade", "expert",
                           "--seed", "1", "-o", "FILE"},
     1, "without a sector rule a beam always has a way round. Choose a sector rule."},
    {"few lasers with only their exits", {"--size", "6", "--mode", "1", "--lasers", "4", "--sectors", "none", "--grade",
                                          "easy", "--seed", "1", "-o", "FILE"},
     1, "4 lasers never pin each other on a board of 6 fields a side (every such level was tried). Choose a sector "
        "rule."},
    // Without a sector rule the exits and counts make levels unique mostly where a player works them
    // out at once: the designer is told which setting to change.
    {"6x6 mode 2 two lasers hard, no sector rule",
     {"--size", "6", "--mode", "2", "--lasers", "2", "--sectors", "none", "--grade", "hard", "--seed", "1", "--attempts",
      "300", "-o", "FILE"},
     1, "without a sector rule, what mode 2 tells a player pins the beams mostly where they are worked out at once; "
        "choose a sector rule"},
    {"6x6 mode 5 two lasers hard, no sector rule",
     {"--size", "6", "--mode", "5", "--lasers", "2", "--sectors", "none", "--grade", "hard", "--seed", "1", "--attempts",
      "300", "-o", "FILE"},
     1, "what mode 5 tells a player"},
    {"4x4 mode 5 one laser medium, no sector rule",
     {"--size", "4", "--mode", "5", "--lasers", "1", "--objects", "6", "--sectors", "none", "--grade", "medium",
      "--seed", "1", "--attempts", "300", "-o", "FILE"},
     1, "came out easier: without a sector rule, what mode 5 tells a player"},
    {"8x8 mode 2 four lasers hard, no sector rule",
     {"--size", "8", "--mode", "2", "--lasers", "4", "--sectors", "none", "--grade", "hard", "--seed", "1", "--attempts",
      "300", "-o", "FILE"},
     1, "choose a sector rule, allow more time or ask for an easier grade"},
    {"8x8 mode 5 four lasers hard, no sector rule",
     {"--size", "8", "--mode", "5", "--lasers", "4", "--sectors", "none", "--grade", "hard", "--seed", "1", "--attempts",
      "300", "-o", "FILE"},
     1, "what mode 5 tells a player"},
    {"time", {"--size", "4", "--mode", "2", "--lasers", "1", "--sectors", "none", "--grade", "easy", "--time", "x",
              "-o", "FILE"},
     2, "seconds"},
    {"curve and grade", {"--size", "4", "--mode", "2", "--lasers", "1", "--sectors", "none", "--grade", "easy", "--curve",
                         "easy:2", "-o", "FILE"},
     2, "leave out --grade"},
    {"bad curve", {"--size", "4", "--mode", "2", "--lasers", "1", "--sectors", "none", "--curve", "easy:2,simple:1",
                   "-o", "FILE"},
     2, "a curve such as"},
};

// GoogleTest allows only letters, digits and underscores in these names, so every other character
// becomes an underscore: "size 5" turns into "size_5". Two case names must still differ after
// that.
INSTANTIATE_TEST_SUITE_P(Cases, GenerateStatus, testing::ValuesIn(kStatusCases), [](const auto& info) {
    std::string name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(GenerateCommand, ACurveMakesASeriesFromEasyToHard)
{
    TempDir dir;
    const std::string file = dir.File("game.RBM");
    // The curve names medium before easy on purpose: the file must still come out with the 2 easy
    // levels first and the 3 medium ones after them.
    const GenerateRun run = Generate({"--size", "6", "--mode", "9", "--lasers", "2", "--sectors", "none", "--objects",
                                      "5", "--curve", "medium:3,easy:2", "--seed", "7", "-o", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const rb::MapReadResult read = rb::ReadMapFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.records.size(), 5u);
    const rb::Grade expected[] = {rb::Grade::Easy, rb::Grade::Easy, rb::Grade::Medium, rb::Grade::Medium,
                                  rb::Grade::Medium};
    uint64_t score = 0;
    for (size_t i = 0; i < 5; ++i) {
        rb::Level level;
        level.record = read.records[i];
        const rb::Assessment assessed = rb::Assess(level);
        // The grade is read only once the level is known to be graded.
        ASSERT_TRUE(assessed.graded) << i;
        EXPECT_EQ(assessed.grade.grade, expected[i]) << i;
        // Within a grade the scores rise.
        if (i > 0 && expected[i] == expected[i - 1]) {
            // Equal scores pass. With the grades above, the comparison runs for i = 1, 3 and 4; at
            // i = 2 the grade changes and the score may start anywhere.
            EXPECT_GE(assessed.grade.score, score) << i;
        }
        // Updated even when the grade changes, so that the second medium level is compared with
        // the first.
        score = assessed.grade.score;
    }
    EXPECT_NE(run.out.find("level 5: seed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("medium"), std::string::npos) << run.out;
}

// One laser on 4 x 4 has few expert levels, and seed 17 draws the same one for all three places
// of this series; the series still holds three different levels.
TEST(GenerateCommand, ASeriesHoldsNoLevelTwice)
{
    TempDir dir;
    const std::string file = dir.File("game.RBM");
    const GenerateRun run = Generate({"--size", "4", "--mode", "2", "--lasers", "1", "--sectors", "none", "--curve",
                                      "expert:3", "--seed", "17", "-j", "2", "-o", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const rb::MapReadResult read = rb::ReadMapFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    // The count must hold before the three records are indexed below.
    ASSERT_EQ(read.records.size(), 3u);
    // All three pairs are compared, since a repeat need not stand next to its twin.
    EXPECT_FALSE(read.records[0] == read.records[1]);
    EXPECT_FALSE(read.records[0] == read.records[2]);
    EXPECT_FALSE(read.records[1] == read.records[2]);
}

// One laser with only its count has no medium level on 6 x 6: the series is refused at its first
// medium level before the easy ones are made, and the map file is not touched.
TEST(GenerateCommand, ASeriesRefusedAtALaterGradeWritesNothing)
{
    TempDir dir;
    const std::string file = dir.File("game.RBM");
    const GenerateRun run = Generate({"--size", "6", "--mode", "2", "--lasers", "1", "--sectors", "none", "--curve",
                                      "easy:2,medium:2", "--seed", "3", "-o", file});
    EXPECT_EQ(run.status, 1);
    // The curve asks for 2 easy and 2 medium levels, so the first medium one is level 3 of 4.
    EXPECT_NE(run.err.find("level 3 of 4: With one laser and only its count"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("(0 written)"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // The file did not exist before the run, so a refused series must not even create an empty
    // one.
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The arguments are all valid here, so the refusal can only come from what the output file already
// holds.
TEST(GenerateCommand, LeavesAFileThatIsNotAMapFileAlone)
{
    TempDir dir;
    const std::string file = dir.File("notes.txt");
    std::ofstream(file, std::ios::binary) << "my notes\n";
    std::vector<std::string> args = Settings(file);
    const GenerateRun run = Generate(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("is not a map file"), std::string::npos) << run.err;
    // Compares the whole content, so text appended to the notes would fail as well as text
    // replaced.
    EXPECT_EQ(Slurp(file), "my notes\n");
}

}  // namespace
