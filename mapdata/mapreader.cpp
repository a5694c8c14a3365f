#include "mapreader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rb {

namespace {

// The English phrases of MapExpected, in its order: the one table both the messages and the
// header's documentation follow.
constexpr const char* kExpectedEnglish[] = {
    "",
    "CR LF at the end of the line",
    "an empty line",
    "the board size 2, 3 or 4",
    "a sector number",
    "a laser flag 0 or 1",
    "the laser's column",
    "the laser's row",
    "the laser's direction",
    "the exit's column",
    "the exit's row",
    "the game mode",
    "a reflection count",
    "the number of '/' mirrors",
    "the number of '\\' mirrors",
    "an object count from 0 to 10",
    "an object's column",
    "an object's row",
    "an object's type",
};
static_assert(std::size(kExpectedEnglish) == static_cast<size_t>(MapExpected::ObjectType) + 1);

struct ParseError {
    MapReadError error;
};

struct Cancelled {};

MapReadError FileReadError(const FileError& file)
{
    MapReadError error;
    error.file = file;
    return error;
}

// Where the line reader gets more bytes when its buffer runs out.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // Appends up to max bytes to `to`; false at the end of the input. A read failure throws.
    virtual bool Append(std::string& to, size_t max) = 0;
    virtual uint64_t Done() const = 0;
    virtual uint64_t Total() const = 0;
};

class MemorySource : public ChunkSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    bool Append(std::string& to, size_t max) override
    {
        const std::string_view chunk = bytes_.substr(done_, max);
        to.append(chunk);
        done_ += chunk.size();
        return !chunk.empty();
    }
    uint64_t Done() const override { return done_; }
    uint64_t Total() const override { return bytes_.size(); }

private:
    std::string_view bytes_;
    size_t done_ = 0;
};

class FileSource : public ChunkSource {
public:
    FileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
    // Reads no further than the size the file had when opened: a file growing meanwhile is read as
    // it was, one shrinking is parsed as far as it goes.
    bool Append(std::string& to, size_t max) override
    {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(max, size_ - done_));
        if (want == 0)
            return false;
        const size_t old = to.size();
        to.resize(old + want);
        ssize_t n = 0;
        do
            n = ::read(fd_, to.data() + old, want);
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            const int reason = errno;
            to.resize(old);
            throw ParseError{FileReadError(FileError::System(reason))};
        }
        to.resize(old + static_cast<size_t>(n));
        done_ += static_cast<uint64_t>(n);
        if (n == 0)
            size_ = done_;  // the file shrank
        return n > 0;
    }
    uint64_t Done() const override { return done_; }
    uint64_t Total() const override { return size_; }

private:
    int fd_;
    uint64_t size_;
    uint64_t done_ = 0;
};

// Hands out the lines of a map file one by one and says precisely what was wrong. Reads either
// bytes in memory, or a source chunk by chunk, keeping only the line being read and the rest of
// its chunk.
class LineReader {
public:
    // Bytes in memory whose first line is line lineBefore + 1.
    explicit LineReader(std::string_view bytes, int64_t lineBefore = 0) : bytes_(bytes), line_(lineBefore) {}
    LineReader(ChunkSource& source, const MapScanControl& control) : source_(&source), control_(&control) {}

    bool AtEnd()
    {
        size_t from = pos_;
        return pos_ == bytes_.size() && !Fill(from);
    }

    void Empty()
    {
        // Nearly every line of a file is well formed: the common case is taken straight from the
        // buffer, and anything else (a line end not yet read, a wrong byte) goes the slow way,
        // which words the error.
        if (bytes_.size() - pos_ >= 2 && bytes_[pos_] == '\r' && bytes_[pos_ + 1] == '\n') {
            ++line_;
            pos_ += 2;
            return;
        }
        const std::string_view line = Next(MapExpected::EmptyLine);
        if (!line.empty())
            Fail(MapExpected::EmptyLine, line);
    }

    int32_t Number(MapExpected what)
    {
        int32_t value = 0;
        if (WellFormedNumber(value))
            return value;
        const std::string_view line = Next(what);
        // The writer's form only: no sign but '-', no leading zeros, no "-0", no spaces.
        const bool canonical = !line.empty() && line != "-0" &&
                               !(line[0] == '0' && line.size() > 1) && !(line.substr(0, 2) == "-0");
        const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (!canonical || ec != std::errc() || end != line.data() + line.size())
            Fail(what, line);
        return value;
    }

    int32_t NumberIn(MapExpected what, int32_t low, int32_t high)
    {
        const int32_t value = Number(what);
        if (value < low || value > high)
            Fail(what, std::to_string(value));
        return value;
    }

