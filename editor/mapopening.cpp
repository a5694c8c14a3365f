#include "mapopening.h"

#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "dialogs.h"
#include "errorbox.h"
#include "fileerrortext.h"
#include "leveldocument.h"
#include "mapreader.h"
#include "mapreading.h"

MapOpening::MapOpening(QWidget* window, QWidget* page, LevelDocument& document, const QString& mapPath)
    : QObject(window), window_(window), document_(document), mapPath_(mapPath), reading_(new MapReading(this))
{
    // Beside the open button on the map tab, shown only while a large file is read.
    progress_ = new QLabel(page);
    progress_->setObjectName(QStringLiteral("OpenProgress"));
    cancel_ = new QPushButton(page);
    cancel_->setObjectName(QStringLiteral("BCancelOpen"));
    cancel_->setGeometry(372, 8, 56, 25);
    ShowReading(false);
    connect(reading_, &MapReading::progress, this, &MapOpening::Progress);
    connect(reading_, &MapReading::finished, this, &MapOpening::Read);
    connect(cancel_, &QPushButton::clicked, this, &MapOpening::Cancel);
}

void MapOpening::Ask()
{
    const QString folder = QFileInfo(mapPath_).absolutePath();
    const QString path = dialogs::AskMapFile(window_, folder);
    if (!path.isEmpty())
        Open(path);
}

void MapOpening::Open(const QString& path)
{
    reading_->Start(path);
}

bool MapOpening::IsReading() const
{
    return reading_->Running();
}

void MapOpening::Cancel()
{
    reading_->Cancel();
    ShowReading(false);
}

QString MapOpening::DraggedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
        return QString();
    return mime->urls().front().toLocalFile();
}

void MapOpening::ShowReading(bool reading)
{
    // Set each time: fitting the page's labels to their texts (on a language switch) would give
    // this one, empty until a reading starts, the width of nothing.
    progress_->setGeometry(232, 8, 140, 25);
    progress_->setVisible(reading);
    cancel_->setVisible(reading);
    cancel_->setText(tr("Anuluj"));
    emit readingShown(reading);
}

void MapOpening::Progress(int percent)
{
    progress_->setText(tr("Wczytywanie: %1%").arg(percent));
    ShowReading(true);
}

void MapOpening::Read(const QString& path, const rb::MapIndex& index)
{
    ShowReading(false);
    QString problem = texts::MapReadErrorText(index.failure);
    if (problem.isEmpty() && index.LevelCount() == 0)
        problem = texts::NoMapText();
    if (!problem.isEmpty()) {
        errorbox::Show(tr("Nie można otworzyć mapy '%1': %2").arg(path, problem));
        return;
    }
    // Map files are capped in size, so the count of their levels fits an int.
    const int count = static_cast<int>(index.LevelCount());
    const int chosen = count == 1 ? 0 : dialogs::AskLevel(window_, count);
    if (chosen < 0 || chosen >= count)
        return;
    // Only the chosen level is parsed, from the file as indexed: one changed since is refused.
    const rb::MapLevelResult level = rb::ReadIndexedLevel(index, static_cast<size_t>(chosen));
    if (!level.ok()) {
        errorbox::Show(tr("Nie można otworzyć mapy '%1': %2").arg(path, texts::MapReadErrorText(level.failure)));
        return;
    }
    document_.Open(level.record);
}
