/*
 * Runs one booklet job from the option dialogs to a printed or written result. Start() picks the
 * levels and asks for the options and, for a PDF, the path. Without solutions it goes straight to
 * Print(); otherwise a task on the one-thread pool solves the levels in order and posts the
 * results back to the application's thread, where Print() runs. The task holds its own copies of
 * the records, rules and names, so the caller's lists may change meanwhile. cancel_ belongs to the
 * newest search, and starting another first raises the flag of the one before.
 */
#include "packprint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPagedPaintDevice>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "booklet.h"
#include "errorbox.h"
#include "outcomeline.h"
#include "picturefile.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("PackPrint", text);
}

}  // namespace

PackPrint::PackPrint(QWidget* window) : QObject(window), window_(window)
{
    solverThread_.setMaxThreadCount(1);
}

PackPrint::~PackPrint()
{
    // The flag goes up before the wait, or closing would last as long as the search still had to
    // run; clear() drops a task that has not started yet.
    if (cancel_)
        *cancel_ = true;
    solverThread_.clear();
    solverThread_.waitForDone();
}

void PackPrint::Start(const std::vector<rb::TMapRecord>& allRecords, const QString& title,
                      const std::vector<rb::SectorRule>& allSectors, const QStringList& allNames, const QString& folder,
                      const QList<int>& selected)
{
    if (allRecords.empty()) {
        Fail(Tr("Pakiet nie ma poziomów do wydrukowania"), Tr("pakiet nie ma poziomów"));
        emit finished(false);
        return;
    }
    // Indices out of range and repeats are dropped, and sorting restores the pack's order whatever
    // order the rows were selected in. With 5 records, a selection of 4, 1, 1, 9 becomes 1, 4.
    QList<int> chosen;
    for (int index : selected)
        if (index >= 0 && index < static_cast<int>(allRecords.size()) && !chosen.contains(index))
            chosen << index;
    std::sort(chosen.begin(), chosen.end());
    dialogs::BookletChoice initial = choice_;
    // A title typed earlier for this pack wins over the pack's name. The key stays the name passed
    // in, not the typed title.
    initial.title = titles_.value(title, title);
    initial.levels = static_cast<int>(allRecords.size());
    initial.selected = static_cast<int>(chosen.size());
    // One selected row is where the list stands after a level was opened, not a choice to print it.
    initial.all = chosen.size() <= 1;
    const std::optional<dialogs::BookletChoice> choice = dialogs::AskBookletChoice(window_, initial);
    if (!choice)
        return;
    choice_ = *choice;
    titles_[title] = choice_.title;
    std::vector<rb::TMapRecord> records;
    std::vector<rb::SectorRule> sectors;
    QStringList names;
    if (choice_.all || chosen.isEmpty()) {
        records = allRecords;
        sectors = allSectors;
        names = allNames;
    } else {
        for (int index : chosen) {
            records.push_back(allRecords[index]);
            // The rules and names may be fewer than the records: a level past their end gets
            // SectorRule::None and an empty name.
            sectors.push_back(size_t(index) < allSectors.size() ? allSectors[size_t(index)] : rb::SectorRule::None);
            names.push_back(index < allNames.size() ? allNames[index] : QString());
        }
    }
    QString pdfPath;
    if (choice_.toPdf) {
        pdfPath = dialogs::AskSaveFile(window_, Tr("Drukuj pakiet"), QDir(folder).filePath(Tr("pakiet.pdf")),
                                       {Tr("Dokument PDF (*.pdf)")});
        if (pdfPath.isEmpty())
            return;
        if (QFileInfo(pdfPath).suffix().isEmpty())
            pdfPath += QStringLiteral(".pdf");
    }
    if (!choice_.solutions) {
        Print(records, choice_, sectors, names, pdfPath, {});
        return;
    }
    // The older search keeps its own raised flag and the new one gets a fresh flag, so replacing
    // cancel_ cannot set the old search going again.
    if (cancel_)
        *cancel_ = true;
    solverThread_.clear();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    QPointer<PackPrint> self(this);
    solverThread_.start([self, records, choice = choice_, sectors, names, pdfPath, cancel = cancel_] {
        std::vector<rb::SolveResult> results;
        for (size_t i = 0; i < records.size(); ++i) {
            rb::Level level;
            level.record = records[i];
            level.sectors = i < sectors.size() ? sectors[i] : rb::SectorRule::None;
            rb::SolveLimits limits;
            // limits holds a bare pointer; the shared pointer captured as cancel keeps the flag
            // alive after cancel_ has been replaced.
            limits.cancel = cancel.get();
            results.push_back(rb::Solve(level, limits));
            // A run told to stop posts nothing, not even the levels it has already solved.
            if (*cancel)
                return;
        }
        // Called on the pool's thread, this queues the lambda for the application object's thread.
        // self is tested there, since the PackPrint may have been destroyed in the meantime.
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [self, records, choice, sectors, names, pdfPath, results = std::move(results)] {
                                      if (self)
                                          self->Print(records, choice, sectors, names, pdfPath, results);
                                  });
    });
}

void PackPrint::Print(const std::vector<rb::TMapRecord>& records, const dialogs::BookletChoice& choice,
                      const std::vector<rb::SectorRule>& sectors, const QStringList& names, const QString& pdfPath,
                      const std::vector<rb::SolveResult>& results)
{
    render::BookletOptions options;
    options.title = choice.title;
    options.perPage = choice.perPage;
    options.solutions = choice.solutions;
    options.levelSectors = sectors;
    options.names = names;
    if (!pdfPath.isEmpty()) {
        const render::WriteResult written = render::WriteWholeFile(pdfPath, render::BookletPdf(records, options, results));
        if (!written.ok())
            Fail(Tr("Nie udało się zapisać pakietu '%1': %2").arg(QDir::toNativeSeparators(pdfPath), written.error),
                 written.error);
        else if (line_)
            line_->ShowWritten(pdfPath);
        emit finished(written.ok());
        return;
    }
    QString error;
    const std::unique_ptr<QPagedPaintDevice> printer = dialogs::NewPrinter(choice.title, &error);
    if (!printer) {
        Fail(Tr("Nie udało się wydrukować pakietu: %1").arg(error), error);
        emit finished(false);
        return;
    }
    if (!dialogs::AskPrinter(window_, *printer)) {
        emit finished(false);
        return;
    }
    const bool printed = render::DrawBooklet(*printer, records, options, results) > 0;
    if (!printed)
        Fail(Tr("Nie udało się wydrukować pakietu: drukarka nie przyjęła stron"), Tr("drukarka nie przyjęła stron"));
    else if (line_)
        line_->ShowPrinted();
    emit finished(printed);
}

void PackPrint::Fail(const QString& message, const QString& reason)
{
    errorbox::Show(message);
    if (line_)
        line_->ShowFailed(reason);
}

void PackPrint::SetOutcomeLine(OutcomeLine* line)
{
    line_ = line;
}
