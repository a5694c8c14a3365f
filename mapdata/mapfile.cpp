#include "mapfile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rb {

namespace fs = std::filesystem;

namespace {

// Appends lines to one string; a record is formatted whole before anything is written. Lines are
// gathered in a small chunk and handed to the string a chunk at a time: appending number by
// number made the save several times slower than the write itself.
class LineWriter {
public:
    LineWriter() { bytes_.reserve(512); }  // a hint: most records fit, a larger one grows
    void Number(int32_t value)
    {
        MakeRoom();
        used_ = static_cast<size_t>(std::to_chars(chunk_ + used_, chunk_ + sizeof chunk_, value).ptr - chunk_);
        EndLine();
    }
    void Empty()
    {
        MakeRoom();
        EndLine();
    }
    std::string Take()
    {
        Flush();
        return std::move(bytes_);
    }

private:
    static constexpr size_t kLongestLine = 13;  // "-2147483648" and CR LF

    void MakeRoom()
    {
        if (used_ > sizeof chunk_ - kLongestLine)
            Flush();
    }
    void EndLine()
    {
        if (used_ > sizeof chunk_ - 2)  // never, after MakeRoom; it tells the compiler so
            Flush();
        chunk_[used_++] = '\r';
        chunk_[used_++] = '\n';
    }
    void Flush()
    {
        bytes_.append(chunk_, used_);
        used_ = 0;
    }

    std::string bytes_;
    char chunk_[256];
    size_t used_ = 0;
};

// Writes every byte or stops at the first error. Returns the error (errno, 0 for none) and
// how many bytes reached the file.
struct WriteOutcome {
    int error = 0;
    size_t written = 0;
};

WriteOutcome WriteAll(int fd, std::string_view bytes)
{
    WriteOutcome outcome;
    while (outcome.written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + outcome.written, bytes.size() - outcome.written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            outcome.error = n < 0 ? errno : EIO;
            break;
        }
        outcome.written += static_cast<size_t>(n);
    }
    return outcome;
}

// Opens for writing without ever waiting: a named pipe with no reader fails at once (ENXIO)
// instead of hanging the editor. On regular files and devices the flag changes nothing; a pipe
// that is read but full reports EAGAIN rather than blocking.
int OpenForWriting(const std::string& path, int flags)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | flags, 0666);
}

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

// Copies the file at from over the file at to through ordinary writes, so that a full disk, a
// folder or a file without write permission in the way is reported. Empty when it worked.
std::string CopyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return std::strerror(errno);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.size() != RegularFileSize(from))
        return std::strerror(EIO);  // a backup that is not the whole level is no backup

    const int fd = OpenForWriting(to, O_TRUNC);
    if (fd < 0)
        return std::strerror(errno);
    int error = WriteAll(fd, bytes).error;
    // On the disk before the level's only other copy is emptied.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error ? std::strerror(error) : std::string();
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

MapResetResult ResetMapFile(const std::string& path)
{
    if (RegularFileSize(path) > 0) {
        const std::string error = CopyFile(path, path + kBackupSuffix);
        if (!error.empty())
            return {false, error};  // without a backup, emptying would destroy the last saved level
    }
    const int fd = OpenForWriting(path, O_TRUNC);
    if (fd >= 0)
        ::close(fd);
    return {};
}

MapFileResult WriteMapFile(const TMapRecord& record, const std::string& path)
{
    const std::string bytes = FormatMapRecord(record);

    const int fd = OpenForWriting(path, O_APPEND);
    if (fd < 0)
        return {false, std::strerror(errno)};
    // The whole record goes to the system at once; what the file received is counted, so a
    // write stopped part-way can be cut back.
    const WriteOutcome outcome = WriteAll(fd, bytes);
    const size_t written = outcome.written;
    int error = outcome.error;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return {};
    CutBack(path, std::string_view(bytes).substr(0, written));
    return {false, std::strerror(error)};
}

MapFileResult ReplaceMapFile(const TMapRecord& record, const std::string& path)
{
    const std::string bytes = FormatMapRecord(record);
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / (target.filename().string() + ".new-XXXXXX")).string();

    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return {false, std::strerror(errno)};
    // The new file gets the old one's permissions, or those a newly created file would get.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (error == 0)
        error = WriteAll(fd, bytes).error;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // rename replaces the old file in one step: readers see the old content or the new, never part.
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error == 0)
        return {};
    ::unlink(temp.c_str());
    return {false, std::strerror(error)};
}

}  // namespace rb