    int64_t Line() const { return line_; }
    uint64_t Offset() const { return base_ + pos_; }  // of the next line's first byte

private:
    // A valid line is at most 11 characters; of a longer one the message shows the first 40.
    static constexpr size_t kLongLine = 1024;
    static constexpr size_t kLongLineKept = 64;

    std::string_view Next(MapExpected what)
    {
        ++line_;
        if (AtEnd())
            throw ParseError{Error(what, MapFound::EndOfFile, {})};
        // The line's end is known once a LF, or a CR and the byte after it, is in the buffer.
        const auto unknown = [this](size_t end) {
            return end == std::string_view::npos || (bytes_[end] == '\r' && end + 1 == bytes_.size());
        };
        size_t end = FindLineEnd(pos_);
        while (unknown(end)) {
            size_t from = end == std::string_view::npos ? bytes_.size() : end;
            const bool more = Fill(from);
            end = FindLineEnd(from);
            if (!more)
                break;
        }
        if (end == std::string_view::npos || bytes_.compare(end, 2, "\r\n") != 0)
            throw ParseError{Error(MapExpected::LineEnd, MapFound::Nothing, {})};
        const std::string_view line = bytes_.substr(pos_, end - pos_);
        pos_ = end + 2;
        return line;
    }

    // Takes the next line when it is a number in the writer's form followed by CR LF, all of it in
    // the buffer; otherwise takes nothing, and Number reads the line the slow way. It accepts
    // exactly what that way accepts ("0", or an optional '-' and digits without a leading zero,
    // within 32 bits), one pass over the bytes instead of a search, a compare and a parse.
    bool WellFormedNumber(int32_t& value)
    {
        const char* p = bytes_.data() + pos_;
        const char* const end = bytes_.data() + bytes_.size();
        const bool negative = p != end && *p == '-';
        if (negative)
            ++p;
        if (p == end || *p < '0' || *p > '9' || (*p == '0' && negative))
            return false;
        const char* const digits = p;
        int64_t magnitude = 0;
        // Eleven digits no longer fit 32 bits; stopping there keeps magnitude within 64.
        while (p != end && *p >= '0' && *p <= '9' && p - digits < 11)
            magnitude = magnitude * 10 + (*p++ - '0');
        const bool leadingZero = *digits == '0' && p - digits > 1;
        if (leadingZero || end - p < 2 || p[0] != '\r' || p[1] != '\n')
            return false;
        const int64_t signed_ = negative ? -magnitude : magnitude;
        if (signed_ < INT32_MIN || signed_ > INT32_MAX)
            return false;
        value = static_cast<int32_t>(signed_);
        ++line_;
        pos_ = static_cast<size_t>(p + 2 - bytes_.data());
        return true;
    }

    // The first CR or LF from `from`. Lines are a few characters long, so a plain loop beats
    // find_first_of, which searches the set of two for every byte.
    size_t FindLineEnd(size_t from) const
    {
        const char* const data = bytes_.data();
        for (size_t i = from; i < bytes_.size(); ++i)
            if (data[i] == '\r' || data[i] == '\n')
                return i;
        return std::string_view::npos;
    }

    // Drops the lines already read and appends a chunk from the source; `from`, a position in the
    // current line, follows the bytes it points at. False when no byte was added.
    bool Fill(size_t& from)
    {
        if (!source_)
            return false;
        if (control_->cancel && control_->cancel->load(std::memory_order_relaxed))
            throw Cancelled{};
        buffer_.erase(0, pos_);
        base_ += pos_;
        from -= pos_;
        pos_ = 0;
        // A line this long is refused whatever it holds and shows only its first characters, so
        // its middle need not be kept: memory stays bounded even for a file without line ends.
        if (from > kLongLine) {
            buffer_.erase(kLongLineKept, from - kLongLineKept);
            base_ += from - kLongLineKept;
            from = kLongLineKept;
        }
        const bool more = source_->Append(buffer_, std::max<size_t>(control_->chunkBytes, 1));
        bytes_ = buffer_;
        if (more && control_->progress)
            control_->progress(source_->Done(), source_->Total());
        return more;
    }

    [[noreturn]] void Fail(MapExpected expected, std::string_view found) const
    {
        constexpr size_t kShown = 40;
        std::string shown(found.substr(0, kShown));
        if (found.size() > kShown)
            shown += "...";
        throw ParseError{Error(expected, MapFound::Text, std::move(shown))};
    }

