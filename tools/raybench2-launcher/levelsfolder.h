// The designer's levels folder, where the editor started from the desktop menu reads Tile.bmp and
// writes map.RBM: $XDG_DATA_HOME/raybench2, or ~/.local/share/raybench2 without it.
#pragma once

#include <string>

#include "fileerror.h"

namespace launcher {

enum class FolderProblem {
    None,
    NoHome,        // neither XDG_DATA_HOME nor HOME names a folder: there is no place for levels
    CannotCreate,  // the folder (or one above it) cannot be made: path, error
    NoTile,        // the shipped Tile.bmp cannot be put into the folder: path (the shipped file), error
};

struct LevelsFolder {
    std::string path;  // the levels folder, once known
    FolderProblem problem = FolderProblem::None;
    std::string problemPath;  // the file or folder the problem is about
    rb::FileError error;
};

// Where the levels go, by the XDG base directory rules: an empty or relative XDG_DATA_HOME is
// ignored; HOME must be absolute. Either argument may be null (unset).
LevelsFolder LevelsFolderFor(const char* xdgDataHome, const char* home);

// Makes the folder (and those above it) and, when it holds no Tile.bmp (nor a link by that name),
// puts a copy of the shipped one there, whole or not at all. A Tile.bmp already there is the
// designer's own and stays.
LevelsFolder PrepareLevelsFolder(const char* xdgDataHome, const char* home, const std::string& shippedTile);

}  // namespace launcher
