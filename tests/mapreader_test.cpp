#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "mapfile.h"
#include "mapreader.h"
#include "saved_fields.h"
#include "tempdir.h"

namespace {

// The 26 lines of a fresh level (4x4 board, no lasers, mode 0), without line ends.
std::vector<std::string> FreshLines()
{
    std::vector<std::string> lines = {"2", ""};
    lines.insert(lines.end(), 16, "0");
    for (const char* line : {"", "0", "0", "0", "0", "", "0", ""})
        lines.push_back(line);
    return lines;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

TEST(MapReader, EmptyFileHoldsNoLevel)
{
    const rb::MapReadResult r = rb::ParseMapFile("");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.records.empty());
}

TEST(MapReader, ReadsWhatTheWriterWrote)
{
    rb::TMapRecord level;
    level.Size = 4;
    level.Sectors[7][7] = 64;
    level.Lasers[rb::Yellow] = {true, -1, 8, 3, -1, 4};
    level.Mode = 9;
    level.Bounces[rb::Blue] = 2;
    level.MirrorsSlash = 3;
    level.ObjectCount = 2;
    level.Objects[1] = {5, 6, 3};
    const rb::MapReadResult r = rb::ParseMapFile(rb::FormatMapRecord(rb::TMapRecord{}) + rb::FormatMapRecord(level));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0], rb::TMapRecord{});
    EXPECT_EQ(r.records[1], level);
}

TEST(MapReader, SavedPartDropsWhatTheFileDoesNotCarry)
{
    rb::TMapRecord r;
    r.Sectors[5][0] = 9;                         // outside the 4x4 board
    r.Lasers[rb::Red] = {false, 1, 2, 3, 4, 5};  // absent
    r.Bounces[0] = 7;                            // mode 0 has no reflection counts
    r.Objects[0] = {1, 1, 1};
    EXPECT_EQ(rb::SavedPart(r), rb::TMapRecord{});
}

struct Rejected {
    const char* name;
    std::string bytes;
    std::string error;
};

void PrintTo(const Rejected& c, std::ostream* os) { *os << c.name; }

std::string FreshWith(size_t index, const std::string& line)
{
    std::vector<std::string> lines = FreshLines();
    lines.at(index) = line;
    return Join(lines);
}

std::string FreshWithMode(const std::string& mode, const std::vector<std::string>& tail)
{
    std::vector<std::string> lines = FreshLines();
    lines[24] = mode;
    lines.insert(lines.end(), tail.begin(), tail.end());
    return Join(lines);
}

class MapReaderRejects : public testing::TestWithParam<Rejected> {};

TEST_P(MapReaderRejects, NamingTheLineAndWhatWasExpected)
{
    const rb::MapReadResult r = rb::ParseMapFile(GetParam().bytes);
    EXPECT_EQ(r.error, GetParam().error);
    EXPECT_FALSE(r.ok());
}

INSTANTIATE_TEST_SUITE_P(Cases, MapReaderRejects, testing::Values(
    Rejected{"LineFeedOnly", "2\n\r\n", "line 1: expected CR LF at the end of the line"},
    Rejected{"CarriageReturnOnly", "2\r\r\n", "line 1: expected CR LF at the end of the line"},
    Rejected{"LastLineUnended", Join(FreshLines()) + "2", "line 27: expected CR LF at the end of the line"},
    Rejected{"SizeTooLarge", "5\r\n", "line 1: expected the board size 2, 3 or 4, found '5'"},
    Rejected{"SizeOne", "1\r\n", "line 1: expected the board size 2, 3 or 4, found '1'"},
    Rejected{"NotANumber", FreshWith(2, "x"), "line 3: expected a sector number, found 'x'"},
    Rejected{"PlusSign", FreshWith(3, "+1"), "line 4: expected a sector number, found '+1'"},
    Rejected{"LeadingZero", FreshWith(4, "01"), "line 5: expected a sector number, found '01'"},
    Rejected{"NegativeZero", FreshWith(5, "-0"), "line 6: expected a sector number, found '-0'"},
    Rejected{"LeadingSpace", FreshWith(6, " 1"), "line 7: expected a sector number, found ' 1'"},
    Rejected{"Beyond32Bits", FreshWith(7, "2147483648"), "line 8: expected a sector number, found '2147483648'"},
    Rejected{"Hexadecimal", FreshWith(8, "$10"), "line 9: expected a sector number, found '$10'"},
    Rejected{"LongGarbageIsCut", FreshWith(9, std::string(50, 'z')),
             "line 10: expected a sector number, found '" + std::string(40, 'z') + "...'"},
    Rejected{"NotEmpty", FreshWith(1, "0"), "line 2: expected an empty line, found '0'"},
    Rejected{"LaserFlagTwo", FreshWith(19, "2"), "line 20: expected a laser flag 0 or 1, found '2'"},
    Rejected{"MissingLine", Join(FreshLines()).substr(0, Join(FreshLines()).size() - 2),
             "line 26: expected an empty line, found the end of the file"},
    Rejected{"PresentLaserCut", FreshWith(20, "1"), "line 24: expected the laser's direction, found ''"},
    Rejected{"ExtraLine", Join(FreshLines()) + "0\r\n", "line 27: expected the board size 2, 3 or 4, found '0'"},
    Rejected{"SectionTheModeDoesNotCallFor", FreshWithMode("1", {"0", "0", "0", "0"}),
             "line 27: expected the board size 2, 3 or 4, found '0'"},
    Rejected{"MissingReflectionCounts", FreshWithMode("2", {}),
             "line 27: expected a reflection count, found the end of the file"},
    Rejected{"MissingObjects", FreshWithMode("3", {"1", "1"}),
             "line 29: expected an object's row, found the end of the file"},
    Rejected{"ElevenObjects", FreshWithMode("3", {"11"}),
             "line 27: expected an object count from 0 to 10, found '11'"},
    Rejected{"NegativeObjectCount", FreshWithMode("8", {"0", "0", "-1"}),
             "line 29: expected an object count from 0 to 10, found '-1'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever a file dialog lets the user pick, reading returns at once with a reason and never
// takes more memory than a map file can need.
struct UnreadableCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // returns the path to read
    const char* error;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class MapReaderUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(MapReaderUnreadable, GivesTheReasonWithoutReading)
{
    TempDir dir;
    const rb::MapReadResult r = rb::ReadMapFile(GetParam().make(dir));
    EXPECT_EQ(r.error, GetParam().error);
    EXPECT_TRUE(r.records.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MapReaderUnreadable, testing::Values(
    UnreadableCase{"Missing", [](const TempDir& d) { return d.File("map.RBM"); }, "No such file or directory"},
    UnreadableCase{"Folder", [](const TempDir& d) { return d.Path().string(); }, "Is a directory"},
    UnreadableCase{"NamedPipe",
                   [](const TempDir& d) {
                       mkfifo(d.File("pipe").c_str(), 0600);
                       return d.File("pipe");
                   },
                   "not a regular file"},
    UnreadableCase{"EndlessDevice",
                   [](const TempDir& d) {
                       std::filesystem::create_symlink("/dev/zero", d.File("map.RBM"));
                       return d.File("map.RBM");
                   },
                   "not a regular file"},
    UnreadableCase{"Oversized",
                   [](const TempDir& d) {
                       std::ofstream(d.File("map.RBM")) << "2\r\n";
                       std::filesystem::resize_file(d.File("map.RBM"), rb::kMaxMapFileBytes + 1);  // sparse
                       return d.File("map.RBM");
                   },
                   "the file is larger than any map file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
