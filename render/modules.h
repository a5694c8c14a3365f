// Parts of the program that are loaded the first time they are used. Qt's SVG and print libraries
// cost every start-up their relocations and pages, and most sessions never export or print, so
// the code that needs them lives in small modules beside the program.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace render {

// The function `symbol` of the module `name` (a file name without "lib" or suffix), looked for
// where the program is installed and then in the build tree it came from; null when it cannot be
// loaded (the system's reason goes to the log, for a developer).
QFunctionPointer LoadModuleFunction(const char* name, const char* symbol);

// Tests look in other folders instead (an empty list restores the usual ones).
void SetModuleFolders(const QStringList& folders);

}  // namespace render
