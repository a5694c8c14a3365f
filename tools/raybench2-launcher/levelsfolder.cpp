/*
 * Finds the designer's levels folder from two environment values, creates it and puts the shipped
 * tile picture into it when none is there. The steps run in that order and the first failure ends
 * them, returned as a problem with its path and system error. A start that finds folder and tile
 * in place changes nothing.
 */
#include "levelsfolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {

namespace fs = std::filesystem;

namespace {

// An unset variable (null) and an empty one both give false.
bool Absolute(const char* path)
{
    return path && path[0] == '/';
}

// The folder comes in by value and keeps its path, which the launcher's message for NoTile shows
// beside problemPath.
LevelsFolder Problem(LevelsFolder folder, FolderProblem problem, std::string path, int error)
{
    folder.problem = problem;
    folder.problemPath = std::move(path);
    folder.error = rb::FileError::System(error);
    return folder;
}

// Copies the file's bytes to a new file beside target, flushed, then renamed to target without
// replacing anything there. Returns 0 or the errno of the first step that failed.
int CopyWhole(const std::string& from, const std::string& target)
{
    // The temporary file lies in the target's own folder because link() cannot cross file systems.
    std::string temp = target + ".new-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return errno;
    ::close(fd);
    std::error_code ec;
    // mkstemp has already created the file, so without overwrite_existing the copy would fail.
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    int error = ec.value();
    if (error == 0) {
        // Gives mode 0644 whatever the shipped file has; the owner's write bit is also needed by
        // the open() below.
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read, ec);
        const int out = ::open(temp.c_str(), O_WRONLY | O_CLOEXEC);
        // Flushed before link() gives it its final name, so that name does not appear on unflushed
        // bytes.
        if (out < 0 || ::fsync(out) != 0)
            error = errno;
        if (out >= 0)
            ::close(out);
    }
    // link() never replaces: a Tile.bmp that appeared meanwhile is the designer's and stays.
    if (error == 0 && ::link(temp.c_str(), target.c_str()) != 0 && errno != EEXIST)
        error = errno;
    ::unlink(temp.c_str());
    // Still 0 when link() found a file already there (EEXIST): the folder has its tile, which is
    // all the caller needs.
    return error;
}

}  // namespace

LevelsFolder LevelsFolderFor(const char* xdgDataHome, const char* home)
{
    // Only builds the path and touches no disk. With "data" and "/home/u" the relative first value
    // is skipped, giving "/home/u/.local/share/raybench2".
    LevelsFolder folder;
    if (Absolute(xdgDataHome))
        folder.path = std::string(xdgDataHome) + "/raybench2";
    else if (Absolute(home))
        folder.path = std::string(home) + "/.local/share/raybench2";
    else
        folder.problem = FolderProblem::NoHome;
    return folder;
}

LevelsFolder PrepareLevelsFolder(const char* xdgDataHome, const char* home, const std::string& shippedTile)
{
    LevelsFolder folder = LevelsFolderFor(xdgDataHome, home);
    if (folder.problem != FolderProblem::None)
        return folder;

    std::error_code ec;
    fs::create_directories(folder.path, ec);
    if (!ec && !fs::is_directory(folder.path, ec))
        ec = std::make_error_code(std::errc::not_a_directory);  // a file in the folder's place
    if (ec)
        return Problem(folder, FolderProblem::CannotCreate, folder.path, ec.value());

    const std::string tile = folder.path + "/Tile.bmp";
    struct stat st {};
    // lstat does not follow links, so even a link to nowhere counts as a tile and is left alone.
    if (::lstat(tile.c_str(), &st) == 0)
        return folder;
    // Only ENOENT means there is no tile; after another error nothing is copied.
    if (errno != ENOENT)
        return Problem(folder, FolderProblem::NoTile, shippedTile, errno);
    if (const int error = CopyWhole(shippedTile, tile); error != 0)
        return Problem(folder, FolderProblem::NoTile, shippedTile, error);
    return folder;
}

}  // namespace launcher
