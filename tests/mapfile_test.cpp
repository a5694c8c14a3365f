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

// Start-up keeps the previous run's level as a backup before emptying the map file.
struct BackupCase {
    const char* name;
    std::optional<std::string> mapBefore;
    std::optional<std::string> backupBefore;  // "<dir>": a folder is in the way; "<full>": a full disk;
                                              // "<pipe>": a named pipe nobody reads
    std::string mapAfter;
    std::optional<std::string> backupAfter;
    const char* reason = "";  // why the backup failed; empty when it did not
};

void PrintTo(const BackupCase& c, std::ostream* os) { *os << c.name; }

class ResetBackup : public MapFileOnDisk, public testing::WithParamInterface<BackupCase> {};

TEST_P(ResetBackup, KeepsTheLastSavedLevel)
{
    const BackupCase& c = GetParam();
    if (c.mapBefore)
        WriteBytes(map, *c.mapBefore);
    if (c.backupBefore == "<dir>")
        fs::create_directory(backup);
    else if (c.backupBefore == "<full>")
        fs::create_symlink("/dev/full", backup);
    else if (c.backupBefore == "<pipe>")
        mkfifo(backup.c_str(), 0600);
    else if (c.backupBefore)
        WriteBytes(backup, *c.backupBefore);

    alarm(10);  // a reset that waits on the pipe ends the test instead of hanging it
    const rb::MapResetResult result = rb::ResetMapFile(map);
    alarm(0);

    EXPECT_EQ(result.backedUp, std::string(c.reason).empty());
    EXPECT_EQ(result.backupReason, c.reason);
    EXPECT_EQ(ReadBytes(map), c.mapAfter);
    if (c.backupAfter == "<dir>") {
        EXPECT_TRUE(fs::is_directory(backup));
    } else if (c.backupAfter == "<full>") {
        EXPECT_TRUE(fs::is_symlink(backup));
    } else if (c.backupAfter == "<pipe>") {
        EXPECT_TRUE(fs::is_fifo(backup));
    } else if (c.backupAfter) {
        EXPECT_EQ(ReadBytes(backup), *c.backupAfter);
    } else {
        EXPECT_FALSE(fs::exists(backup));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResetBackup, testing::Values(
    BackupCase{"NoFiles", std::nullopt, std::nullopt, "", std::nullopt},
    BackupCase{"LevelIsBackedUp", "A\r\n", std::nullopt, "", "A\r\n"},
    BackupCase{"OlderBackupIsReplaced", "A\r\n", "B\r\n", "", "A\r\n"},
    BackupCase{"EmptyMapKeepsOlderBackup", "", "B\r\n", "", "B\r\n"},
    BackupCase{"FolderInTheWayKeepsTheLevel", "A\r\n", "<dir>", "A\r\n", "<dir>", "Is a directory"},
    BackupCase{"FullDiskKeepsTheLevel", "A\r\n", "<full>", "A\r\n", "<full>", "No space left on device"},
    BackupCase{"PipeInTheWayKeepsTheLevel", "A\r\n", "<pipe>", "A\r\n", "<pipe>", "No such device or address"}),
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
    FailureCase{"FullDisk",
                [](const TempDir& d) { fs::create_symlink("/dev/full", d.File("map.RBM")); },
                false, 0, "No space left on device"},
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
