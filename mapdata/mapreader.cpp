#include "mapreader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rb {

namespace {

struct ParseError {
    std::string message;
};

// Hands out the lines of a map file one by one and says precisely what was wrong.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ == bytes_.size(); }

    void Empty()
    {
        const std::string_view line = Next("an empty line");
        if (!line.empty())
            Fail("expected an empty line", line);
    }

    int32_t Number(const char* what)
    {
        const std::string_view line = Next(what);
        int32_t value = 0;
        // The writer's form only: no sign but '-', no leading zeros, no "-0", no spaces.
        const bool canonical = !line.empty() && line != "-0" &&
                               !(line[0] == '0' && line.size() > 1) && !(line.substr(0, 2) == "-0");
        const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (!canonical || ec != std::errc() || end != line.data() + line.size())
            Fail(std::string("expected ") + what, line);
        return value;
    }

    int32_t NumberIn(const char* what, int32_t low, int32_t high)
    {
        const int32_t value = Number(what);
        if (value < low || value > high)
            Fail(std::string("expected ") + what, std::to_string(value));
        return value;
    }

    int Line() const { return line_; }

private:
    std::string_view Next(const char* what)
    {
        ++line_;
        if (AtEnd())
            throw ParseError{Where() + "expected " + what + ", found the end of the file"};
        const size_t end = bytes_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos || bytes_.compare(end, 2, "\r\n") != 0)
            throw ParseError{Where() + "expected CR LF at the end of the line"};
        const std::string_view line = bytes_.substr(pos_, end - pos_);
        pos_ = end + 2;
        return line;
    }

    [[noreturn]] void Fail(const std::string& expected, std::string_view found) const
    {
        constexpr size_t kShown = 40;
        std::string shown(found.substr(0, kShown));
        if (found.size() > kShown)
            shown += "...";
        throw ParseError{Where() + expected + ", found '" + shown + "'"};
    }

    std::string Where() const { return "line " + std::to_string(line_) + ": "; }

    std::string_view bytes_;
    size_t pos_ = 0;
    int line_ = 0;
};

TMapRecord ParseRecord(LineReader& in)
{
    TMapRecord r;
    r.Size = in.NumberIn("the board size 2, 3 or 4", 2, 4);
    in.Empty();
    const int side = r.BoardSide();
    for (int c = 0; c < side; ++c)
        for (int row = 0; row < side; ++row)
            r.Sectors[c][row] = in.Number("a sector number");
    in.Empty();
    for (TLaserRecord& laser : r.Lasers) {
        laser.Present = in.NumberIn("a laser flag 0 or 1", 0, 1) == 1;
        if (!laser.Present)
            continue;
        laser.X = in.Number("the laser's column");
        laser.Y = in.Number("the laser's row");
        laser.Direction = in.Number("the laser's direction");
        laser.ExitX = in.Number("the exit's column");
        laser.ExitY = in.Number("the exit's row");
    }
    in.Empty();
    r.Mode = in.Number("the game mode");
    in.Empty();
    if (r.HasBounces())
        for (int32_t& bounces : r.Bounces)
            bounces = in.Number("a reflection count");
    if (r.HasMirrorLimits()) {
        r.MirrorsSlash = in.Number("the number of '/' mirrors");
        r.MirrorsBackslash = in.Number("the number of '\\' mirrors");
    }
    if (r.HasStartObjects()) {
        r.ObjectCount = in.NumberIn("an object count from 0 to 10", 0, kMaxStartObjects);
        for (int k = 0; k < r.ObjectCount; ++k) {
            r.Objects[k].X = in.Number("an object's column");
            r.Objects[k].Y = in.Number("an object's row");
            r.Objects[k].Type = in.Number("an object's type");
        }
    }
    return r;
}

}  // namespace

MapReadResult ParseMapFile(std::string_view bytes)
{
    MapReadResult result;
    LineReader in(bytes);
    try {
        // Records follow one another with no separator; a line the mode did not call for
        // shows up as a bad board size of the next record.
        while (!in.AtEnd())
            result.records.push_back(ParseRecord(in));
    } catch (const ParseError& e) {
        result.error = e.message;
    }
    return result;
}

MapReadResult ReadMapFile(const std::string& path)
{
    MapReadResult result;
    // Without blocking: a named pipe chosen by mistake must not hang the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info {};
    std::string bytes;
    if (::fstat(fd, &info) != 0) {
        result.error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.error = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    } else if (static_cast<uintmax_t>(info.st_size) > kMaxMapFileBytes) {
        result.error = "the file is larger than any map file";
    } else {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                result.error = std::strerror(errno);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);  // a file that shrank while being read is parsed as it was read
    }
    ::close(fd);
    if (!result.error.empty())
        return result;
    return ParseMapFile(bytes);
}

}  // namespace rb