    MapReadError Error(MapExpected expected, MapFound found, std::string text) const
    {
        MapReadError error;
        error.line = line_;
        error.expected = expected;
        error.found = found;
        error.foundText = std::move(text);
        return error;
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    int64_t line_ = 0;
    uint64_t base_ = 0;  // the offset in the file of bytes_[0]
    ChunkSource* source_ = nullptr;
    const MapScanControl* control_ = nullptr;
    std::string buffer_;  // what bytes_ shows when reading from a source
};

TMapRecord ParseRecord(LineReader& in)
{
    TMapRecord r;
    r.Size = in.NumberIn(MapExpected::BoardSize, 2, 4);
    in.Empty();
    const int side = r.BoardSide();
    for (int c = 0; c < side; ++c)
        for (int row = 0; row < side; ++row)
            r.Sectors[c][row] = in.Number(MapExpected::SectorNumber);
    in.Empty();
    for (TLaserRecord& laser : r.Lasers) {
        laser.Present = in.NumberIn(MapExpected::LaserFlag, 0, 1) == 1;
        if (!laser.Present)
            continue;
        laser.X = in.Number(MapExpected::LaserColumn);
        laser.Y = in.Number(MapExpected::LaserRow);
        laser.Direction = in.Number(MapExpected::LaserDirection);
        laser.ExitX = in.Number(MapExpected::ExitColumn);
        laser.ExitY = in.Number(MapExpected::ExitRow);
    }
    in.Empty();
    r.Mode = in.Number(MapExpected::GameMode);
    in.Empty();
    if (r.HasBounces())
        for (int32_t& bounces : r.Bounces)
            bounces = in.Number(MapExpected::ReflectionCount);
    if (r.HasMirrorLimits()) {
        r.MirrorsSlash = in.Number(MapExpected::SlashMirrors);
        r.MirrorsBackslash = in.Number(MapExpected::BackslashMirrors);
    }
    if (r.HasStartObjects()) {
        r.ObjectCount = in.NumberIn(MapExpected::ObjectCount, 0, kMaxStartObjects);
        for (int k = 0; k < r.ObjectCount; ++k) {
            r.Objects[k].X = in.Number(MapExpected::ObjectColumn);
            r.Objects[k].Y = in.Number(MapExpected::ObjectRow);
            r.Objects[k].Type = in.Number(MapExpected::ObjectType);
        }
    }
    return r;
}

// Reads level after level to the end or the first error; the one loop behind every reader.
MapScanResult Scan(LineReader& in, const MapLevelSink& onLevel)
{
    MapScanResult result;
    try {
        // Records follow one another with no separator; a line the mode did not call for
        // shows up as a bad board size of the next record.
        while (!in.AtEnd()) {
            const uint64_t offset = in.Offset();
            const int64_t firstLine = in.Line() + 1;
            const TMapRecord record = ParseRecord(in);
            ++result.levels;
            if (onLevel)
                onLevel(record, {offset, static_cast<uint32_t>(in.Offset() - offset), static_cast<uint32_t>(firstLine)});
        }
    } catch (const ParseError& e) {
        result.failure = e.error;
        result.error = EnglishText(e.error);
    } catch (const Cancelled&) {
        result.cancelled = true;
    }
    return result;
}

MapScanResult ScanSource(ChunkSource& source, const MapLevelSink& onLevel, const MapScanControl& control)
{
    LineReader in(source, control);
    MapScanResult result = Scan(in, onLevel);
    result.bytes = source.Total();
    return result;
}

// A map file opened for reading, or why it cannot be read: refused unread when it is no regular
// file or larger than any map file.
class MapFileHandle {
public:
    explicit MapFileHandle(const std::string& path)
    {
        // Without blocking: a named pipe chosen by mistake must not hang the caller.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = FileError::System(errno);
            return;
        }
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            error_ = FileError::System(errno);
        else if (S_ISDIR(info.st_mode))
            error_ = FileError::System(EISDIR);
        else if (!S_ISREG(info.st_mode))
            error_ = FileError::Of(FileProblem::NotRegularFile);
        else if (static_cast<uintmax_t>(info.st_size) > kMaxMapFileBytes)
            error_ = FileError::Of(FileProblem::TooLarge);
        else
            size_ = static_cast<uint64_t>(info.st_size);
    }
    ~MapFileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    MapFileHandle(const MapFileHandle&) = delete;
    MapFileHandle& operator=(const MapFileHandle&) = delete;

    const FileError& Error() const { return error_; }
    int Fd() const { return fd_; }
    uint64_t Size() const { return size_; }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    FileError error_;
};

// The result of a read that stopped at a file error.
template <typename Result>
Result FileFailure(const FileError& file)
{
    Result result;
    result.failure = FileReadError(file);
    result.error = EnglishText(result.failure);
    return result;
}

}  // namespace

const char* EnglishText(MapExpected expected)
{
    const auto index = static_cast<size_t>(expected);
    return index < std::size(kExpectedEnglish) ? kExpectedEnglish[index] : "";
}

