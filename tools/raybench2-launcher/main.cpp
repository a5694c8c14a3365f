// raybench2-launcher: what the desktop menu runs. Prepares the designer's levels folder, then
// becomes the editor working in it. Whatever stops it is shown in the editor's error box, since
// a program started from the menu has no terminal anyone reads.
#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "errorbox.h"
#include "levelsfolder.h"

namespace {

namespace fs = std::filesystem;

QString Words(const launcher::LevelsFolder& folder)
{
    const QString reason = QString::fromStdString(rb::EnglishText(folder.error));
    const QString path = QString::fromStdString(folder.problemPath);
    switch (folder.problem) {
    case launcher::FolderProblem::None: break;
    case launcher::FolderProblem::NoHome:
        return QCoreApplication::translate("Launcher", "Nie ma gdzie zapisywać poziomów: zmienna HOME nie wskazuje "
                                                       "folderu, a XDG_DATA_HOME nie jest ustawiona.");
    case launcher::FolderProblem::CannotCreate:
        return QCoreApplication::translate("Launcher", "Nie można utworzyć folderu na poziomy '%1': %2.")
            .arg(path, reason);
    case launcher::FolderProblem::NoTile:
        return QCoreApplication::translate("Launcher", "Nie można skopiować pliku Tile.bmp z '%1' do folderu '%2': %3.")
            .arg(path, QString::fromStdString(folder.path), reason);
    }
    return QString();
}

// Shows the error box and ends the launcher. The message goes to standard error too, for a start
// from a terminal, and there only when no display is there to show a box on.
[[noreturn]] void Fail(int argc, char** argv, const QString& message)
{
    std::fprintf(stderr, "raybench2-launcher: %s\n", qPrintable(message));
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM")) {
        QApplication app(argc, argv);
        // For the install test: the box's title and text on standard error instead of a modal box.
        if (qEnvironmentVariableIsSet("RB_ERROR_BOX_TO_STDERR"))
            errorbox::SetSink([](const QString& title, const QString& text) {
                std::fprintf(stderr, "[error box] %s: %s\n", qPrintable(title), qPrintable(text));
            });
        errorbox::Show(message);
    }
    std::exit(1);
}

}  // namespace

int main(int argc, char* argv[])
{
    // The editor and the shipped tile sit at fixed places relative to this program, whatever the
    // install prefix, and also when the program is reached through a link.
    std::error_code ec;
    const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
    const std::string editor = (bin / "raybench2").string();
    const std::string shippedTile = (bin / RB_DATA_FROM_BIN / "Tile.bmp").lexically_normal().string();

    const launcher::LevelsFolder folder =
        launcher::PrepareLevelsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), shippedTile);
    if (folder.problem != launcher::FolderProblem::None)
        Fail(argc, argv, Words(folder));
    if (::chdir(folder.path.c_str()) != 0)
        Fail(argc, argv, QCoreApplication::translate("Launcher", "Nie można otworzyć folderu na poziomy '%1': %2.")
                             .arg(QString::fromStdString(folder.path),
                                  QString::fromStdString(rb::EnglishText(rb::FileError::System(errno)))));

    std::vector<char*> arguments(argv, argv + argc + 1);  // with argv's closing null
    std::string name = editor;
    arguments[0] = name.data();
    ::execv(editor.c_str(), arguments.data());
    Fail(argc, argv, QCoreApplication::translate("Launcher", "Nie można uruchomić edytora '%1': %2.")
                         .arg(QString::fromStdString(editor),
                              QString::fromStdString(rb::EnglishText(rb::FileError::System(errno)))));
}
