// Opening a level from a map file ("Otwórz..." on the map tab, Ctrl+O, or a file dropped on the
// window): the file is indexed, the designer picks one of its levels when it holds several, and
// only that level is read into the document. A large file is indexed in the background with a
// progress line and a cancel button beside the open button; a newer open replaces it.
#pragma once

#include <QObject>
#include <QString>

class LevelDocument;
class MapReading;
class QLabel;
class QMimeData;
class QPushButton;
class QWidget;
namespace rb {
struct MapIndex;
}

class MapOpening : public QObject {
    Q_OBJECT
public:
    // window: the parent of its questions; page: the map tab, where the progress line stands.
    // Files are offered from the folder of mapPath.
    MapOpening(QWidget* window, QWidget* page, LevelDocument& document, const QString& mapPath);

    // Asks for a map file and opens it.
    void Ask();
    // Reads the file and shows one of its levels; errors go to the error box, nothing changes then.
    void Open(const QString& path);
    // A large map file is being read.
    bool IsReading() const;
    void Cancel();

    // The file a drag carries, when it carries exactly one local file; empty otherwise.
    static QString DraggedFile(const QMimeData* mime);

signals:
    // A reading has started or ended (Escape cancels it meanwhile).
    void readingShown(bool reading);

private:
    void Read(const QString& path, const rb::MapIndex& index);  // the level question, then the level
    void Progress(int percent);
    void ShowReading(bool reading);

    QWidget* window_;
    LevelDocument& document_;
    QString mapPath_;
    MapReading* reading_;
    QLabel* progress_;       // "reading the map... n%" beside the open button
    QPushButton* cancel_;
};
