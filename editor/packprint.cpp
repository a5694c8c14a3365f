#include "packprint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPagedPaintDevice>
#include <memory>
#include <QWidget>

#include "booklet.h"
#include "errorbox.h"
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
    if (cancel_)
        *cancel_ = true;
    solverThread_.clear();
    solverThread_.waitForDone();
}

void PackPrint::Start(const std::vector<rb::TMapRecord>& records, const QString& title,
                      const std::vector<rb::SectorRule>& sectors, const QStringList& names, const QString& folder)
{
    if (records.empty()) {
        errorbox::Show(Tr("Pakiet nie ma poziomów do wydrukowania"));
        emit finished(false);
        return;
    }
    dialogs::BookletChoice initial = choice_;
    initial.title = title;
    const std::optional<dialogs::BookletChoice> choice = dialogs::AskBookletChoice(window_, initial);
    if (!choice)
        return;
    choice_ = *choice;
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
            limits.cancel = cancel.get();
            results.push_back(rb::Solve(level, limits));
            if (*cancel)
                return;
        }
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
            errorbox::Show(Tr("Nie udało się zapisać pakietu '%1': %2").arg(QDir::toNativeSeparators(pdfPath), written.error));
        emit finished(written.ok());
        return;
    }
    QString error;
    const std::unique_ptr<QPagedPaintDevice> printer = dialogs::NewPrinter(choice.title, &error);
    if (!printer) {
        errorbox::Show(Tr("Nie udało się wydrukować pakietu: %1").arg(error));
        emit finished(false);
        return;
    }
    if (!dialogs::AskPrinter(window_, *printer)) {
        emit finished(false);
        return;
    }
    const bool printed = render::DrawBooklet(*printer, records, options, results) > 0;
    if (!printed)
        errorbox::Show(Tr("Nie udało się wydrukować pakietu: drukarka nie przyjęła stron"));
    emit finished(printed);
}
