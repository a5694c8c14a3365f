#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "mapfile.h"
#include "mapreader.h"
#include "saved_fields.h"
#include "small_disk.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Splits on CR LF; fails the test on a bare LF or a missing final CR LF.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line has no CR LF";
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << "stray line break";
        start = end + 2;
    }
    return lines;
}

// The level of the file format's worked example: four 2x2 sectors, green laser, mode 2.
rb::TMapRecord WorkedExample()
{
    rb::TMapRecord r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.Sectors[c][row] = 1 + (c >= 2 ? 1 : 0) + (row >= 2 ? 2 : 0);
    r.Lasers[rb::Green] = {true, -1, 0, 4, 2, 1};
    r.Mode = 2;
    r.Bounces[rb::Green] = 3;
    return r;
}

std::string Golden(const std::string& name)
{
    return ReadBytes(fs::path(RB_TEST_DATA) / name);
}

TEST(MapFileFormat, WorkedExampleMatchesGoldenFile)
{
    EXPECT_EQ(rb::FormatMapRecord(WorkedExample()), Golden("worked_example.RBM"));
}

TEST(MapFileFormat, FreshRecordIsEmpty4x4BoardWithoutLasersInMode0)
{
    std::string expected = "2\r\n\r\n";
    for (int i = 0; i < 16; ++i)
        expected += "0\r\n";
    expected += "\r\n0\r\n0\r\n0\r\n0\r\n\r\n0\r\n\r\n";
    EXPECT_EQ(rb::FormatMapRecord(rb::TMapRecord{}), expected);
}

TEST(MapFileFormat, ExtremeValuesAreWrittenPlainWithSign)
{
    rb::TMapRecord r;
    r.Sectors[0][0] = INT32_MIN;
    r.Sectors[0][1] = INT32_MAX;
    r.Sectors[0][2] = -1;
    r.Mode = -1;
    const std::vector<std::string> lines = Lines(rb::FormatMapRecord(r));
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[2], "-2147483648");
    EXPECT_EQ(lines[3], "2147483647");
    EXPECT_EQ(lines[4], "-1");
    EXPECT_EQ(lines[24], "-1");
}

// What each mode number writes after the mode line, as the game expects it.
struct ModeRow {
    int32_t mode;
    bool bounces;
    bool startObjects;
    bool mirrorLimits;
};

const ModeRow kModes[] = {
    {-1, false, false, false}, {0, false, false, false}, {1, false, false, false},
    {2, true, false, false},   {3, false, true, false},  {4, false, false, false},
    {5, true, true, false},    {6, false, false, true},  {7, true, false, true},
    {8, false, true, true},    {9, true, true, true},    {10, false, false, false},
};

void PrintTo(const ModeRow& m, std::ostream* os) { *os << "mode " << m.mode; }

class ModePredicates : public testing::TestWithParam<ModeRow> {};

TEST_P(ModePredicates, TellWhichSectionsTheModeNeeds)
{
    rb::TMapRecord r;
    r.Mode = GetParam().mode;
    EXPECT_EQ(r.HasBounces(), GetParam().bounces);
    EXPECT_EQ(r.HasStartObjects(), GetParam().startObjects);
    EXPECT_EQ(r.HasMirrorLimits(), GetParam().mirrorLimits);
}

INSTANTIATE_TEST_SUITE_P(AllModes, ModePredicates, testing::ValuesIn(kModes));

// Size, mode, mask of present lasers (bit = colour), number of start objects.
using RecordShape = std::tuple<int, ModeRow, int, int>;

class MapFileSections : public testing::TestWithParam<RecordShape> {};

