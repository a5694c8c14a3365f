// raybench2-check through its command line: exit statuses, the JSON report, the sector rule,
// and files that are broken or cannot be read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../file_size_limit.h"
#include "../tempdir.h"
#include "program_run.h"
#include "json_value.h"
#include "levelsettings.h"
#include "mapfile.h"
#include "maprecord.h"

// GCC names AddressSanitizer with __SANITIZE_ADDRESS__; clang (the fuzz build) only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define RB_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RB_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef RB_UNDER_ADDRESS_SANITIZER
#define RB_UNDER_ADDRESS_SANITIZER 0
#endif

namespace {

using rb::TMapRecord;

using CheckRun = ProgramRun;

CheckRun Check(const std::vector<std::string>& arguments)
{
    return RunProgram(RB_CHECKER, arguments);
}

std::string WriteLevels(const TempDir& dir, const std::string& name, const std::vector<TMapRecord>& levels)
{
    std::string bytes;
    for (const TMapRecord& r : levels)
        bytes += rb::FormatMapRecord(r);
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

rb::TLaserRecord Laser(int x, int y, int direction, int exitX, int exitY)
{
    return {true, x, y, exitX, exitY, direction};
}

// Mode 2 on a 4 x 4 board: the green laser fires right along row 1 from the left and must leave
// at the top of column 2 after `bounces` reflections. One reflection: only '/' at (2, 1) does it;
// none: nothing does; three: several ways.
TMapRecord TopExit(int bounces)
{
    TMapRecord r;
    r.Size = 2;
    r.Mode = 2;
    r.Lasers[rb::Green] = Laser(-1, 1, 1, 2, -1);
    r.Bounces[rb::Green] = bounces;
    return r;
}

TMapRecord Unique() { return TopExit(1); }
TMapRecord Unsolvable() { return TopExit(0); }
TMapRecord Several() { return TopExit(3); }
TMapRecord NoLaser()
{
    TMapRecord r = Unique();
    r.Lasers[rb::Green].Present = false;
    return r;
}

// Mode 3: every outcome a beam can have with the start objects alone.
TMapRecord EveryOutcome()
{
    TMapRecord r;
    r.Size = 2;
    r.Mode = 3;
    r.Lasers[rb::Green] = Laser(-1, 1, 1, 2, -1);   // '/' at (2, 1) turns it up: leaves at (2, -1)
    r.Lasers[rb::Red] = Laser(1, 4, 4, 1, -1);      // up column 1 into the block at (1, 0)
    r.Lasers[rb::Yellow] = Laser(-1, 3, 3, 4, 3);   // fires away from the board
    r.Lasers[rb::Blue] = Laser(4, 2, 0, -1, 2);     // no direction
    r.ObjectCount = 2;
    r.Objects[0] = {2, 1, 1};
    r.Objects[1] = {1, 0, 3};
    return r;
}

// Mode 3: a laser on the board whose beam comes back round four start mirrors.
TMapRecord Loop()
{
    TMapRecord r;
    r.Size = 2;
    r.Mode = 3;
    r.Lasers[rb::Yellow] = Laser(1, 1, 1, 4, 1);
    r.ObjectCount = 4;
    r.Objects[0] = {2, 1, 2};
    r.Objects[1] = {2, 2, 1};
    r.Objects[2] = {0, 2, 2};
    r.Objects[3] = {0, 1, 1};
    return r;
}

std::vector<std::string> Codes(const JsonValue& level)
{
    std::vector<std::string> codes;
    for (const JsonValue& c : level["checks"].items)
        codes.push_back(c["code"].text);
    return codes;
}

bool Contains(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

JsonValue ParsedOutput(const CheckRun& run)
{
    const std::optional<JsonValue> parsed = JsonParser::Parse(run.out);
    EXPECT_TRUE(parsed) << "not JSON:\n" << run.out;
    return parsed.value_or(JsonValue{});
}

// ---------------------------------------------------------------------------------------------

struct StatusCase {
    const char* name;
    std::vector<TMapRecord> levels;
    int status;
};

class ExitStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatus, TellsWhetherEveryLevelIsReady)
{
    TempDir dir;
    const std::string path = WriteLevels(dir, "map.RBM", GetParam().levels);
    for (bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "plain");
        const CheckRun run = json ? Check({"--json", path}) : Check({path});
        EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
        EXPECT_FALSE(run.out.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ExitStatus,
    testing::Values(StatusCase{"unique", {Unique()}, 0}, StatusCase{"two_unique", {Unique(), Unique()}, 0},
                    StatusCase{"unsolvable", {Unsolvable()}, 1}, StatusCase{"several", {Several()}, 1},
                    StatusCase{"error_check_although_unique", {NoLaser()}, 1},
                    StatusCase{"one_bad_level_among_good", {Unique(), Several(), Unique()}, 1},
                    StatusCase{"empty_file", {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A report that could not be written whole (a full disk) is no report: the checker says so and
// fails, whatever the levels.
TEST(ExitStatus, ReportCutShortFails)
{
    TempDir dir;
    const std::string path = WriteLevels(dir, "map.RBM", std::vector<TMapRecord>(50, Unique()));
    for (bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "plain");
        CheckRun run;
        {
            const FileSizeLimit limit(300);  // the child's output files inherit it
            run = json ? Check({"--json", path}) : Check({path});
        }
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("cannot write the report"), std::string::npos) << run.err;
        EXPECT_LE(run.out.size(), 300u);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(CheckerJson, ReportsChecksBeamsAndVerdictOfEveryLevel)
{
    TempDir dir;
    const std::string path = WriteLevels(dir, "levels.RBM", {Unique(), EveryOutcome(), Several(), NoLaser(), Loop()});
    const CheckRun run = Check({"--json", path});
    EXPECT_EQ(run.status, 1);
    const JsonValue all = ParsedOutput(run);
    ASSERT_EQ(all.kind, JsonValue::Kind::Array);
    ASSERT_EQ(all.items.size(), 5u);
    for (size_t i = 0; i < all.items.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const JsonValue& level = all[i];
        EXPECT_EQ(level["file"].text, path);
        EXPECT_EQ(level["level"].number, static_cast<double>(i + 1));
        for (const char* key : {"checks", "beams", "solutions"})
            EXPECT_EQ(level[key].kind, JsonValue::Kind::Array) << key;
        for (const JsonValue& c : level["checks"].items) {
            EXPECT_TRUE(c["severity"].text == "error" || c["severity"].text == "warning") << c["severity"].text;
            EXPECT_FALSE(c["code"].text.empty());
            EXPECT_FALSE(c["message"].text.empty());
        }
    }

    // Unique: the one mirror, and the beam as it goes with no mirror placed.
    EXPECT_EQ(all[0]["verdict"].text, "unique");
    ASSERT_EQ(all[0]["solutions"].items.size(), 1u);
    ASSERT_EQ(all[0]["solutions"][0].items.size(), 1u);
    const JsonValue& mirror = all[0]["solutions"][0][0];
    EXPECT_EQ(mirror["x"].number, 2);
    EXPECT_EQ(mirror["y"].number, 1);
    EXPECT_EQ(mirror["mirror"].text, "/");
    ASSERT_EQ(all[0]["beams"].items.size(), 1u);
    const JsonValue& straight = all[0]["beams"][0];
    EXPECT_EQ(straight["laser"].text, "green");
    EXPECT_EQ(straight["outcome"].text, "leaves");
    ASSERT_EQ(straight["at"].items.size(), 2u);
    EXPECT_EQ(straight["at"][0].number, 4);
    EXPECT_EQ(straight["at"][1].number, 1);
    EXPECT_EQ(straight["reflections"].number, 0);
    EXPECT_FALSE(straight["satisfied"].boolean);
    EXPECT_EQ(straight["satisfied"].kind, JsonValue::Kind::Bool);

    // Every outcome, in colour order, with "at" only where the beam ends on a field.
    struct Expected {
        const char* laser;
        const char* outcome;
        bool hasAt;
        int x, y, reflections;
        bool satisfied;
    };
    const Expected beams[] = {{"green", "leaves", true, 2, -1, 1, true},
                              {"red", "blocked", true, 1, 0, 0, false},
                              {"yellow", "misses", false, 0, 0, 0, false},
                              {"blue", "none", false, 0, 0, 0, false}};
    ASSERT_EQ(all[1]["beams"].items.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(beams[k].laser);
        const JsonValue& b = all[1]["beams"][k];
        EXPECT_EQ(b["laser"].text, beams[k].laser);
        EXPECT_EQ(b["outcome"].text, beams[k].outcome);
        if (beams[k].hasAt) {
            ASSERT_EQ(b["at"].items.size(), 2u);
            EXPECT_EQ(b["at"][0].number, beams[k].x);
            EXPECT_EQ(b["at"][1].number, beams[k].y);
            EXPECT_EQ(b["reflections"].number, beams[k].reflections);
        } else {
            EXPECT_TRUE(b.Has("at"));
            EXPECT_EQ(b["at"].kind, JsonValue::Kind::Null);
        }
        EXPECT_EQ(b["satisfied"].boolean, beams[k].satisfied);
    }
    EXPECT_TRUE(Contains(Codes(all[1]), "beam-misses"));
    EXPECT_TRUE(Contains(Codes(all[1]), "bad-direction"));

    // Several: two different solutions, each of three mirrors.
    EXPECT_EQ(all[2]["verdict"].text, "several");
    ASSERT_EQ(all[2]["solutions"].items.size(), 2u);
    std::vector<std::string> shown;
    for (const JsonValue& s : all[2]["solutions"].items) {
        EXPECT_EQ(s.items.size(), 3u);
        std::string text;
        for (const JsonValue& m : s.items)
            text += std::to_string(int(m["x"].number)) + "," + std::to_string(int(m["y"].number)) + m["mirror"].text;
        shown.push_back(text);
    }
    EXPECT_NE(shown[0], shown[1]);

    EXPECT_TRUE(Contains(Codes(all[3]), "no-laser"));
    EXPECT_EQ(all[3]["beams"].items.size(), 0u);

    ASSERT_EQ(all[4]["beams"].items.size(), 1u);
    EXPECT_EQ(all[4]["beams"][0]["laser"].text, "yellow");
    EXPECT_EQ(all[4]["beams"][0]["outcome"].text, "loops");
    EXPECT_EQ(all[4]["beams"][0]["at"].kind, JsonValue::Kind::Null);
}

TEST(CheckerJson, FileNamesSurviveEscaping)
{
    const std::vector<std::string> names = {"plain.RBM", "quote\"d.RBM", "back\\slash.RBM", "tab\tand\nnewline.RBM",
                                            "bell\x07.RBM", "zaż\xC3\xB3\xC5\x82\xC4\x87.RBM",
                                            "target\xF0\x9F\x8E\xAF.RBM"};
    TempDir dir;
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(WriteLevels(dir, name, {Unique()}));
    const CheckRun run = Check([&] {
        std::vector<std::string> args = {"--json"};
        args.insert(args.end(), paths.begin(), paths.end());
        return args;
    }());
    EXPECT_EQ(run.status, 0) << run.err;
    const JsonValue all = ParsedOutput(run);
    ASSERT_EQ(all.items.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(all[i]["file"].text, paths[i]);
}

TEST(CheckerText, OneBlockPerLevelHeadedByFileAndLevel)
{
    TempDir dir;
    const std::string path = WriteLevels(dir, "two.RBM", {Unique(), Unsolvable()});
    const CheckRun run = Check({path});
    EXPECT_EQ(run.status, 1);
    const size_t first = run.out.find(path + ", level 1");
    const size_t second = run.out.find(path + ", level 2");
    ASSERT_NE(first, std::string::npos) << run.out;
    ASSERT_NE(second, std::string::npos) << run.out;
    EXPECT_LT(first, second);
    EXPECT_EQ(run.out.find("level 3"), std::string::npos);
    EXPECT_NE(run.out.find("exactly one solution"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("unsolvable", second), std::string::npos) << run.out;
}

// ---------------------------------------------------------------------------------------------

// Under the sector rules a level's verdict changes. Sector 1 holds the field the only solution
// needs; sector 2 is elsewhere.
TMapRecord Painted(int bounces, int x, int y)
{
    TMapRecord r = TopExit(bounces);
    r.Sectors[2][1] = 1;
    r.Sectors[x][y] = 2;
    return r;
}

TMapRecord AllOneSector(int bounces)
{
    TMapRecord r = TopExit(bounces);
    for (auto& column : r.Sectors)
        for (int32_t& s : column)
            s = 1;
    return r;
}

struct SectorCase {
    const char* name;
    TMapRecord level;
    std::vector<std::string> options;
    const char* verdict;
    size_t mirrors;  // in the first solution
};

class SectorRules : public testing::TestWithParam<SectorCase> {};

TEST_P(SectorRules, DecideTheVerdict)
{
    TempDir dir;
    const std::string path = WriteLevels(dir, "map.RBM", {GetParam().level});
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.push_back(path);
    const CheckRun run = Check(args);
    const JsonValue all = ParsedOutput(run);
    ASSERT_EQ(all.items.size(), 1u) << run.out << run.err;
    EXPECT_EQ(all[0]["verdict"].text, GetParam().verdict);
    EXPECT_EQ(run.status, std::string(GetParam().verdict) == "unique" && !Contains(Codes(all[0]), "no-laser") ? 0 : 1);
    if (GetParam().mirrors > 0) {
        ASSERT_FALSE(all[0]["solutions"].items.empty());
        EXPECT_EQ(all[0]["solutions"][0].items.size(), GetParam().mirrors);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, SectorRules,
    testing::Values(
        SectorCase{"default_is_none", Painted(1, 0, 3), {}, "unique", 1},
        SectorCase{"none", Painted(1, 0, 3), {"--sectors", "none"}, "unique", 1},
        SectorCase{"at_most_one", Painted(1, 0, 3), {"--sectors", "at-most-one"}, "unique", 1},
        // Sector 2 lies off the beam: one idle mirror fills it.
        SectorCase{"exactly_one_adds_idle_mirror", Painted(1, 0, 3), {"--sectors=exactly-one"}, "unique", 2},
        // Sector 2 lies on the beam: any mirror there turns it away.
        SectorCase{"exactly_one_on_the_beam", Painted(1, 1, 1), {"--sectors", "exactly-one"}, "unsolvable", 0},
        SectorCase{"three_mirrors_none", AllOneSector(3), {"--sectors", "none"}, "several", 3},
        SectorCase{"three_mirrors_at_most_one", AllOneSector(3), {"--sectors", "at-most-one"}, "unsolvable", 0},
        SectorCase{"last_option_wins", AllOneSector(3), {"--sectors", "at-most-one", "--sectors", "none"}, "several",
                   3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

// Each level is played by the rule its settings file beside the map file keeps, unless --sectors
// says otherwise; a settings file that cannot be used is named and the levels play by none.
struct SettingsCase {
    const char* name;
    const char* settings;  // "rule" (the level's own rule written by the pack's format), or the file's bytes
    std::vector<std::string> options;
    const char* verdict;
    const char* warning;  // in what the checker says on standard error; "" for nothing
};

class SettingsBeside : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsBeside, GiveEachLevelItsRule)
{
    TempDir dir;
    const TMapRecord level = AllOneSector(3);
    const std::string path = WriteLevels(dir, "map.RBM", {level});
    std::string settings = GetParam().settings;
    if (settings == "rule") {
        const QByteArray bytes = QByteArray::fromStdString(rb::FormatMapRecord(level));
        settings = levelsettings::Format({bytes}, {LevelSettings{rb::SectorRule::AtMostOne, {}, {}}}).toStdString();
    } else if (settings == "another level's rule") {
        const QByteArray bytes = QByteArray::fromStdString(rb::FormatMapRecord(TopExit(3)));
        settings = levelsettings::Format({bytes}, {LevelSettings{rb::SectorRule::AtMostOne, {}, {}}}).toStdString();
    }
    std::ofstream(path + ".levels.json", std::ios::binary) << settings;
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.push_back(path);
    const CheckRun run = Check(args);
    const JsonValue all = ParsedOutput(run);
    ASSERT_EQ(all.items.size(), 1u) << run.out << run.err;
    EXPECT_EQ(all[0]["verdict"].text, GetParam().verdict);
    if (*GetParam().warning)
        EXPECT_NE(run.err.find(GetParam().warning), std::string::npos) << run.err;
    else
        EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsBeside,
    testing::Values(SettingsCase{"levels_own_rule", "rule", {}, "unsolvable", ""},
                    SettingsCase{"option_overrides_it", "rule", {"--sectors", "none"}, "several", ""},
                    SettingsCase{"entry_of_a_changed_level", "another level's rule", {}, "several", ""},
                    SettingsCase{"not_json", "{\"format\": ", {}, "several", "map.RBM.levels.json is not JSON"},
                    SettingsCase{"foreign", "{\"levels\": 3}", {}, "several",
                                 "map.RBM.levels.json is not a level settings file"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

TEST(CheckerFiles, BrokenFileNamesFileAndLineAndOthersAreStillChecked)
{
    TempDir dir;
    const std::string before = WriteLevels(dir, "before.RBM", {Unique()});
    const std::string after = WriteLevels(dir, "after.RBM", {Unique(), Unique()});
    // A good level, then one with a word where its mode should be: size, blank, 16 sectors,
    // blank, the green laser's 6 lines and 3 absent lasers, blank, then the mode on line 30.
    const std::string good = rb::FormatMapRecord(Unique());
    std::vector<std::string> lines;
    for (size_t from = 0, end; (end = good.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(good.substr(from, end - from));
    ASSERT_EQ(lines.at(29), "2");
    std::string bytes = good;
    for (size_t i = 0; i < lines.size(); ++i)
        bytes += (i == 29 ? "mode" : lines[i]) + "\r\n";
    const std::string where = "line " + std::to_string(lines.size() + 30);
    const std::string broken = dir.File("broken.RBM");
    std::ofstream(broken, std::ios::binary) << bytes;

    for (bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "plain");
        std::vector<std::string> args = {before, broken, after};
        if (json)
            args.insert(args.begin(), "--json");
        const CheckRun run = Check(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(broken), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(where), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(before), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(after), std::string::npos) << run.err;
        if (json) {
            const JsonValue all = ParsedOutput(run);
            ASSERT_EQ(all.items.size(), 4u);  // the broken file's first level is read whole
            const std::string files[] = {before, broken, after, after};
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(all[i]["file"].text, files[i]);
            EXPECT_EQ(all[3]["level"].number, 2);
        } else {
            EXPECT_NE(run.out.find(before + ", level 1"), std::string::npos);
            EXPECT_NE(run.out.find(after + ", level 2"), std::string::npos);
        }
    }
}

TEST(CheckerFiles, FileThatCannotBeReadIsNamedAndOthersAreStillChecked)
{
    TempDir dir;
    const std::string good = WriteLevels(dir, "good.RBM", {Unsolvable()});
    const std::string missing = dir.File("missing.RBM");
    const std::string folder = dir.Path().string();
    const CheckRun run = Check({"--json", missing, good, folder});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(folder + ":"), std::string::npos) << run.err;
    const JsonValue all = ParsedOutput(run);
    ASSERT_EQ(all.items.size(), 1u);
    EXPECT_EQ(all[0]["file"].text, good);
    EXPECT_EQ(all[0]["verdict"].text, "unsolvable");
}

// --help alone, or with good options and files, prints the usage and checks nothing.
class HelpCommandLine : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(HelpCommandLine, PrintsUsageAndSucceeds)
{
    const CheckRun run = Check(GetParam());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: raybench2-check", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Options, HelpCommandLine,
                         testing::Values(std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
                                         std::vector<std::string>{"--json", "--help", "--sectors", "none"},
                                         std::vector<std::string>{"missing.RBM", "--help"}));

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

class BadCommandLine : public testing::TestWithParam<UsageCase> {};

TEST_P(BadCommandLine, PrintsUsageAndChecksNothing)
{
    TempDir dir;
    const std::string path = WriteLevels(dir, "map.RBM", {Unique()});
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a == "FILE")
            a = path;
    const CheckRun run = Check(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: raybench2-check"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Options, BadCommandLine,
                         testing::Values(UsageCase{"no_file", {}}, UsageCase{"only_options", {"--json"}},
                                         UsageCase{"unknown_option", {"--verbose", "FILE"}},
                                         UsageCase{"unknown_option_after_help", {"--help", "--bogus"}},
                                         UsageCase{"unknown_option_before_help", {"--bogus", "--help"}},
                                         UsageCase{"unknown_option_after_help_and_file", {"FILE", "-h", "--bogus"}},
                                         UsageCase{"unknown_rule_after_help", {"--help", "--sectors=two"}},
                                         UsageCase{"missing_rule_after_help", {"--help", "--sectors"}},
                                         UsageCase{"sectors_without_rule", {"FILE", "--sectors"}},
                                         UsageCase{"unknown_rule", {"--sectors", "two", "FILE"}},
                                         UsageCase{"unknown_rule_inline", {"--sectors=", "FILE"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Reading level by level: what the checker writes is byte for byte what it wrote when it read
// every file whole first (the golden files), and its memory does not grow with the file.

std::string GoldenPath(const std::string& name)
{
    return std::string(RB_CHECKER_GOLDEN) + "/" + name;
}

// The run's output with the scratch folder's path written as DIR, so it compares across runs.
std::string WithoutFolder(std::string text, const std::string& folder)
{
    for (size_t at = 0; (at = text.find(folder, at)) != std::string::npos;)
        text.replace(at, folder.size(), "DIR");
    return text;
}

struct GoldenCase {
    const char* name;
    std::vector<std::string> options;
};

class CheckerGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(CheckerGolden, OutputIsAsBefore)
{
    TempDir dir;
    // Every verdict and outcome, a file broken after its first level, one that cannot be read,
    // an empty one, and a good one after them.
    std::vector<std::string> args = GetParam().options;
    args.push_back(WriteLevels(dir, "all.RBM", {Unique(), EveryOutcome(), Several(), NoLaser(), Loop(), Unsolvable()}));
    const std::string broken = dir.File("broken.RBM");
    std::ofstream(broken, std::ios::binary) << rb::FormatMapRecord(Unique()) + "2\r\n\r\nx\r\n";
    args.push_back(broken);
    args.push_back(dir.File("missing.RBM"));
    args.push_back(WriteLevels(dir, "empty.RBM", {}));
    args.push_back(WriteLevels(dir, "last.RBM", {Several(), Unique()}));
    const CheckRun run = Check(args);
    EXPECT_EQ(run.status, 2);
    const std::string folder = dir.Path().string();
    const std::string out = WithoutFolder(run.out, folder);
    const std::string err = WithoutFolder(run.err, folder);
    const std::string name = GetParam().name;
    if (std::getenv("RB_UPDATE_GOLDEN")) {
        std::ofstream(GoldenPath(name + ".out"), std::ios::binary) << out;
        std::ofstream(GoldenPath(name + ".err"), std::ios::binary) << err;
    }
    EXPECT_EQ(out, Slurp(GoldenPath(name + ".out")));
    EXPECT_EQ(err, Slurp(GoldenPath(name + ".err")));
    EXPECT_FALSE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(Outputs, CheckerGolden,
                         testing::Values(GoldenCase{"plain", {}}, GoldenCase{"json", {"--json"}},
                                         GoldenCase{"json_exactly_one", {"--json", "--sectors=exactly-one"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckerStreaming, MemoryDoesNotGrowWithTheFile)
{
    TempDir dir;
    const std::string few = WriteLevels(dir, "few.RBM", std::vector<TMapRecord>(100, Unique()));
    const std::string many = WriteLevels(dir, "many.RBM", std::vector<TMapRecord>(20000, Unique()));
    for (bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "plain");
        const CheckRun small = json ? Check({"--json", few}) : Check({few});
        const CheckRun large = json ? Check({"--json", many}) : Check({many});
        EXPECT_EQ(large.status, 0) << large.err;
        EXPECT_NE(large.out.find(json ? "\"level\": 20000" : "many.RBM, level 20000"), std::string::npos);
#if !RB_UNDER_ADDRESS_SANITIZER  // AddressSanitizer holds freed memory back for a while: memory grows anyway
        // Kept whole, the 20,000 records alone would take 12 MiB and their reports many times that.
        EXPECT_LT(large.peakKiB, small.peakKiB + 4096) << "few levels: " << small.peakKiB << " KiB";
#endif
    }
}

// Levels are checked many at a time on every processor: each report still belongs to its level
// and they come in file order, across files and however many levels a file holds.
TEST(CheckerStreaming, ReportsComeInFileOrder)
{
    TempDir dir;
    const TMapRecord kinds[] = {Unique(), Unsolvable(), Several()};
    const char* verdicts[] = {"unique", "unsolvable", "several"};
    std::vector<TMapRecord> levels;
    for (int i = 0; i < 2500; ++i)
        levels.push_back(kinds[(i * 7 / 3) % 3]);
    const std::string first = WriteLevels(dir, "first.RBM", levels);
    const std::string second = WriteLevels(dir, "second.RBM", {Several(), Unique()});
    const CheckRun run = Check({"--json", first, second});
    const JsonValue all = ParsedOutput(run);
    ASSERT_EQ(all.items.size(), levels.size() + 2);
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i]["file"].text, first);
        EXPECT_EQ(all[i]["level"].number, static_cast<double>(i + 1));
        EXPECT_EQ(all[i]["verdict"].text, verdicts[(i * 7 / 3) % 3]);
    }
    EXPECT_EQ(all[levels.size()]["verdict"].text, "several");
    EXPECT_EQ(all[levels.size() + 1]["file"].text, second);
    EXPECT_EQ(all[levels.size() + 1]["level"].number, 2);
}

}  // namespace

namespace {

// A grade and its score come with exactly one solution, and only then.
TEST(CheckerGrade, GradedOnlyWithExactlyOneSolution)
{
    TempDir dir;
    const std::string path = WriteLevels(dir, "levels.RBM", {Unique(), Several()});
    const JsonValue all = ParsedOutput(Check({"--json", path}));
    ASSERT_EQ(all.items.size(), 2u);
    // One mirror that the beam's next field forces: the deductions alone solve it.
    EXPECT_EQ(all[0]["grade"].text, "easy");
    EXPECT_EQ(all[0]["score"].kind, JsonValue::Kind::Number);
    EXPECT_EQ(all[1]["grade"].kind, JsonValue::Kind::Null);
    EXPECT_EQ(all[1]["score"].kind, JsonValue::Kind::Null);
    const CheckRun text = Check({path});
    EXPECT_NE(text.out.find("grade: easy (score 0)\n"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("grade:"), text.out.rfind("grade:")) << "graded once only";
}

// The checks' words come from the wording library's English translation: the very sentences,
// in both outputs, and never the Polish source text.
TEST(CheckerWords, ChecksAreEnglishSentencesInBothOutputs)
{
    TempDir dir;
    const std::string path = WriteLevels(dir, "map.RBM", {EveryOutcome()});
    const std::string direction = "Blue laser: direction 0 is not 1 to 4.";
    const std::string misses = "Yellow laser at (-1, 3) fires past the board.";

    const CheckRun text = Check({path});
    EXPECT_NE(text.out.find("  error   " + direction + " [bad-direction]\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  error   " + misses + " [beam-misses]\n"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("laser na"), std::string::npos) << text.out;

    const JsonValue all = ParsedOutput(Check({"--json", path}));
    ASSERT_EQ(all.items.size(), 1u);
    std::vector<std::string> messages;
    for (const JsonValue& c : all[0]["checks"].items)
        messages.push_back(c["message"].text);
    EXPECT_TRUE(Contains(messages, direction)) << text.out;
    EXPECT_TRUE(Contains(messages, misses)) << text.out;
}

}  // namespace
