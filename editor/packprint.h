// "Drukuj pakiet...": a pack of levels printed as a booklet (render/booklet.h), to a printer
// through the print dialog or to a PDF file. The solutions are searched for on a thread of their
// own first, so the window goes on working; the booklet is then drawn on the window's thread.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <vector>

#include "dialogs.h"
#include "maprecord.h"
#include "rules.h"
#include "solver.h"

class OutcomeLine;
class QWidget;

class PackPrint : public QObject {
    Q_OBJECT
public:
    explicit PackPrint(QWidget* window);
    ~PackPrint() override;  // stops a running search

    // Asks for the booklet's options and where it goes (a PDF file suggested in folder, or a
    // printer), then prints the records in their order as levels 1, 2, ..., each played by its
    // own sector rule and titled by its name: all of them, or those at the indices selected when
    // the user chooses so (all is offered first unless several are selected). title is the pack's
    // name: the booklet's title unless one was typed for that pack before. Failures go to the
    // error box.
    void Start(const std::vector<rb::TMapRecord>& records, const QString& title,
               const std::vector<rb::SectorRule>& sectors, const QStringList& names, const QString& folder,
               const QList<int>& selected = {});

    // Where the end of each print or export is told; none: the error box alone.
    void SetOutcomeLine(OutcomeLine* line);

signals:
    // The booklet has been printed or written (or could not be: the error box said why).
    void finished(bool printed);

private:
    void Print(const std::vector<rb::TMapRecord>& records, const dialogs::BookletChoice& choice,
               const std::vector<rb::SectorRule>& sectors, const QStringList& names, const QString& pdfPath,
               const std::vector<rb::SolveResult>& results);

    // Tells the error box and the outcome line why nothing was written.
    void Fail(const QString& message, const QString& reason);

    QWidget* window_;
    QPointer<OutcomeLine> line_;
    dialogs::BookletChoice choice_;
    QHash<QString, QString> titles_;  // the title typed last, by the pack's name
    QThreadPool solverThread_;
    std::shared_ptr<std::atomic<bool>> cancel_;
};
