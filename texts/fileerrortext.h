// Why a file could not be read or written, in words.
#pragma once

#include <QString>

#include "fileerror.h"
#include "mapreader.h"

namespace texts {

// The reason as a phrase to follow a colon: "brak miejsca na dysku" / "no space left on the
// disk". System errors a user can meet are worded one by one; any other names its number.
// Empty for no error.
QString FileErrorText(const rb::FileError& error);

// Why a file is no map file, or could not be read: "wiersz 12: oczekiwano numeru sektora, jest
// 'x'" / "line 12: expected a sector number, found 'x'". Empty for no error.
QString MapReadErrorText(const rb::MapReadError& error);

// A file that was read whole and holds no level: "plik nie zawiera żadnej mapy" / "the file
// holds no map".
QString NoMapText();

// A part of the program that is loaded on first use could not be: "nie można wczytać części
// programu 'raybench2-svg'" / "the part of the program 'raybench2-svg' cannot be loaded".
QString MissingModuleText(const QString& module);

}  // namespace texts