std::string EnglishText(const MapReadError& error)
{
    if (error.file.failed())
        return EnglishText(error.file);
    if (error.expected == MapExpected::Nothing)
        return std::string();
    std::string text = "line " + std::to_string(error.line) + ": expected " + EnglishText(error.expected);
    switch (error.found) {
    case MapFound::Nothing: break;
    case MapFound::Text: text += ", found '" + error.foundText + "'"; break;
    case MapFound::EndOfFile: text += ", found the end of the file"; break;
    }
    return text;
}

MapReadResult ParseMapFile(std::string_view bytes)
{
    MapReadResult result;
    LineReader in(bytes);
    const MapScanResult scan =
        Scan(in, [&](const TMapRecord& record, const MapLevelSpan&) { result.records.push_back(record); });
    result.error = scan.error;
    result.failure = scan.failure;
    return result;
}

MapScanResult ScanMapFile(const std::string& path, const MapLevelSink& onLevel, const MapScanControl& control)
{
    const MapFileHandle file(path);
    if (file.Error().failed())
        return FileFailure<MapScanResult>(file.Error());
    FileSource source(file.Fd(), file.Size());
    return ScanSource(source, onLevel, control);
}

MapScanResult ScanMapBytes(std::string_view bytes, const MapLevelSink& onLevel, const MapScanControl& control)
{
    MemorySource source(bytes);
    return ScanSource(source, onLevel, control);
}

MapReadResult ReadMapFile(const std::string& path)
{
    MapReadResult result;
    const MapScanResult scan =
        ScanMapFile(path, [&](const TMapRecord& record, const MapLevelSpan&) { result.records.push_back(record); });
    result.error = scan.error;
    result.failure = scan.failure;
    return result;
}

namespace {

MapIndex IndexFrom(const MapScanResult& scan, std::vector<MapLevelSpan> levels)
{
    MapIndex index;
    index.bytes = scan.bytes;
    index.levels = std::move(levels);
    index.error = scan.error;
    index.failure = scan.failure;
    index.cancelled = scan.cancelled;
    return index;
}

}  // namespace

MapIndex IndexMapFile(const std::string& path, const MapScanControl& control)
{
    std::vector<MapLevelSpan> levels;
    const MapScanResult scan =
        ScanMapFile(path, [&](const TMapRecord&, const MapLevelSpan& span) { levels.push_back(span); }, control);
    MapIndex index = IndexFrom(scan, std::move(levels));
    index.path = path;
    return index;
}

MapIndex IndexMapBytes(std::string_view bytes, const MapScanControl& control)
{
    std::vector<MapLevelSpan> levels;
    const MapScanResult scan =
        ScanMapBytes(bytes, [&](const TMapRecord&, const MapLevelSpan& span) { levels.push_back(span); }, control);
    return IndexFrom(scan, std::move(levels));
}

MapLevelResult ParseLevel(std::string_view fileBytes, const MapLevelSpan& span)
{
    // Bytes that no longer hold the level where the index put it: the file is not as indexed.
    const MapLevelResult changed = FileFailure<MapLevelResult>(FileError::Of(FileProblem::Incomplete));
    if (span.offset > fileBytes.size() || span.size > fileBytes.size() - span.offset)
        return changed;
    LineReader in(fileBytes.substr(static_cast<size_t>(span.offset), span.size), int64_t{span.firstLine} - 1);
    MapLevelResult result;
    try {
        if (in.AtEnd())
            return changed;
        result.record = ParseRecord(in);
        if (!in.AtEnd())
            return changed;
    } catch (const ParseError& e) {
        result.failure = e.error;
        result.error = EnglishText(e.error);
    }
    return result;
}

MapLevelResult ReadIndexedLevel(const MapIndex& index, size_t i)
{
    // A level past those indexed is not in the file as indexed either.
    if (i >= index.levels.size())
        return FileFailure<MapLevelResult>(FileError::Of(FileProblem::Incomplete));
    const MapFileHandle file(index.path);
    if (file.Error().failed())
        return FileFailure<MapLevelResult>(file.Error());
    if (file.Size() != index.bytes)
        return FileFailure<MapLevelResult>(FileError::Of(FileProblem::Incomplete));
    const MapLevelSpan& span = index.levels[i];
    std::string bytes(span.size, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(file.Fd(), bytes.data() + got, bytes.size() - got,
                                  static_cast<off_t>(span.offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileFailure<MapLevelResult>(FileError::System(errno));
        if (n == 0)
            return FileFailure<MapLevelResult>(FileError::Of(FileProblem::Incomplete));
        got += static_cast<size_t>(n);
    }
    MapLevelSpan alone = span;
    alone.offset = 0;
    return ParseLevel(bytes, alone);
}

}  // namespace rb
