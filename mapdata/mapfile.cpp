#include "mapfile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace rb {

namespace fs = std::filesystem;

namespace {

class LineWriter {
public:
    explicit LineWriter(std::string& out) : out_(out) {}

    void Number(int32_t value)
    {
        char buf[16];
        const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
        out_.append(buf, end);
        Empty();
    }
    void Empty() { out_ += "\r\n"; }

private:
    std::string& out_;
};

// Length of the file before a write, or 0 when it is missing or not a regular file.
uintmax_t RegularFileSize(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return 0;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

std::string FormatMapRecord(const TMapRecord& record)
{
    std::string out;
    out.reserve(static_cast<size_t>(MapRecordLineCount(record)) * 4);
    LineWriter line(out);

    line.Number(record.Size);
    line.Empty();
    // Column by column: the game reads column 0 top to bottom first.
    const int side = record.BoardSide();
    for (int c = 0; c < side && c < kSectorsCapacity; ++c)
        for (int r = 0; r < side && r < kSectorsCapacity; ++r)
            line.Number(record.Sectors[c][r]);
    line.Empty();

    for (const TLaserRecord& laser : record.Lasers) {
        line.Number(laser.Present ? 1 : 0);
        if (!laser.Present)
            continue;
        // The direction comes before the exit, not after the position pair it belongs with.
        line.Number(laser.X);
        line.Number(laser.Y);
        line.Number(laser.Direction);
        line.Number(laser.ExitX);
        line.Number(laser.ExitY);
    }
    line.Empty();
    line.Number(record.Mode);
    line.Empty();

    // Sections follow in this order whatever the mode numbers that enable them; nothing marks them.
    if (record.HasBounces())
        for (int32_t bounces : record.Bounces)
            line.Number(bounces);
    if (record.HasMirrorLimits()) {
        line.Number(record.MirrorsSlash);
        line.Number(record.MirrorsBackslash);
    }
    if (record.HasStartObjects()) {
        line.Number(record.ObjectCount);
        for (int k = 0; k < record.ObjectCount && k < kMaxStartObjects; ++k) {
            line.Number(record.Objects[k].X);
            line.Number(record.Objects[k].Y);
            line.Number(record.Objects[k].Type);
        }
    }
    return out;
}

int MapRecordLineCount(const TMapRecord& record)
{
    const int n = record.BoardSide();
    int present = 0;
    for (const TLaserRecord& laser : record.Lasers)
        present += laser.Present ? 1 : 0;
    int lines = n * n + 10 + 5 * present;
    if (record.HasBounces())
        lines += 4;
    if (record.HasMirrorLimits())
        lines += 2;
    if (record.HasStartObjects())
        lines += 1 + 3 * record.ObjectCount;
    return lines;
}

void ResetMapFile(const std::string& path)
{
    if (RegularFileSize(path) > 0) {
        std::error_code ec;
        fs::copy_file(path, path + kBackupSuffix, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return;  // without a backup, emptying would destroy the last saved level
    }
    if (std::FILE* file = std::fopen(path.c_str(), "wb"))
        std::fclose(file);
}

MapFileResult WriteMapFile(const TMapRecord& record, const std::string& path)
{
    const std::string bytes = FormatMapRecord(record);
    const uintmax_t sizeBefore = RegularFileSize(path);

    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return {false, std::strerror(errno)};
    // Unbuffered: the whole record goes to the system in one write and every error shows here.
    std::setvbuf(file, nullptr, _IONBF, 0);

    int error = 0;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        error = errno ? errno : EIO;
    if (std::fclose(file) != 0 && error == 0)
        error = errno ? errno : EIO;
    if (error == 0)
        return {};

    // Cut back whatever part of the record did reach the file.
    std::error_code ignored;
    if (fs::is_regular_file(path, ignored))
        fs::resize_file(path, sizeBefore, ignored);
    return {false, std::strerror(error)};
}

}  // namespace rb
