#include "program.h"

#include <QApplication>

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStringList>

#include <QFile>
#include <cstdio>
#include <optional>

#include "dialogs.h"
#include "errorbox.h"
#include "levelsettings.h"
#include "recovery.h"
#include "fonts.h"
#include "fileerrortext.h"
#include "main.h"
#include "mapfile.h"
#include "texts.h"
#include "tileimage.h"

namespace {

// Names the map file and, for a link, where it leads: "map.RBM" linked to /dev/zero looks like
// any file in the folder, and the target is what the designer must change.
QString UnusableMapFileMessage(const QString& mapPath, const rb::FileError& error)
{
    const QString reason = texts::FileErrorText(error);
    const QFileInfo map(mapPath);
    if (map.isSymLink())
        return QCoreApplication::translate("TForm1", "Mapy nie mogą być zapisywane do pliku 'map.RBM' (łącze do '%1'): %2.")
            .arg(map.symLinkTarget(), reason);
    return QCoreApplication::translate("TForm1", "Mapy nie mogą być zapisywane do pliku 'map.RBM': %1.").arg(reason);
}

// Offers the levels that windows gone without a clean close left for recovery, before anything in
// the folder changes. The one the designer takes is returned; those given up are removed, and a
// file that cannot be read is named and kept as it is.
std::optional<recovery::Snapshot> AskRecovery(const QString& folder)
{
    std::optional<recovery::Snapshot> taken;
    for (recovery::Orphan& orphan : recovery::ClaimOrphans(folder)) {
        if (taken)
            break;  // the rest wait for another start
        QFile file(orphan.path);
        QString error;
        std::optional<recovery::Snapshot> snapshot;
        if (file.open(QIODevice::ReadOnly))
            snapshot = recovery::Parse(file.readAll(), &error);
        else
            error = file.errorString();
        if (!snapshot) {
            errorbox::Show(QCoreApplication::translate("TForm1", "Nie można odczytać pliku przywracania '%1' (%2). "
                                                                 "Plik zostaje bez zmian.")
                               .arg(QDir::toNativeSeparators(orphan.path), error));
            continue;
        }
        const QString question =
            QCoreApplication::translate("TForm1", "Przywrócić niezapisany poziom z %1 (poziom %2 pakietu '%3')?")
                .arg(snapshot->savedAt.toLocalTime().toString(QStringLiteral("HH:mm")))
                .arg(snapshot->number)
                .arg(QFileInfo(snapshot->packPath).fileName());
        if (dialogs::Ask(nullptr, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes)
            taken = snapshot;
        orphan.Discard();  // a restored level is kept again by the window that shows it
    }
    return taken;
}

// The previous run's levels go to the backup with their settings, so restoring them brings both.
void KeepSettingsWithBackup(const QString& mapPath)
{
    const QString settings = levelsettings::SettingsPath(mapPath);
    if (QFileInfo::exists(settings))
        std::rename(QFile::encodeName(settings).constData(),
                    QFile::encodeName(levelsettings::SettingsPath(mapPath + QString::fromStdString(rb::kBackupSuffix))).constData());
}

}  // namespace

std::unique_ptr<TForm1> StartEditor(const QString& folder)
{
    const QString tilePath = folder.isEmpty() ? QStringLiteral("Tile.bmp") : QDir(folder).filePath(QStringLiteral("Tile.bmp"));
    const QString mapPath = folder.isEmpty() ? QStringLiteral("map.RBM") : QDir(folder).filePath(QStringLiteral("map.RBM"));
    // Qt's own words (Cancel, the file dialog) in the window's language from the start.
    texts::InstallQtPolish();
    TileLoad tile = LoadTileImage(tilePath);
    if (!tile.ok())  // the user knows the picture by its bare name, wherever the folder is
        throw StartupError(tile.error.replace(tilePath, QStringLiteral("Tile.bmp")).toStdString());
    auto form = std::make_unique<TForm1>(tile.image, mapPath);  // draws the blank board

    const std::optional<recovery::Snapshot> recovered = AskRecovery(QFileInfo(mapPath).absolutePath());
    const bool hadLevels = QFileInfo(mapPath).size() > 0;
    const rb::MapResetResult reset = rb::ResetMapFile(mapPath.toStdString());
    if (hadLevels && reset.backedUp && reset.emptied)
        KeepSettingsWithBackup(mapPath);
    form->SetFirstSaveReplaces(!reset.emptied);
    form->ReadPackAfterReset();
    if (recovered)
        form->RestoreRecovered(*recovered);
    form->show();
    if (!reset.backedUp)
        errorbox::Show(QCoreApplication::translate("TForm1", "Nie udało się zachować poprzedniej mapy jako "
                                                             "'map.RBM.bak': %1. Pierwszy zapis zastąpi plik 'map.RBM'.")
                           .arg(texts::FileErrorText(reset.error)));
    if (!reset.usable)
        errorbox::Show(UnusableMapFileMessage(mapPath, reset.error));
    return form;
}

namespace {

// Qt's Fusion style draws every group box's frame from a PNG in Qt's own resources, loaded
// without naming its format; Qt then loads every image-format plugin (SVG, JPEG, GIF, ICO, with
// the libraries behind them) to ask each whether it reads the file, which costs a start-up a
// sixth of its memory over an empty window. Loaded once here while no plugin can be found, the
// picture comes from Qt's built-in PNG reader and stays in the pixmap cache, where the style
// finds it; the plugins stay where they are for whatever needs them later.
void LoadStylePicturesWithoutPlugins()
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    QPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    QCoreApplication::setLibraryPaths(paths);
}

}  // namespace

int RunEditor(QApplication& app, const QString& folder)
{
    // The form was laid out in "MS Sans Serif" 8pt; its texts only fit in that face's widths.
    fonts::UseWindowFont();
    LoadStylePicturesWithoutPlugins();
    try {
        const std::unique_ptr<TForm1> form = StartEditor(folder);
        return app.exec();
    } catch (const std::exception& e) {
        // Only start-up failures get here: handlers report their own errors.
        errorbox::Show(QString::fromStdString(e.what()));
    } catch (...) {
        errorbox::Show(QString());
    }
    return 1;
}
