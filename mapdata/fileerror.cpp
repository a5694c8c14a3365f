/*
 * Turns a problem code into English, using strerror's wording where an errno applies; Incomplete
 * carries no errno, so it borrows the text of EIO.
 */
#include "fileerror.h"

#include <cerrno>
#include <cstring>

namespace rb {

std::string EnglishText(const FileError& error)
{
    switch (error.problem) {
    case FileProblem::None: return std::string();
    case FileProblem::System: return std::strerror(error.sysErrno);
    case FileProblem::NotRegularFile: return "not a regular file";
    case FileProblem::TooLarge: return "the file is larger than any map file";
    case FileProblem::Incomplete: return std::strerror(EIO);
    case FileProblem::LinkToBackup: return "a link to its own backup, which every start replaces";
    case FileProblem::WouldBeTooLarge: return "the file would be larger than any map file";
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return std::string();
}

}  // namespace rb
