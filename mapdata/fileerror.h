// Why a file could not be read or written, as a code: the libraries report what happened and
// every surface words it in its user's language (the window through its translations). The
// English words here serve the command-line tools, logs and tests.
#pragma once

#include <string>

namespace rb {

enum class FileProblem {
    None,
    System,          // the system refused: sysErrno says why (ENOSPC, EACCES, EISDIR, ...)
    NotRegularFile,  // a pipe, a device, a socket, or a link to one
    TooLarge,        // larger than any file of its kind, so not read at all
    Incomplete,      // fewer bytes arrived than the file holds (it changed, or the disk failed)
    LinkToBackup,    // a link that is, or leads to, the file's own backup, which start-up replaces
    WouldBeTooLarge, // the write would make the file larger than any reader reads: nothing written
};

struct FileError {
    FileProblem problem = FileProblem::None;
    int sysErrno = 0;  // FileProblem::System only

    static FileError System(int errnoValue) { return {FileProblem::System, errnoValue}; }
    static FileError Of(FileProblem problem) { return {problem, 0}; }
    bool failed() const { return problem != FileProblem::None; }
    bool operator==(const FileError&) const = default;
};

// The problem in English: the system's own text for System ("No space left on device"),
// a fixed sentence fragment otherwise ("not a regular file").
std::string EnglishText(const FileError& error);

}  // namespace rb
