// "Eksportuj obraz...": the level being edited as a PNG or SVG picture, drawn by the renderer the
// preview uses. The solution, when the picture shows it, is searched for on a thread of its own,
// so the window goes on working; the file is written whole or not at all.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "dialogs.h"
#include "rules.h"
#include "solver.h"

class OutcomeLine;
class QWidget;

class PictureExport : public QObject {
    Q_OBJECT
public:
    explicit PictureExport(QWidget* window);
    ~PictureExport() override;  // stops a running search

    // Asks what the picture shows and where it goes (suggesting a file in folder), then writes it.
    // Failures go to the error box.
    void Start(const rb::Level& level, const QString& folder);

    // Where the end of each print or export is told; none: the error box alone.
    void SetOutcomeLine(OutcomeLine* line);

signals:
    // The picture has been written to path (or could not be: the error box said why).
    void finished(const QString& path, bool written);

private:
    void Write(const QString& path, const rb::Level& level, const dialogs::PictureChoice& choice,
               const rb::SolveResult& result);

    // Tells the error box and the outcome line why nothing was written.
    void Fail(const QString& message, const QString& reason);

    QWidget* window_;
    QPointer<OutcomeLine> line_;
    dialogs::PictureChoice choice_;  // the last one, offered again
    QThreadPool solverThread_;
    std::shared_ptr<std::atomic<bool>> cancel_;
};
