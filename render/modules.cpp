#include "modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace render {

namespace {

QStringList& FoldersSet()
{
    static QStringList folders;
    return folders;
}

}  // namespace

void SetModuleFolders(const QStringList& folders)
{
    FoldersSet() = folders;
}

QFunctionPointer LoadModuleFunction(const char* name, const char* symbol)
{
    // Installed, the modules sit in the library folder relative to the program; in the build
    // tree (tests, benchmarks) in one folder for every program built there.
    const QStringList folders = !FoldersSet().isEmpty()
                                    ? FoldersSet()
                                    : QStringList{QCoreApplication::applicationDirPath() + QStringLiteral("/" RB_MODULE_INSTALL_RELDIR),
                                                  QStringLiteral(RB_MODULE_BUILD_DIR)};
    QString reason;
    for (const QString& folder : folders) {
        QLibrary library(QDir(folder).filePath(QString::fromUtf8(name)));
        // The library stays loaded when the object goes: its functions serve the rest of the run.
        if (QFunctionPointer function = library.resolve(symbol))
            return function;
        if (reason.isEmpty())
            reason = library.errorString();
    }
    qWarning("%s", qPrintable(reason));
    return nullptr;
}

}  // namespace render
