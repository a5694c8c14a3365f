#include "mapfile.h"

#include "mapreader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include <climits>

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
// that is read but full reports EAGAIN rather than blocking. A terminal never becomes ours.
int OpenForWriting(const std::string& path, int flags)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, 0666);
}

// Whether a map file of this type can hold levels: a regular file can; a folder is the system's
// own "Is a directory"; a device or a pipe would swallow the level (/dev/null, /dev/zero) or
// hand it to whoever reads, so it is never written.
FileError MapFileTypeProblem(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return FileError::System(EISDIR);
    return FileError::Of(FileProblem::NotRegularFile);
}

MapFileResult Failed(const FileError& error)
{
    return {false, EnglishText(error), error};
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

// The folder a file lies in, for new files next to it and for flushing its entries.
std::string FolderOf(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Where the name path leads once every link on the way is followed (a relative target counts from
// its link's folder), and each name passed on the way, path first. A name that is missing ends
// the way: a link that leads nowhere yet is where the file will be made. More links than the
// system follows (a loop) is the system's ELOOP.
struct LinkWay {
    std::vector<std::string> names;
    FileError error;
    const std::string& End() const { return names.back(); }
};

LinkWay FollowLinks(const std::string& path)
{
    constexpr int kMostLinks = 40;  // as Linux follows
    LinkWay way;
    way.names.push_back(path);
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(way.End().c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return way;
        if (hops == kMostLinks) {
            way.error = FileError::System(ELOOP);
            return way;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(way.End().c_str(), target.data(), target.size());
        if (n < 0) {
            way.error = FileError::System(errno);
            return way;
        }
        target.resize(static_cast<size_t>(n));
        const fs::path next(target);
        way.names.push_back(next.is_absolute() ? target : (fs::path(FolderOf(way.End())) / next).string());
    }
}

// Why the name path must not be written through: a loop of links, or a way that passes the name
// path's own backup (the name itself, another link to it, or a second name of the same file),
// whose levels the next start-up would take for the previous run's and replace.
FileError LinkWayProblem(const std::string& path, const LinkWay& way)
{
    if (way.error.failed())
        return way.error;
    struct stat backup {};
    if (::lstat((path + kBackupSuffix).c_str(), &backup) != 0)
        return {};
    for (const std::string& name : way.names) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && st.st_dev == backup.st_dev && st.st_ino == backup.st_ino)
            return FileError::Of(FileProblem::LinkToBackup);
    }
    return {};
}

// A new, empty file next to target with a name no one else uses (target + ".new-XXXXXX"),
// readable and writable like target when it exists, or as a newly created file would be.
// Returns its descriptor (negative, errno set, when it could not be made) and fills name.
int MakeNewFileBeside(const std::string& target, std::string& name)
{
    const fs::path path(target);
    name = (fs::path(FolderOf(target)) / (path.filename().string() + ".new-XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return fd;
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

// Makes renames in folder survive a crash; a folder that cannot be flushed costs nothing more.
void FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Copies size bytes from one file's position to the other's, in the kernel where it can
// (copy_file_range: no bytes pass through this process) and otherwise through one small buffer,
// so memory never grows with the file. A source that ends early is Incomplete.
FileError CopyBytes(int from, int to, uintmax_t size)
{
    bool inKernel = true;
    std::vector<char> buffer;
    uintmax_t copied = 0;
    while (copied < size) {
        const size_t want = static_cast<size_t>(std::min<uintmax_t>(size - copied, uintmax_t(1) << 30));
        ssize_t n = 0;
        if (inKernel) {
            n = ::copy_file_range(from, nullptr, to, nullptr, want, 0);
            // Older kernels and some file systems cannot; the positions have moved only by what was copied.
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                inKernel = false;
                continue;
            }
        } else {
            buffer.resize(64 * 1024);
            n = ::read(from, buffer.data(), std::min(want, buffer.size()));
            if (n > 0) {
                const WriteOutcome outcome = WriteAll(to, std::string_view(buffer.data(), static_cast<size_t>(n)));
                if (outcome.error != 0)
                    return FileError::System(outcome.error);
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileError::System(errno);
        if (n == 0)
            return FileError::Of(FileProblem::Incomplete);  // the file shrank while it was copied
        copied += static_cast<uintmax_t>(n);
    }
    return {};
}

// Whether a new backup may take the backup name: a link there is replaced (never written through)
// and so is an older backup, unless the user made it read-only; a folder, a pipe or a device
// placed there is someone else's and stays.
FileError BackupNameProblem(const std::string& backup)
{
    struct stat st {};
    if (::lstat(backup.c_str(), &st) != 0)
        return errno == ENOENT ? FileError() : FileError::System(errno);
    if (S_ISLNK(st.st_mode))
        return {};
    if (S_ISREG(st.st_mode)) {
        if (::faccessat(AT_FDCWD, backup.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
            return FileError::System(EACCES);
        return {};
    }
    return MapFileTypeProblem(st.st_mode);
}

MapResetResult NotBackedUp(const FileError& error)
{
    return {false, EnglishText(error), true, false, error};
}

// The map file is a regular file of its own: its name moves to the backup (replacing whatever was
// there in one step) and a new empty file takes the map file's name. The empty file is made first,
// so nothing can fail between the two renames but the system itself.
MapResetResult BackUpByRenaming(const std::string& path, const std::string& backup)
{
    std::string empty;
    const int fd = MakeNewFileBeside(path, empty);
    if (fd < 0)
        return NotBackedUp(FileError::System(errno));
    ::close(fd);
    if (std::rename(path.c_str(), backup.c_str()) != 0) {
        const FileError error = FileError::System(errno);
        ::unlink(empty.c_str());
        return NotBackedUp(error);
    }
    // Should this fail there is no map file, which the next save creates: the level is kept either way.
    if (std::rename(empty.c_str(), path.c_str()) != 0)
        ::unlink(empty.c_str());
    FlushFolder(FolderOf(path));
    return {};
}

// The map file is reached through a link or has other names: it must stay the same file, so its
// bytes are copied to a new file, flushed, renamed over the backup, and only then emptied, and
// only if the map file's name still leads to the very file that was copied.
MapResetResult BackUpByCopying(const std::string& path, const std::string& backup)
{
    const int in = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return NotBackedUp(FileError::System(errno));
    struct stat source {};
    const FileError problem = ::fstat(in, &source) != 0 ? FileError::System(errno) : MapFileTypeProblem(source.st_mode);
    if (problem.failed()) {  // replaced by something else since it was looked at
        ::close(in);
        return NotBackedUp(problem);
    }

    std::string temp;
    const int out = MakeNewFileBeside(backup, temp);
    if (out < 0) {
        const FileError error = FileError::System(errno);
        ::close(in);
        return NotBackedUp(error);
    }
    FileError error = CopyBytes(in, out, static_cast<uintmax_t>(source.st_size));
    struct stat after {};
    // A file that changed while it was copied has no complete copy.
    if (!error.failed() && (::fstat(in, &after) != 0 || after.st_size != source.st_size))
        error = FileError::Of(FileProblem::Incomplete);
    // On the disk before the level's only other copy is emptied.
    if (!error.failed() && ::fsync(out) != 0)
        error = FileError::System(errno);
    if (::close(out) != 0 && !error.failed())
        error = FileError::System(errno);
    if (!error.failed() && std::rename(temp.c_str(), backup.c_str()) != 0)
        error = FileError::System(errno);
    if (error.failed()) {
        ::unlink(temp.c_str());  // no cut copy is left behind
        ::close(in);
        return NotBackedUp(error);
    }
    FlushFolder(FolderOf(backup));

    MapResetResult result;
    const int map = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat now {};
    if (map < 0 || ::fstat(map, &now) != 0) {
        result.error = FileError::System(errno);
    } else if (now.st_dev != source.st_dev || now.st_ino != source.st_ino) {
        // Changed meanwhile, or a link to the backup name itself, which is the new backup now.
        result.error = FileError::Of(FileProblem::Incomplete);
    } else if (::ftruncate(map, 0) != 0) {
        result.error = FileError::System(errno);
    }
    result.emptied = !result.error.failed();
    if (map >= 0)
        ::close(map);
    ::close(in);
    return result;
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
    // Neither emptied nor backed up: copying the backup over itself, then saving through the
    // link, would lose every level it holds at the next start.
    if (const FileError problem = LinkWayProblem(path, FollowLinks(path)); problem.failed())
        return {true, std::string(), false, false, problem};
    struct stat map {};
    if (::stat(path.c_str(), &map) != 0) {
        if (errno != ENOENT)  // the folder cannot be searched: the first save says why
            return {true, std::string(), true, false, FileError::System(errno)};
        // No file yet: an empty one shows the designer where the levels will go.
        const int fd = OpenForWriting(path, 0);
        if (fd < 0)
            return {true, std::string(), true, false, FileError::System(errno)};
        ::close(fd);
        return {};
    }
    if (const FileError problem = MapFileTypeProblem(map.st_mode); problem.failed())
        return {true, std::string(), false, false, problem};
    if (map.st_size == 0)
        return {};  // no level to keep: an older backup stays as it is

    const std::string backup = path + kBackupSuffix;
    if (const FileError problem = BackupNameProblem(backup); problem.failed())
        return NotBackedUp(problem);  // without a backup, emptying would destroy the last saved level
    struct stat name {};
    const bool plain = ::lstat(path.c_str(), &name) == 0 && S_ISREG(name.st_mode) && name.st_nlink == 1;
    return plain ? BackUpByRenaming(path, backup) : BackUpByCopying(path, backup);
}

MapFileResult WriteMapFile(const TMapRecord& record, const std::string& path)
{
    return AppendToMapFile(FormatMapRecord(record), path);
}

MapFileResult AppendToMapFile(std::string_view bytes, const std::string& path)
{
    if (const FileError problem = LinkWayProblem(path, FollowLinks(path)); problem.failed())
        return Failed(problem);
    const int fd = OpenForWriting(path, O_APPEND);
    if (fd < 0)
        return Failed(FileError::System(errno));
    struct stat target {};
    FileError problem = ::fstat(fd, &target) != 0 ? FileError::System(errno) : MapFileTypeProblem(target.st_mode);
    // Whatever the editor writes it and the tools read back.
    if (!problem.failed() && static_cast<uintmax_t>(target.st_size) + bytes.size() > kMaxMapFileBytes)
        problem = FileError::Of(FileProblem::WouldBeTooLarge);
    if (problem.failed()) {
        ::close(fd);
        return Failed(problem);
    }
    // The whole record goes to the system at once; what the file received is counted, so a
    // write stopped part-way can be cut back.
    const WriteOutcome outcome = WriteAll(fd, bytes);
    const size_t written = outcome.written;
    int error = outcome.error;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return {};
    CutBack(path, bytes.substr(0, written));
    return Failed(FileError::System(error));
}

MapFileResult ReplaceMapFile(const TMapRecord& record, const std::string& path)
{
    const FileError error = ReplaceWholeFile(path, FormatMapRecord(record));
    return error.failed() ? Failed(error) : MapFileResult{};
}

PreparedFile PreparedFile::Prepare(const std::string& path, std::string_view bytes)
{
    PreparedFile prepared;
    if (bytes.size() > kMaxMapFileBytes) {
        prepared.error_ = FileError::Of(FileProblem::WouldBeTooLarge);
        return prepared;
    }
    const LinkWay way = FollowLinks(path);
    if (const FileError problem = LinkWayProblem(path, way); problem.failed()) {
        prepared.error_ = problem;
        return prepared;
    }
    // The designer's link stays: what it leads to is the file replaced.
    prepared.target_ = way.End();
    struct stat old {};
    if (::stat(prepared.target_.c_str(), &old) == 0) {
        if (const FileError problem = MapFileTypeProblem(old.st_mode); problem.failed()) {
            prepared.error_ = problem;
            return prepared;
        }
    }
    const int fd = MakeNewFileBeside(prepared.target_, prepared.temp_);
    if (fd < 0) {
        prepared.error_ = FileError::System(errno);
        prepared.temp_.clear();
        return prepared;
    }
    int error = WriteAll(fd, bytes).error;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        prepared.Discard();
        prepared.error_ = FileError::System(error);
    }
    return prepared;
}

PreparedFile::PreparedFile(PreparedFile&& other) noexcept
    : temp_(std::exchange(other.temp_, {})), target_(std::move(other.target_)), error_(other.error_)
{
}

PreparedFile& PreparedFile::operator=(PreparedFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        temp_ = std::exchange(other.temp_, {});
        target_ = std::move(other.target_);
        error_ = other.error_;
    }
    return *this;
}

FileError PreparedFile::Commit()
{
    if (error_.failed())
        return error_;
    // rename replaces the old file in one step: readers see the old content or the new, never part.
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        Discard();
        return FileError::System(error);
    }
    temp_.clear();
    return {};
}

void PreparedFile::Discard()
{
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

FileError ReplaceWholeFile(const std::string& path, std::string_view bytes)
{
    PreparedFile prepared = PreparedFile::Prepare(path, bytes);
    return prepared.Commit();
}

}  // namespace rb