TEST_P(MapFileSections, ComeInFileOrderWithTheRightLineCount)
{
    const auto [size, mode, laserMask, objects] = GetParam();
    const int n = 2 * size;
    rb::TMapRecord r;
    r.Size = size;
    r.Mode = mode.mode;
    for (int c = 0; c < rb::kSectorsCapacity; ++c)
        for (int row = 0; row < rb::kSectorsCapacity; ++row)
            r.Sectors[c][row] = (c < n && row < n) ? c * 10 + row + 1 : 999;
    for (int i = 0; i < rb::kLaserCount; ++i)  // absent lasers hold numbers too; they must not show
        r.Lasers[i] = {(laserMask >> i & 1) != 0, -1 - i, 10 + i, 30 + i, 40 + i, 20 + i};
    for (int i = 0; i < rb::kLaserCount; ++i)
        r.Bounces[i] = 101 + i;
    r.MirrorsSlash = 201;
    r.MirrorsBackslash = 202;
    r.ObjectCount = objects;
    for (int k = 0; k < rb::kMaxStartObjects; ++k)
        r.Objects[k] = {300 + 3 * k, 301 + 3 * k, 302 + 3 * k};

    std::vector<std::string> expected = {std::to_string(size), ""};
    for (int c = 0; c < n; ++c)
        for (int row = 0; row < n; ++row)
            expected.push_back(std::to_string(c * 10 + row + 1));
    expected.push_back("");
    for (int i = 0; i < rb::kLaserCount; ++i) {
        if (!(laserMask >> i & 1)) {
            expected.push_back("0");
            continue;
        }
        for (int v : {1, -1 - i, 10 + i, 20 + i, 30 + i, 40 + i})  // flag, X, Y, direction, exit X, exit Y
            expected.push_back(std::to_string(v));
    }
    for (const char* line : {"", "MODE", ""})
        expected.push_back(line);
    expected[expected.size() - 2] = std::to_string(mode.mode);
    if (mode.bounces)
        for (const char* line : {"101", "102", "103", "104"})
            expected.push_back(line);
    if (mode.mirrorLimits)
        for (const char* line : {"201", "202"})
            expected.push_back(line);
    if (mode.startObjects) {
        expected.push_back(std::to_string(objects));
        for (int k = 0; k < 3 * objects; ++k)
            expected.push_back(std::to_string(300 + k));
    }

    const std::string bytes = rb::FormatMapRecord(r);
    const std::vector<std::string> lines = Lines(bytes);
    EXPECT_EQ(lines, expected);

    // Reading the bytes back gives the level again, twice when saved twice.
    const rb::MapReadResult read = rb::ParseMapFile(bytes + bytes);
    EXPECT_EQ(read.error, "");
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0], rb::SavedPart(r));
    EXPECT_EQ(read.records[1], rb::SavedPart(r));
    const int p = __builtin_popcount(static_cast<unsigned>(laserMask));
    const size_t formula = n * n + 10 + 5 * p + 4 * mode.bounces + 2 * mode.mirrorLimits +
                           mode.startObjects * (1 + 3 * objects);
    EXPECT_EQ(lines.size(), formula);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapFileSections,
                         testing::Combine(testing::Values(2, 3, 4), testing::ValuesIn(kModes),
                                          testing::Values(0b0000, 0b0101, 0b1111),
                                          testing::Values(0, 1, 10)));

class MapFileOnDisk : public testing::Test {
protected:
    TempDir dir;
    std::string map = dir.File("map.RBM");
    std::string backup = dir.File("map.RBM.bak");
};

TEST_F(MapFileOnDisk, EachSaveAppendsOneWholeRecordAndResetEmptiesTheFile)
{
    ASSERT_TRUE(rb::WriteMapFile(WorkedExample(), map).ok);
    EXPECT_EQ(ReadBytes(map), Golden("worked_example.RBM"));
    ASSERT_TRUE(rb::WriteMapFile(WorkedExample(), map).ok);
    EXPECT_EQ(ReadBytes(map), Golden("worked_example.RBM") + Golden("worked_example.RBM"));

    rb::ResetMapFile(map);
    EXPECT_TRUE(fs::exists(map));
    EXPECT_EQ(fs::file_size(map), 0u);
}

TEST_F(MapFileOnDisk, DefaultNameIsInTheWorkingDirectory)
{
    const fs::path previous = fs::current_path();
    fs::current_path(dir.Path());
    rb::ResetMapFile();
    const bool ok = rb::WriteMapFile(rb::TMapRecord{}).ok;
    fs::current_path(previous);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Lines(ReadBytes(map)).size(), 26u);
}

// What lies at a name, as one string: "<none>", "<dir>", "<pipe>", "<device>", a regular file's
// bytes, or "<link:TARGET>" followed by the bytes of a regular file that the link leads to.
std::string Describe(const fs::path& path)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::is_symlink(status))
        return "<link:" + fs::read_symlink(path).string() + ">" + (fs::is_regular_file(path, ec) ? ReadBytes(path) : "");
    switch (status.type()) {
    case fs::file_type::not_found: return "<none>";
    case fs::file_type::directory: return "<dir>";
    case fs::file_type::fifo: return "<pipe>";
    case fs::file_type::regular: return ReadBytes(path);
    default: return "<device>";
    }
}

