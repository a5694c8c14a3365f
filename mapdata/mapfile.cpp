#include "mapfile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace rb {

namespace fs = std::filesystem;

namespace {

// Writes lines straight into a buffer large enough for any record.
class LineWriter {
public:
    // The most lines a record can have: a 10 x 10 sector store, four present lasers and every
    // section with ten objects; the longest line is "-2147483648" and its CR LF.
    static constexpr size_t kMaxLines = kSectorsCapacity * kSectorsCapacity + 10 + 5 * kLaserCount + 4 + 2 +
                                        1 + 3 * kMaxStartObjects;
    static constexpr size_t kMaxLineBytes = 13;

    LineWriter() : buffer_(kMaxLines * kMaxLineBytes, '\0'), end_(buffer_.data()) {}

    void Number(int32_t value)
    {
        end_ = std::to_chars(end_, end_ + 11, value).ptr;
        Empty();
    }
    void Empty()
    {
        *end_++ = '\r';
        *end_++ = '\n';
    }
    std::string Take()
    {
        buffer_.resize(static_cast<size_t>(end_ - buffer_.data()));
        return std::move(buffer_);
    }

private:
    std::string buffer_;
    char* end_;
};

// Size of a regular file; 0 when it is missing or something else (a device, a folder).
uintmax_t RegularFileSize(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return 0;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// After a failed save: removes the part of the record that did reach the file. The file must
// end with exactly those bytes, so nothing written by anyone else is ever cut.
void CutBack(const std::string& path, std::string_view written)
{
    const uintmax_t size = RegularFileSize(path);
    if (written.empty() || size < written.size())
        return;
    std::ifstream in(path, std::ios::binary);
    std::string tail(written.size(), '\0');
    in.seekg(static_cast<std::streamoff>(size - written.size()));
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size())) || tail != written)
        return;
    in.close();
    std::error_code ignored;
    fs::resize_file(path, size - written.size(), ignored);
}

}  // namespace

std::string FormatMapRecord(const TMapRecord& record)
{
    LineWriter line;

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
    return line.Take();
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

    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return {false, std::strerror(errno)};
    // Unbuffered: the whole record goes to the system in one write, and fwrite's count is
    // what the file received.
    std::setvbuf(file, nullptr, _IONBF, 0);

    errno = 0;
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    int error = written == bytes.size() ? 0 : (errno ? errno : EIO);
    if (std::fclose(file) != 0 && error == 0)
        error = errno ? errno : EIO;
    if (error == 0)
        return {};
    CutBack(path, std::string_view(bytes).substr(0, written));
    return {false, std::strerror(error)};
}

}  // namespace rb
