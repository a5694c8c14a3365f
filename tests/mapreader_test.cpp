/*
 * Checks how map text turns into records or into a reason for refusal, with FormatMapRecord as the
 * measure of valid text. Inputs are built from a fresh level by replacing a line or adding a tail,
 * or from whole records, and ParseMapFile's result is compared with an expected record, message or
 * code. Later tests use that parser as the yardstick for the index and the scan, which take the
 * same bytes in chunks of differing size. An index holds spans rather than records, so reading a
 * level goes back to the file, and the last cases change the file in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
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

// The last line gets its CR LF too, and an empty string becomes a bare CR LF. A fresh level
// therefore takes 74 bytes: 22 one-digit lines of 3 bytes and 4 blank lines of 2.
std::string Join(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// No bytes at all is a valid file with zero records, not an error about an absent size line.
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
    // Size 4 gives an 8x8 board, so this is its last corner; a reader that stopped a row or column
    // short would lose it.
    level.Sectors[7][7] = 64;
    level.Lasers[rb::Yellow] = {true, -1, 8, 3, -1, 4};
    // Mode 9 has to carry reflection counts, mirrors and objects together, or the fields set below
    // would not survive the round trip.
    level.Mode = 9;
    level.Bounces[rb::Blue] = 2;
    level.MirrorsSlash = 3;
    level.ObjectCount = 2;
    // Objects[0] stays at its default, so with a count of 2 the reader must also keep the position
    // of an object and not just its values.
    level.Objects[1] = {5, 6, 3};
    // The fresh level goes first so that the fuller one is read from the middle of the text, which
    // also shows that the first level's end is found correctly.
    const rb::MapReadResult r = rb::ParseMapFile(rb::FormatMapRecord(rb::TMapRecord{}) + rb::FormatMapRecord(level));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0], rb::TMapRecord{});
    EXPECT_EQ(r.records[1], level);
}

// Every number the writer can write reads back as itself, the edges of 32 bits included.
TEST(MapReader, ReadsEveryNumberTheWriterCanWrite)
{
    for (int32_t value : {0, 1, -1, 9, 10, -10, 99, 100, 1'000'000'000, INT32_MAX, INT32_MIN, INT32_MIN + 1}) {
        SCOPED_TRACE(value);
        rb::TMapRecord level;
        level.Sectors[1][2] = value;
        // The value alternates with 0, so for a nonzero value a reader that shifted the laser's
        // fields by one would produce a different record.
        level.Lasers[rb::Green] = {true, value, 0, value, 0, value};
        const rb::MapReadResult r = rb::ParseMapFile(rb::FormatMapRecord(level));
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_EQ(r.records[0], level);
    }
}

TEST(MapReader, SavedPartDropsWhatTheFileDoesNotCarry)
{
    rb::TMapRecord r;
    r.Sectors[5][0] = 9;                         // outside the 4x4 board
    r.Lasers[rb::Red] = {false, 1, 2, 3, 4, 5};  // absent
    r.Bounces[0] = 7;                            // mode 0 has no reflection counts
    r.Objects[0] = {1, 1, 1};
    // Equality with a default record means the dropped fields return to their defaults instead of
    // keeping stale values.
    EXPECT_EQ(rb::SavedPart(r), rb::TMapRecord{});
}

struct Rejected {
    // Becomes part of the test's name through the lambda at the instantiation, so it must be
    // unique within its table and hold only letters, digits or underscores.
    const char* name;
    std::string bytes;
    std::string error;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. It makes a failure show the case name instead of a dump of the whole map text.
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
    EXPECT_EQ(rb::EnglishText(r.failure), r.error);  // the codes say what the words say
    // The fault lies in the text, so the part of the failure that describes file trouble must stay
    // unset.
    EXPECT_FALSE(r.failure.file.failed());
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
    Rejected{"Beyond32BitsBelow", FreshWith(7, "-2147483649"), "line 8: expected a sector number, found '-2147483649'"},
    Rejected{"ElevenDigits", FreshWith(7, "10000000000"), "line 8: expected a sector number, found '10000000000'"},
    Rejected{"NegativeLeadingZero", FreshWith(5, "-05"), "line 6: expected a sector number, found '-05'"},
    Rejected{"MinusAlone", FreshWith(5, "-"), "line 6: expected a sector number, found '-'"},
    Rejected{"DigitsThenText", FreshWith(5, "12x"), "line 6: expected a sector number, found '12x'"},
    Rejected{"DigitsThenLoneCarriageReturn", FreshWith(5, "12\r3"), "line 6: expected CR LF at the end of the line"},
    Rejected{"DigitsThenLineFeed", FreshWith(5, "12\n3"), "line 6: expected CR LF at the end of the line"},
    Rejected{"EmptyLineWithLoneCarriageReturn", FreshWith(1, "\r"), "line 2: expected CR LF at the end of the line"},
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

// Every short line over the characters of numbers (and a few long ones at the edges of 32 bits),
// as a sector number: accepted exactly when it is in the writer's form ("0", or an optional '-'
// and digits without a leading zero) and fits 32 bits, whole or read a few bytes at a time.
TEST(MapReader, NumberLinesAreAcceptedExactlyInTheWritersForm)
{
    // These lie at or just past the 32-bit limits, or have more digits than the generated lines
    // below, which stop at five characters.
    std::vector<std::string> lines = {"2147483647", "2147483648", "-2147483648", "-2147483649",
                                      "99999999999", "4294967296", "00000000001", "-0000000001"};
    const std::string alphabet = "019-x";
    // Seeds the generation only; the empty line itself is never added to the tested lines.
    std::vector<std::string> shorter = {""};
    // Each round appends each of the 5 characters to each line of the previous round, giving 5,
    // 25, 125, 625 and 3125 lines, 3905 in total.
    for (int length = 1; length <= 5; ++length) {
        std::vector<std::string> longer;
        for (const std::string& line : shorter)
            for (char c : alphabet)
                longer.push_back(line + c);
        lines.insert(lines.end(), longer.begin(), longer.end());
        shorter = std::move(longer);
    }
    for (const std::string& line : lines) {
        SCOPED_TRACE("'" + line + "'");
        const size_t first = line.starts_with('-') ? 1 : 0;
        // The size test is what rejects a lone minus, since the digit search finds nothing wrong
        // after it. For -0, first is 1 and line[1] is 0 while the line is not exactly 0, so it is
        // refused; -19 passes.
        const bool writersForm = line.size() > first &&
                                 line.find_first_not_of("0123456789", first) == std::string::npos &&
                                 (line == "0" || line[first] != '0');
        // The short circuit matters: std::stoll throws on text such as x, so it may run only once
        // the form is known to be digits. The longest candidate has 11 digits and fits a long
        // long.
        const bool fits = writersForm && std::stoll(line) >= INT32_MIN && std::stoll(line) <= INT32_MAX;
        const std::string bytes = FreshWith(2, line);
        const rb::MapReadResult r = rb::ParseMapFile(bytes);
        EXPECT_EQ(r.ok(), fits);
        if (fits)
            EXPECT_EQ(r.records.at(0).Sectors[0][0], std::stoll(line));
        else
            EXPECT_EQ(r.error, "line 3: expected a sector number, found '" + line + "'");
        rb::MapScanControl control;
        // Three bytes is less than many of these numbers, so their digits are split over several
        // chunks, and the verdict must still match the one from whole text.
        control.chunkBytes = 3;
        EXPECT_EQ(rb::IndexMapBytes(bytes, control).error, r.error);
    }
}

// Whatever a file dialog lets the user pick, reading returns at once with a reason and never
// takes more memory than a map file can need.
struct UnreadableCase {
    const char* name;
    // Runs inside the test rather than when the table is built, because each case needs its own
    // temporary directory to create files in.
    std::function<std::string(const TempDir&)> make;  // returns the path to read
    const char* error;
    rb::FileError file;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class MapReaderUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(MapReaderUnreadable, GivesTheReasonWithoutReading)
{
    TempDir dir;
    const std::string path = GetParam().make(dir);
    const rb::MapReadResult r = rb::ReadMapFile(path);
    EXPECT_EQ(r.error, GetParam().error);
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.failure.file, GetParam().file);
    // A failure of the file itself leaves the text side at Nothing: no line was read, so none was
    // expected.
    EXPECT_EQ(r.failure.expected, rb::MapExpected::Nothing);
    // Indexing refuses the same files with the same reason, unread.
    const rb::MapIndex index = rb::IndexMapFile(path);
    EXPECT_EQ(index.error, GetParam().error);
    EXPECT_EQ(index.failure, r.failure);
    EXPECT_EQ(index.LevelCount(), 0u);
}

// Opening a named pipe for reading normally waits for a writer, and /dev/zero never ends, so both
// would hang a reader that did not check the file's type. The device is reached through a symbolic
// link, which means the type of the link's target has to count.
INSTANTIATE_TEST_SUITE_P(Cases, MapReaderUnreadable, testing::Values(
    UnreadableCase{"Missing", [](const TempDir& d) { return d.File("map.RBM"); }, "No such file or directory",
                   rb::FileError::System(ENOENT)},
    UnreadableCase{"Folder", [](const TempDir& d) { return d.Path().string(); }, "Is a directory",
                   rb::FileError::System(EISDIR)},
    UnreadableCase{"NamedPipe",
                   [](const TempDir& d) {
                       mkfifo(d.File("pipe").c_str(), 0600);
                       return d.File("pipe");
                   },
                   "not a regular file", rb::FileError::Of(rb::FileProblem::NotRegularFile)},
    UnreadableCase{"EndlessDevice",
                   [](const TempDir& d) {
                       std::filesystem::create_symlink("/dev/zero", d.File("map.RBM"));
                       return d.File("map.RBM");
                   },
                   "not a regular file", rb::FileError::Of(rb::FileProblem::NotRegularFile)},
    UnreadableCase{"Oversized",
                   [](const TempDir& d) {
                       // The temporary stream closes at the end of this statement, so its bytes
                       // are written before the file is resized.
                       std::ofstream(d.File("map.RBM")) << "2\r\n";
                       // One byte over the limit is the smallest size that must be refused.
                       std::filesystem::resize_file(d.File("map.RBM"), rb::kMaxMapFileBytes + 1);  // sparse
                       return d.File("map.RBM");
                   },
                   "the file is larger than any map file", rb::FileError::Of(rb::FileProblem::TooLarge)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The reason as codes: one row per value of MapExpected, so the window can word every one.

struct ExpectedCase {
    // Serves as the test's name, under the same rules as the name in Rejected.
    const char* name;
    std::string bytes;
    rb::MapReadError error;
};

void PrintTo(const ExpectedCase& c, std::ostream* os) { *os << c.name; }

// The defaults suit the usual case, a line that is there but holds the wrong text. An empty line
// counts as Text with an empty foundText, which keeps it distinct from EndOfFile, where there was
// no line to read.
rb::MapReadError At(int64_t line, rb::MapExpected expected, rb::MapFound found = rb::MapFound::Text,
                    std::string text = {})
{
    rb::MapReadError error;
    error.line = line;
    error.expected = expected;
    error.found = found;
    error.foundText = std::move(text);
    return error;
}

// A fresh level with the green laser present (its five lines are lines 21 to 25), with line
// `index` (from 0) replaced.
std::string GreenWith(size_t index, const std::string& line)
{
    std::vector<std::string> lines = FreshLines();
    lines[19] = "1";
    lines.insert(lines.begin() + 20, {"0", "0", "1", "0", "0"});
    lines.at(index) = line;
    return Join(lines);
}

const std::vector<ExpectedCase>& ExpectedCases()
{
    using E = rb::MapExpected;
    using F = rb::MapFound;
    // Built once on first use and shared by the parameterised suite and by the test that checks
    // the table for completeness.
    static const std::vector<ExpectedCase> cases = {
        {"LineEnd", "2\n\r\n", At(1, E::LineEnd, F::Nothing)},
        {"EmptyLine", FreshWith(1, "0"), At(2, E::EmptyLine, F::Text, "0")},
        {"EmptyLineAtTheEnd", Join(FreshLines()).substr(0, Join(FreshLines()).size() - 2),
         At(26, E::EmptyLine, F::EndOfFile)},
        {"BoardSize", "5\r\n", At(1, E::BoardSize, F::Text, "5")},
        {"SectorNumber", FreshWith(2, "x"), At(3, E::SectorNumber, F::Text, "x")},
        {"SectorNumberCut", FreshWith(9, std::string(41, 'z')),
         At(10, E::SectorNumber, F::Text, std::string(40, 'z') + "...")},
        {"LaserFlag", FreshWith(19, "2"), At(20, E::LaserFlag, F::Text, "2")},
        {"LaserColumn", GreenWith(20, "a"), At(21, E::LaserColumn, F::Text, "a")},
        {"LaserRow", GreenWith(21, "b"), At(22, E::LaserRow, F::Text, "b")},
        {"LaserDirection", GreenWith(22, ""), At(23, E::LaserDirection, F::Text, "")},
        {"ExitColumn", GreenWith(23, "+1"), At(24, E::ExitColumn, F::Text, "+1")},
        {"ExitRow", GreenWith(24, "-0"), At(25, E::ExitRow, F::Text, "-0")},
        {"GameMode", FreshWith(24, "m"), At(25, E::GameMode, F::Text, "m")},
        {"ReflectionCount", FreshWithMode("2", {"x"}), At(27, E::ReflectionCount, F::Text, "x")},
        {"SlashMirrors", FreshWithMode("6", {"/"}), At(27, E::SlashMirrors, F::Text, "/")},
        {"BackslashMirrors", FreshWithMode("6", {"0", "\\"}), At(28, E::BackslashMirrors, F::Text, "\\")},
        {"ObjectCount", FreshWithMode("3", {"11"}), At(27, E::ObjectCount, F::Text, "11")},
        {"ObjectColumn", FreshWithMode("3", {"1", "c"}), At(28, E::ObjectColumn, F::Text, "c")},
        {"ObjectRow", FreshWithMode("3", {"1", "0"}), At(29, E::ObjectRow, F::EndOfFile)},
        {"ObjectType", FreshWithMode("3", {"1", "0", "0", "t"}), At(30, E::ObjectType, F::Text, "t")},
    };
    return cases;
}

class MapReaderCodes : public testing::TestWithParam<ExpectedCase> {};

TEST_P(MapReaderCodes, NameLineExpectedAndFound)
{
    const rb::MapReadResult r = rb::ParseMapFile(GetParam().bytes);
    EXPECT_EQ(r.failure, GetParam().error) << r.error;
    // Words are produced from the expected codes here, so a difference in wording and a difference
    // in codes show up as separate failures.
    EXPECT_EQ(r.error, rb::EnglishText(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Cases, MapReaderCodes, testing::ValuesIn(ExpectedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks the enum from LineEnd to ObjectType by number, so the values between them must be
// contiguous. A new value in that range needs a row in ExpectedCases and wording of its own:
// insert returns false in second when two values share the same words.
TEST(MapReaderCodes, EveryExpectationHasItsOwnWords)
{
    std::set<rb::MapExpected> covered;
    for (const ExpectedCase& c : ExpectedCases())
        covered.insert(c.error.expected);
    std::set<std::string> words;
    for (int value = static_cast<int>(rb::MapExpected::LineEnd); value <= static_cast<int>(rb::MapExpected::ObjectType);
         ++value) {
        const auto expected = static_cast<rb::MapExpected>(value);
        EXPECT_TRUE(covered.count(expected)) << "no case for value " << value;
        EXPECT_TRUE(words.insert(rb::EnglishText(expected)).second) << rb::EnglishText(expected);
    }
    EXPECT_EQ(std::string(rb::EnglishText(rb::MapExpected::Nothing)), "");
}

// ---------------------------------------------------------------------------------------------
// The index: one pass that accepts and refuses exactly what ParseMapFile does, and from which
// every level parses alone to the record ParseMapFile gives.

struct IndexCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

rb::TMapRecord Busy(int32_t size, int32_t mode)
{
    rb::TMapRecord r;
    r.Size = size;
    r.Mode = mode;
    r.Sectors[0][1] = -5;
    r.Lasers[rb::Red] = {true, -1, 2, 5, 7, 3};
    // The second number is the lowest 32-bit value, written as a subtraction because 2147483648
    // does not fit an int. The laser thus carries both ends of the range.
    r.Lasers[rb::Blue] = {true, 2147483647, -2147483647 - 1, 0, 1, 2};
    r.Bounces[rb::Red] = 4;
    r.MirrorsSlash = 1;
    r.MirrorsBackslash = 12;
    r.ObjectCount = 3;
    r.Objects[2] = {1, 2, 3};
    // SavedPart clears what the size and mode do not carry, so the same assignments serve for each
    // combination; with mode 0, for instance, the reflection counts and objects set above are
    // gone.
    return rb::SavedPart(r);
}

std::string Levels(const std::vector<rb::TMapRecord>& records)
{
    std::string bytes;
    for (const rb::TMapRecord& r : records)
        bytes += rb::FormatMapRecord(r);
    return bytes;
}

// Sizes and modes vary so that neighbouring levels differ in length, and a wrong offset in one
// level cannot be hidden by the next one looking the same.
std::string Many() { return Levels({Busy(2, 0), Busy(4, 9), Busy(3, 5), rb::TMapRecord{}, Busy(2, 7), Busy(4, 8)}); }

// Many levels with the first occurrence of `from` in level 3 (from its start) replaced by `to`.
std::string ManyBrokenInThird(const std::string& from, const std::string& to)
{
    std::string bytes = Many();
    // The length of the first two levels is the offset of the third, so the search cannot match
    // inside an earlier level. If the text is not found, replace throws because the position is
    // past the end.
    const size_t third = Levels({Busy(2, 0), Busy(4, 9)}).size();
    const size_t at = bytes.find(from, third);
    return bytes.replace(at, from.size(), to);
}

// The long lines and the 9000 zero bytes hold no early CR LF, so they make the reader carry an
// unfinished line over many chunks. The zeros come from the count constructor, since a string
// literal would be taken to end at the first one.
const std::vector<IndexCase>& IndexCases()
{
    static const std::vector<IndexCase> cases = {
        {"Empty", ""},
        {"OneLevel", Join(FreshLines())},
        {"ManyLevels", Many()},
        {"BrokenSize", ManyBrokenInThird("3\r\n", "9\r\n")},
        {"BrokenSectors", ManyBrokenInThird("-5\r\n", "--5\r\n")},
        {"BrokenLasers", ManyBrokenInThird("\r\n1\r\n-1\r\n", "\r\n1\r\n-1\n")},
        {"BrokenMode", ManyBrokenInThird("\r\n5\r\n", "\r\n55\r\n")},
        {"BrokenObjects", ManyBrokenInThird("\r\n3\r\n0\r\n", "\r\n30\r\n0\r\n")},
        {"CutShort", Many().substr(0, Many().size() - 5)},
        {"ExtraLine", Many() + "\r\n"},
        {"LongLineEnded", Join(FreshLines()) + std::string(5000, '7') + "\r\n"},
        {"LongLineUnended", Join(FreshLines()) + std::string(5000, '7')},
        {"LongLineWithLoneCarriageReturn", Join(FreshLines()) + std::string(3000, 'x') + "\r" + std::string(3000, 'y')},
        {"NoLineEndAtAll", std::string(9000, '\0')},
    };
    return cases;
}

// Checks the index of bytes read chunk bytes at a time against ParseMapFile.
void ExpectIndexAgrees(const std::string& bytes, size_t chunk)
{
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    const rb::MapReadResult parsed = rb::ParseMapFile(bytes);
    rb::MapScanControl control;
    control.chunkBytes = chunk;
    const rb::MapIndex index = rb::IndexMapBytes(bytes, control);
    EXPECT_EQ(index.error, parsed.error);
    EXPECT_EQ(index.failure, parsed.failure);
    EXPECT_FALSE(index.cancelled);
    EXPECT_EQ(index.bytes, bytes.size());
    // Holds for broken text too: the levels before the fault stay in both results. It is an
    // assertion because the loop below uses the same position in both lists.
    ASSERT_EQ(index.LevelCount(), parsed.records.size());
    uint64_t next = 0;
    for (size_t i = 0; i < index.LevelCount(); ++i) {
        const rb::MapLevelSpan& span = index.levels[i];
        EXPECT_EQ(span.offset, next) << "level " << i;  // levels follow one another
        const std::string before = bytes.substr(0, span.offset);
        size_t lines = 0;
        // Counts the CR LF pairs ahead of the level, stepping 2 bytes past each one. A level that
        // follows one fresh level has 26 before it, so its first line is 27.
        for (size_t at = 0; (at = before.find("\r\n", at)) != std::string::npos; at += 2)
            ++lines;
        EXPECT_EQ(span.firstLine, lines + 1) << "level " << i;
        const rb::MapLevelResult level = rb::ParseLevel(bytes, span);
        EXPECT_TRUE(level.ok()) << level.error;
        EXPECT_EQ(level.record, parsed.records[i]) << "level " << i;
        next = span.offset + span.size;
    }
    // After a success the spans must reach the last byte with nothing left over. After a failure
    // the bytes from the broken level onwards belong to no span.
    if (parsed.ok()) {
        EXPECT_EQ(next, bytes.size());
    }

    // The scan hands on the very records ParseMapFile keeps.
    std::vector<rb::TMapRecord> scanned;
    const rb::MapScanResult scan =
        rb::ScanMapBytes(bytes, [&](const rb::TMapRecord& r, const rb::MapLevelSpan&) { scanned.push_back(r); }, control);
    EXPECT_EQ(scan.levels, parsed.records.size());
    EXPECT_EQ(scanned, parsed.records);
    EXPECT_EQ(scan.error, parsed.error);
}

class MapIndexAgrees : public testing::TestWithParam<IndexCase> {};

TEST_P(MapIndexAgrees, WithParseMapFileAtEveryChunkSize)
{
    // A chunk of 1 parts each CR from its LF, the small odd sizes cut at shifting places within
    // lines, and the largest takes any of these cases in one piece.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, size_t{1000}, size_t{1} << 20})
        ExpectIndexAgrees(GetParam().bytes, chunk);
}

TEST_P(MapIndexAgrees, ThroughTheFile)
{
    TempDir dir;
    const std::string path = dir.File("map.RBM");
    // Binary mode keeps the CR LF pairs exactly as built, and the temporary stream is closed
    // before the file is indexed.
    std::ofstream(path, std::ios::binary) << GetParam().bytes;
    const rb::MapReadResult parsed = rb::ParseMapFile(GetParam().bytes);
    rb::MapScanControl control;
    control.chunkBytes = 100;
    const rb::MapIndex index = rb::IndexMapFile(path, control);
    EXPECT_EQ(index.path, path);
    EXPECT_EQ(index.error, parsed.error);
    EXPECT_EQ(index.failure, parsed.failure);
    ASSERT_EQ(index.LevelCount(), parsed.records.size());
    for (size_t i = 0; i < index.LevelCount(); ++i) {
        // Goes through the index alone, which keeps the path, so each level is fetched from the
        // file and not from the bytes in memory.
        const rb::MapLevelResult level = rb::ReadIndexedLevel(index, i);
        EXPECT_TRUE(level.ok()) << level.error;
        EXPECT_EQ(level.record, parsed.records[i]);
    }
    const rb::MapReadResult read = rb::ReadMapFile(path);
    EXPECT_EQ(read.records, parsed.records);
    EXPECT_EQ(read.error, parsed.error);
    EXPECT_EQ(read.failure, parsed.failure);
}

INSTANTIATE_TEST_SUITE_P(Files, MapIndexAgrees, testing::ValuesIn(IndexCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapIndex, AgreesWhereverTheFileIsCut)
{
    // Small boards keep this affordable, as the text is scanned again for each of its prefixes.
    const std::string bytes = Levels({Busy(2, 9), Busy(2, 1)});
    // Both ends are valid files: length 0 holds no level and the full length holds two. A cut
    // exactly between the levels is valid as well, with one level, while a cut inside a level must
    // give the same error from both readers.
    for (size_t length = 0; length <= bytes.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        for (size_t chunk : {size_t{1}, size_t{5}})
            ExpectIndexAgrees(bytes.substr(0, length), chunk);
    }
}

TEST(MapIndex, CancelStopsTheScanBetweenChunks)
{
    const std::string bytes = Levels(std::vector<rb::TMapRecord>(100, Busy(4, 9)));
    std::atomic<bool> cancel = false;
    std::vector<uint64_t> reported;
    rb::MapScanControl control;
    control.chunkBytes = 256;
    control.cancel = &cancel;
    // The flag is set from inside the progress call, which makes the stopping point repeatable
    // without a second thread. With a third of 100 equal levels read, the count must end above 0
    // and well below 50.
    control.progress = [&](uint64_t done, uint64_t total) {
        EXPECT_EQ(total, bytes.size());
        reported.push_back(done);
        if (done >= bytes.size() / 3)
            cancel = true;
    };
    const rb::MapIndex index = rb::IndexMapBytes(bytes, control);
    EXPECT_TRUE(index.cancelled);
    EXPECT_FALSE(index.ok());
    // Cancelling is not an error, so there is no message, yet ok() is false because the index is
    // incomplete. Callers have to look at cancelled to tell the two apart.
    EXPECT_EQ(index.error, "");
    EXPECT_GT(index.LevelCount(), 0u);
    EXPECT_LT(index.LevelCount(), 50u);
    ASSERT_FALSE(reported.empty());
    EXPECT_LT(reported.back(), bytes.size() / 2);  // it did not read on after the flag was set

    // Uncancelled, progress rises by chunks to the whole size.
    cancel = false;
    reported.clear();
    control.progress = [&](uint64_t done, uint64_t) { reported.push_back(done); };
    const rb::MapIndex whole = rb::IndexMapBytes(bytes, control);
    EXPECT_TRUE(whole.ok());
    EXPECT_EQ(whole.LevelCount(), 100u);
    // One report per chunk, with the division rounded up for a last partial chunk: 600 bytes would
    // give 855 / 256 = 3.
    ASSERT_EQ(reported.size(), (bytes.size() + 255) / 256);
    EXPECT_EQ(reported.back(), bytes.size());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
}

// A level read after the file changed under the index is refused, never taken from wrong bytes.
// The file indexed holds a fresh level (26 lines) and a mode 9 level on the 8 x 8 board.
std::string Indexed() { return Join(FreshLines()) + rb::FormatMapRecord(Busy(4, 9)); }

// The mode 9 level's mode line (its line 83, the file's line 109) turned into a word.
std::string ModeTurnedWord()
{
    std::string bytes = Indexed();
    const size_t at = bytes.find("\r\n\r\n9\r\n\r\n", Join(FreshLines()).size());
    return bytes.replace(at + 4, 1, "x");
}

// Two fresh levels and blank lines where the mode 9 level was, the file's size unchanged.
std::string TwoLevelsWhereOneWas()
{
    std::string bytes = Join(FreshLines()) + Join(FreshLines());
    size_t missing = Indexed().size() - bytes.size();
    // A blank line takes 2 bytes, so an odd remainder could never reach exactly 0 and the unsigned
    // counter would wrap. One 3-byte line makes it even first: 7 missing bytes become 3 + 2 + 2.
    if (missing % 2 == 1) {
        bytes += "0\r\n";
        missing -= 3;
    }
    for (; missing > 0; missing -= 2)
        bytes += "\r\n";
    return bytes;
}

struct ChangedCase {
    const char* name;
    std::string after;  // the file's bytes when the level is read
    // Position in the index, from 0; it may lie past the last level to test that this too is
    // reported as an error.
    size_t level;
    std::string error;
};

void PrintTo(const ChangedCase& c, std::ostream* os) { *os << c.name; }

class MapIndexChangedFile : public testing::TestWithParam<ChangedCase> {};

TEST_P(MapIndexChangedFile, IsRefused)
{
    TempDir dir;
    const std::string path = dir.File("map.RBM");
    std::ofstream(path, std::ios::binary) << Indexed();
    const rb::MapIndex index = rb::IndexMapFile(path);
    ASSERT_EQ(index.LevelCount(), 2u);
    // Ties the names to the data: a case whose name begins with Same must keep the file's size,
    // and the others must change it. Otherwise a case could be refused for a different reason than
    // the one it is meant to show.
    ASSERT_EQ(GetParam().after.size() == Indexed().size(), std::string(GetParam().name).find("Same") == 0);
    // Rewritten only after indexing, so the index describes the old bytes while the read below
    // meets the new ones.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << GetParam().after;
    const rb::MapLevelResult level = rb::ReadIndexedLevel(index, GetParam().level);
    EXPECT_EQ(level.error, GetParam().error);
    EXPECT_EQ(rb::EnglishText(level.failure), level.error);
}

// In Shorter and Longer the bytes of level 0 are unchanged, yet it is refused because the file's
// size no longer matches. In SameSizeTwoLevelsWhereOneWas a valid level does begin where the span
// begins, but it ends before the span does. Only changed text that fails to parse gives a line
// message, and that counts lines from the start of the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapIndexChangedFile,
    testing::Values(ChangedCase{"Shorter", Join(FreshLines()), 0, "Input/output error"},
                    ChangedCase{"Longer", Indexed() + Join(FreshLines()), 0, "Input/output error"},
                    ChangedCase{"SameSizeOtherWords", ModeTurnedWord(), 1, "line 109: expected the game mode, found 'x'"},
                    ChangedCase{"SameSizeTwoLevelsWhereOneWas", TwoLevelsWhereOneWas(), 1, "Input/output error"},
                    ChangedCase{"SameSizeLevelPastTheIndexedOnes", Indexed(), 2, "Input/output error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
