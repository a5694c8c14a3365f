#include "program.h"

#include <QApplication>

#include <QDir>
#include <QFileInfo>

#include "errorbox.h"
#include "fonts.h"
#include "main.h"
#include "mapfile.h"
#include "tileimage.h"

namespace {

// Names the map file and, for a link, where it leads: "map.RBM" linked to /dev/zero looks like
// any file in the folder, and the target is what the designer must change.
QString UnusableMapFileMessage(const QString& mapPath, const rb::FileError& error)
{
    const QString reason = QString::fromStdString(rb::EnglishText(error));
    const QFileInfo map(mapPath);
    if (map.isSymLink())
        return QCoreApplication::translate("TForm1", "Mapy nie mogą być zapisywane do pliku 'map.RBM' (łącze do '%1'): %2.")
            .arg(map.symLinkTarget(), reason);
    return QCoreApplication::translate("TForm1", "Mapy nie mogą być zapisywane do pliku 'map.RBM': %1.").arg(reason);
}

}  // namespace

std::unique_ptr<TForm1> StartEditor(const QString& folder)
{
    const QString tilePath = folder.isEmpty() ? QStringLiteral("Tile.bmp") : QDir(folder).filePath(QStringLiteral("Tile.bmp"));
    const QString mapPath = folder.isEmpty() ? QStringLiteral("map.RBM") : QDir(folder).filePath(QStringLiteral("map.RBM"));
    TileLoad tile = LoadTileImage(tilePath);
    if (!tile.ok())  // the user knows the picture by its bare name, wherever the folder is
        throw StartupError(tile.error.replace(tilePath, QStringLiteral("Tile.bmp")).toStdString());
    auto form = std::make_unique<TForm1>(tile.image, mapPath);  // draws the blank board

    const rb::MapResetResult reset = rb::ResetMapFile(mapPath.toStdString());
    form->SetFirstSaveReplaces(!reset.emptied);
    form->ReadPackAfterReset();
    form->show();
    if (!reset.backedUp)
        errorbox::Show(QCoreApplication::translate("TForm1", "Nie udało się zachować poprzedniej mapy jako "
                                                             "'map.RBM.bak': %1. Pierwszy zapis zastąpi plik 'map.RBM'.")
                           .arg(QString::fromStdString(reset.backupReason)));
    if (!reset.usable)
        errorbox::Show(UnusableMapFileMessage(mapPath, reset.error));
    return form;
}

int RunEditor(QApplication& app, const QString& folder)
{
    // The form was laid out in "MS Sans Serif" 8pt; its texts only fit in that face's widths.
    fonts::UseWindowFont();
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