// Lays out what Describe reads, and "<hard:OTHER>BYTES": BYTES in OTHER with path a second name of it.
// A link's bytes, when given, go to its target (relative to the folder of path).
void Lay(const fs::path& path, const std::string& what)
{
    const auto target = [&](const std::string& text, size_t start) {
        return text.substr(start, text.find('>') - start);
    };
    if (what == "<dir>") {
        fs::create_directory(path);
    } else if (what == "<pipe>") {
        mkfifo(path.c_str(), 0600);
    } else if (what.starts_with("<link:")) {
        const std::string to = target(what, 6);
        const std::string bytes = what.substr(what.find('>') + 1);
        if (!bytes.empty())
            WriteBytes(path.parent_path() / to, bytes);
        fs::create_symlink(to, path);
    } else if (what.starts_with("<hard:")) {
        const fs::path other = path.parent_path() / target(what, 6);
        WriteBytes(other, what.substr(what.find('>') + 1));
        fs::create_hard_link(other, path);
    } else {
        WriteBytes(path, what);
    }
}

// Start-up keeps the previous run's level as a backup before emptying the map file; then the
// window's first save appends, or replaces a file that could not be emptied.
struct BackupCase {
    const char* name;
    std::optional<std::string> mapBefore = std::nullopt;     // as Lay takes it
    std::optional<std::string> backupBefore = std::nullopt;  // "<full>": a link to /dev/full
    std::string mapAfter;                                    // as Describe gives it
    std::optional<std::string> backupAfter = std::nullopt;
    const char* reason = "";  // why the backup failed; empty when it did not
    bool usable = true;       // false: the map file is no regular file, left alone
    // What the first save then does: "saved" or why not, and what the map file's name shows
    // afterwards ("<level>" stands for the saved record's bytes; empty: as after start-up).
    const char* save = "saved";
    std::string mapAfterSave = "<level>";
    bool fullDisk = false;  // the folder is a small disk, filled up before start-up
    std::optional<std::string> other = std::nullopt;  // other.RBM afterwards, for links to it
};

void PrintTo(const BackupCase& c, std::ostream* os) { *os << c.name; }

class ResetBackup : public MapFileOnDisk, public testing::WithParamInterface<BackupCase> {};

std::string WithLevel(std::string text)
{
    const std::string level = rb::FormatMapRecord(WorkedExample());
    for (size_t at; (at = text.find("<level>")) != std::string::npos;)
        text.replace(at, 7, level);
    return text;
}

TEST_P(ResetBackup, KeepsTheLastSavedLevel)
{
    const BackupCase& c = GetParam();
    std::optional<SmallDisk> disk;
    if (c.fullDisk) {
        disk.emplace(dir.Path().string(), 256 * 1024);
        if (!disk->ok())
            GTEST_SKIP() << disk->why();
    }
    if (c.mapBefore)
        Lay(map, *c.mapBefore);
    if (c.backupBefore == "<full>")
        fs::create_symlink("/dev/full", backup);
    else if (c.backupBefore)
        Lay(backup, *c.backupBefore);
    if (disk) {
        ASSERT_TRUE(disk->Fill());
    }

    alarm(10);  // a reset that waits on the pipe ends the test instead of hanging it
    const rb::MapResetResult result = rb::ResetMapFile(map);
    alarm(0);

    EXPECT_EQ(result.backedUp, std::string(c.reason).empty());
    EXPECT_EQ(result.backupReason, c.reason);
    EXPECT_EQ(result.usable, c.usable);
    if (!result.backedUp) {
        EXPECT_EQ(rb::EnglishText(result.error), c.reason);
    }
    if (!result.usable) {  // the reason every save then gives
        EXPECT_EQ(rb::EnglishText(result.error), c.save);
    }
    if (c.backupAfter == "<full>")
        EXPECT_EQ(Describe(backup), "<link:/dev/full>");
    else
        EXPECT_EQ(Describe(backup), c.backupAfter.value_or("<none>"));
    EXPECT_EQ(Describe(map), c.mapAfter);
    // No copy cut short, no empty file made in passing, is left behind.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();

    // The window's first save.
    const rb::MapFileResult saved =
        result.emptied ? rb::WriteMapFile(WorkedExample(), map) : rb::ReplaceMapFile(WorkedExample(), map);
    EXPECT_EQ(saved.ok ? "saved" : saved.reason, c.save);
    EXPECT_EQ(saved.reason, rb::EnglishText(saved.error));
    EXPECT_EQ(Describe(map), c.mapAfterSave.empty() ? c.mapAfter : WithLevel(c.mapAfterSave));
    if (c.other) {
        EXPECT_EQ(Describe(dir.File("other.RBM")), WithLevel(*c.other));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResetBackup, testing::Values(
    BackupCase{"NoFiles", std::nullopt, std::nullopt, "", std::nullopt},
    BackupCase{"LevelIsBackedUp", "A\r\n", std::nullopt, "", "A\r\n"},
    BackupCase{"OlderBackupIsReplaced", "A\r\n", "B\r\n", "", "A\r\n"},
    BackupCase{"EmptyMapKeepsOlderBackup", "", "B\r\n", "", "B\r\n"},
    BackupCase{"FolderInTheWayKeepsTheLevel", "A\r\n", "<dir>", "A\r\n", "<dir>", "Is a directory"},
    BackupCase{"PipeInTheWayKeepsTheLevel", "A\r\n", "<pipe>", "A\r\n", "<pipe>", "not a regular file"},
    // A link at the backup's name is replaced by the backup, never written through.
    BackupCase{"BackupLinkToAFullDeviceIsReplaced", "A\r\n", "<full>", "", "A\r\n"},
    BackupCase{"BackupLinkToDevNullIsReplaced", "A\r\n", "<link:/dev/null>", "", "A\r\n"},
    BackupCase{"BackupLinkToDevZeroIsReplaced", "A\r\n", "<link:/dev/zero>", "", "A\r\n"},
    BackupCase{"BackupLinkToTheMapIsReplaced", "A\r\n", "<link:map.RBM>", "", "A\r\n"},
    BackupCase{.name = "BackupLinkToAFileElsewhereIsReplaced", .mapBefore = "A\r\n",
               .backupBefore = "<link:other.RBM>B\r\n", .mapAfter = "", .backupAfter = "A\r\n", .other = "B\r\n"},
    // A map file that is no regular file is never written, at start-up or by a save.
    BackupCase{.name = "MapLinkToDevZero", .mapBefore = "<link:/dev/zero>", .backupBefore = "B\r\n",
               .mapAfter = "<link:/dev/zero>", .backupAfter = "B\r\n", .usable = false,
               .save = "not a regular file", .mapAfterSave = ""},
    BackupCase{.name = "MapLinkToDevNull", .mapBefore = "<link:/dev/null>", .mapAfter = "<link:/dev/null>",
               .usable = false, .save = "not a regular file", .mapAfterSave = ""},
    BackupCase{.name = "MapIsAPipe", .mapBefore = "<pipe>", .backupBefore = "B\r\n", .mapAfter = "<pipe>",
               .backupAfter = "B\r\n", .usable = false, .save = "not a regular file", .mapAfterSave = ""},
    BackupCase{.name = "MapIsAFolder", .mapBefore = "<dir>", .mapAfter = "<dir>", .usable = false,
               .save = "Is a directory", .mapAfterSave = ""},
    // A map file reached through a link stays where the link leads: copied, then emptied there.
    BackupCase{.name = "MapLinkToAFileElsewhere", .mapBefore = "<link:other.RBM>A\r\n", .backupBefore = "B\r\n",
               .mapAfter = "<link:other.RBM>", .backupAfter = "A\r\n", .mapAfterSave = "<link:other.RBM><level>",
               .other = "<level>"},
    BackupCase{.name = "MapWithASecondName", .mapBefore = "<hard:other.RBM>A\r\n", .backupBefore = "B\r\n",
               .mapAfter = "", .backupAfter = "A\r\n", .other = "<level>"},
    // A map file that is, or leads to, its own backup: the backup's levels are the previous run's
    // to start-up and would be replaced at the next, so nothing is written through it, ever.
    BackupCase{.name = "MapLinkToTheBackup", .mapBefore = "<link:map.RBM.bak>A\r\n",
               .mapAfter = "<link:map.RBM.bak>A\r\n", .backupAfter = "A\r\n", .usable = false,
               .save = "a link to its own backup, which every start replaces", .mapAfterSave = ""},
    BackupCase{.name = "MapLinkToTheBackupByAnotherWay", .mapBefore = "<link:./map.RBM.bak>A\r\n",
               .mapAfter = "<link:./map.RBM.bak>A\r\n", .backupAfter = "A\r\n", .usable = false,
               .save = "a link to its own backup, which every start replaces", .mapAfterSave = ""},
    BackupCase{.name = "MapASecondNameOfTheBackup", .mapBefore = "<hard:map.RBM.bak>A\r\n", .mapAfter = "A\r\n",
               .backupAfter = "A\r\n", .usable = false,
               .save = "a link to its own backup, which every start replaces", .mapAfterSave = ""},
    BackupCase{.name = "MapLinkInALoop", .mapBefore = "<link:map.RBM>", .backupBefore = "B\r\n",
               .mapAfter = "<link:map.RBM>", .backupAfter = "B\r\n", .usable = false,
               .save = "Too many levels of symbolic links", .mapAfterSave = ""},
    // The designer's link stays a link when the first save must replace the file: the file it
    // leads to is replaced.
    BackupCase{.name = "MapLinkReplacedThroughWhenNotBackedUp", .mapBefore = "<link:other.RBM>A\r\n",
               .backupBefore = "<dir>", .mapAfter = "<link:other.RBM>A\r\n", .backupAfter = "<dir>",
               .reason = "Is a directory", .mapAfterSave = "<link:other.RBM><level>", .other = "<level>"},
    // On a full disk the level's name moves to the backup, which needs no space (and the older
    // backup's space is freed, so the save then fits); a copy needs space, and when it fails the
    // older backup stays whole and no part of the copy is left.
    BackupCase{.name = "FullDiskWithAnOlderBackup", .mapBefore = "A\r\n", .backupBefore = "B\r\n", .mapAfter = "",
               .backupAfter = "A\r\n", .fullDisk = true},
    BackupCase{.name = "FullDiskWithoutABackup", .mapBefore = "A\r\n", .mapAfter = "", .backupAfter = "A\r\n",
               .save = "No space left on device", .mapAfterSave = "", .fullDisk = true},
    BackupCase{.name = "FullDiskCopyKeepsTheOlderBackup", .mapBefore = "<link:other.RBM>A\r\n",
               .backupBefore = "B\r\n", .mapAfter = "<link:other.RBM>A\r\n", .backupAfter = "B\r\n",
               .reason = "No space left on device", .save = "No space left on device", .mapAfterSave = "",
               .fullDisk = true, .other = "A\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs fn in a child process (for privileges and limits that must not leak into the
// test process) and returns the text it produced.
std::string InChild(const std::function<std::string()>& fn)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string out = fn();
        if (write(fds[1], out.data(), out.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// As root, permissions mean nothing: the write runs as "nobody" instead.
bool DropRootPrivileges()
{
    return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
}

struct FailureCase {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    bool withoutPrivileges;
    long fileSizeLimit;  // 0: none; otherwise the process may not grow a file past it
    const char* reason;  // "saved" when the save succeeds
    bool replace = false;  // ReplaceMapFile, not WriteMapFile
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class MapFileSave : public MapFileOnDisk, public testing::WithParamInterface<FailureCase> {};

TEST_P(MapFileSave, WritesTheRecordOrSaysWhyAndLeavesTheFileAsItWas)
{
    const FailureCase& c = GetParam();
    c.prepare(dir);
    const bool regular = fs::is_regular_file(map);
    const std::string before = regular ? ReadBytes(map) : "";

    const std::string result = InChild([&] {
        if (c.withoutPrivileges && !DropRootPrivileges())
            return std::string("could not drop privileges");
        alarm(10);  // a save that waits forever ends the child, and the test fails instead of hanging
        if (c.fileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);  // let the write fail with EFBIG instead of a signal
            const rlimit limit{static_cast<rlim_t>(c.fileSizeLimit), static_cast<rlim_t>(c.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        const rb::MapFileResult r =
            c.replace ? rb::ReplaceMapFile(WorkedExample(), map) : rb::WriteMapFile(WorkedExample(), map);
        return r.ok ? std::string("saved") : r.reason;
    });

    EXPECT_EQ(result, c.reason);
    if (result == "saved") {
        EXPECT_EQ(ReadBytes(map), Golden("worked_example.RBM"));  // only replacing succeeds here
    } else if (regular) {
        EXPECT_EQ(ReadBytes(map), before);
    }
    // No temporary file is left behind either way.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
}

const std::string kEarlierLevel = "2\r\n\r\n7\r\n";

INSTANTIATE_TEST_SUITE_P(Cases, MapFileSave, testing::Values(
    FailureCase{"ReadOnlyFolder",
                [](const TempDir& d) {
                    WriteBytes(d.File("map.RBM"), kEarlierLevel);
                    fs::permissions(d.File("map.RBM"), fs::perms::owner_read | fs::perms::group_read |
                                                           fs::perms::others_read);
                    fs::permissions(d.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
                },
                true, 0, "Permission denied"},
    // A link to a device swallows or refuses every byte: it is never written.
    FailureCase{"MapIsALinkToAFullDevice",
                [](const TempDir& d) { fs::create_symlink("/dev/full", d.File("map.RBM")); },
                false, 0, "not a regular file"},
    FailureCase{"MapIsALinkToDevNull",
                [](const TempDir& d) { fs::create_symlink("/dev/null", d.File("map.RBM")); },
                false, 0, "not a regular file"},
    FailureCase{"ReplacingALinkToDevZero",
                [](const TempDir& d) { fs::create_symlink("/dev/zero", d.File("map.RBM")); },
                false, 0, "not a regular file", true},
    FailureCase{"MapIsAFolder",
                [](const TempDir& d) { fs::create_directory(d.File("map.RBM")); },
                false, 0, "Is a directory"},
    FailureCase{"WriteStopsPartWay",  // the file may grow by only a few bytes of the record
                [](const TempDir& d) { WriteBytes(d.File("map.RBM"), kEarlierLevel); },
                false, static_cast<long>(kEarlierLevel.size()) + 10, "File too large"},
    FailureCase{"MapIsAPipeNobodyReads",
                [](const TempDir& d) { mkfifo(d.File("map.RBM").c_str(), 0600); }, false, 0,
                "No such device or address"},
    FailureCase{"ReplacingWhenThereIsNoFile", [](const TempDir&) {}, false, 0, "saved", true},
    FailureCase{"ReplacingOldLevels",
                [](const TempDir& d) { WriteBytes(d.File("map.RBM"), kEarlierLevel + kEarlierLevel); }, false, 0,
                "saved", true},
    FailureCase{"ReplacingInAReadOnlyFolder",
                [](const TempDir& d) {
                    WriteBytes(d.File("map.RBM"), kEarlierLevel);
                    fs::permissions(d.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
                },
                true, 0, "Permission denied", true},
    FailureCase{"ReplacingAFolder", [](const TempDir& d) { fs::create_directory(d.File("map.RBM")); }, false, 0,
                "Is a directory", true},
    FailureCase{"ReplacingStopsPartWay", [](const TempDir& d) { WriteBytes(d.File("map.RBM"), kEarlierLevel); },
                false, 100, "File too large", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every whole write of a map file: what lies at the name before, and what the name, the file a
// link leads to and the permissions show after.
struct WholeWriteCase {
    const char* name;
    std::string before;       // as Lay takes it
    std::string bytes;        // written; "<too large>": one byte past what any reader reads
    const char* result;       // "written", or why not
    std::string after;        // as Describe gives it
    std::optional<std::string> other = std::nullopt;  // other.RBM afterwards
    fs::perms perms = fs::perms::none;  // set on the file before; none: left as made
};

void PrintTo(const WholeWriteCase& c, std::ostream* os) { *os << c.name; }

class WholeWrite : public MapFileOnDisk, public testing::WithParamInterface<WholeWriteCase> {};

TEST_P(WholeWrite, ReplacesTheFileOrRefusesBeforeWriting)
{
    const WholeWriteCase& c = GetParam();
    Lay(map, c.before);
    if (c.perms != fs::perms::none)
        fs::permissions(map, c.perms);
    const std::string bytes = c.bytes == "<too large>" ? std::string(rb::kMaxMapFileBytes + 1, 'x') : c.bytes;

    const rb::FileError error = rb::ReplaceWholeFile(map, bytes);

    EXPECT_EQ(error.failed() ? rb::EnglishText(error) : "written", c.result);
    EXPECT_EQ(Describe(map), c.after);
    if (c.other) {
        EXPECT_EQ(Describe(dir.File("other.RBM")), *c.other);
    }
    if (c.perms != fs::perms::none) {
        EXPECT_EQ(fs::status(map).permissions(), c.perms);
    }
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeWrite, testing::Values(
    WholeWriteCase{"PlainFile", "A\r\n", "B\r\n", "written", "B\r\n"},
    WholeWriteCase{"KeepsThePermissions", "A\r\n", "B\r\n", "written", "B\r\n", std::nullopt,
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    WholeWriteCase{"LinkIsFollowed", "<link:other.RBM>A\r\n", "B\r\n", "written", "<link:other.RBM>B\r\n",
                   "B\r\n"},
    WholeWriteCase{"LinkLeadingNowhereMakesItsFile", "<link:other.RBM>", "B\r\n", "written",
                   "<link:other.RBM>B\r\n", "B\r\n"},
    WholeWriteCase{"LinkToADeviceIsRefused", "<link:/dev/null>", "B\r\n", "not a regular file", "<link:/dev/null>"},
    WholeWriteCase{"FolderIsRefused", "<dir>", "B\r\n", "Is a directory", "<dir>"},
    WholeWriteCase{"LinkToTheBackupIsRefused", "<link:map.RBM.bak>A\r\n", "B\r\n",
                   "a link to its own backup, which every start replaces", "<link:map.RBM.bak>A\r\n"},
    WholeWriteCase{"LoopIsRefused", "<link:map.RBM>", "B\r\n", "Too many levels of symbolic links", "<link:map.RBM>"},
    WholeWriteCase{"PastTheReadersLimitIsRefused", "A\r\n", "<too large>",
                   "the file would be larger than any map file", "A\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A save that would take the file past what any reader reads is refused and appends nothing.
TEST_F(MapFileOnDisk, SaveThatWouldPassTheReadersLimitIsRefused)
{
    const std::string record = rb::FormatMapRecord(WorkedExample());
    WriteBytes(map, "A\r\n");
    fs::resize_file(map, rb::kMaxMapFileBytes - record.size() + 1);  // sparse
    const rb::MapFileResult refused = rb::WriteMapFile(WorkedExample(), map);
    EXPECT_EQ(refused.reason, "the file would be larger than any map file");
    EXPECT_EQ(fs::file_size(map), rb::kMaxMapFileBytes - record.size() + 1);

    fs::resize_file(map, rb::kMaxMapFileBytes - record.size());
    EXPECT_TRUE(rb::WriteMapFile(WorkedExample(), map).ok);  // up to the limit itself is read
    EXPECT_EQ(fs::file_size(map), rb::kMaxMapFileBytes);
}

TEST_F(MapFileOnDisk, ResetNeverWaitsOnAPipeInPlaceOfTheMap)
{
    mkfifo(map.c_str(), 0600);
    alarm(10);
    const rb::MapResetResult result = rb::ResetMapFile(map);
    alarm(0);
    EXPECT_TRUE(result.backedUp);  // nothing to keep: a pipe holds no level
    EXPECT_TRUE(fs::is_fifo(map));
    EXPECT_FALSE(fs::exists(backup));
}

TEST_F(MapFileOnDisk, ResetInAReadOnlyFolderIsSilentAndKeepsTheFile)
{
    WriteBytes(map, kEarlierLevel);
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    const std::string result = InChild([&] {
        if (!DropRootPrivileges())
            return std::string("could not drop privileges");
        rb::ResetMapFile(map);
        return std::string("returned");
    });
    EXPECT_EQ(result, "returned");
    EXPECT_EQ(ReadBytes(map), kEarlierLevel);
}

TEST_F(MapFileOnDisk, ReadOnlyBackupIsReportedAndKeepsTheLevel)
{
    WriteBytes(map, kEarlierLevel);
    WriteBytes(backup, "older\r\n");
    fs::permissions(backup, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.Path(), fs::perms::all);
    fs::permissions(map, fs::perms::all);
    const std::string result = InChild([&] {
        if (!DropRootPrivileges())
            return std::string("could not drop privileges");
        return rb::ResetMapFile(map).backupReason;
    });
    EXPECT_EQ(result, "Permission denied");
    EXPECT_EQ(ReadBytes(map), kEarlierLevel);
    EXPECT_EQ(ReadBytes(backup), "older\r\n");
}


}  // namespace
