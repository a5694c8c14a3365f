/*
 * Takes one level from the picture dialogs to a file on disk. Start() settles the options, path
 * and format, then either calls Write() at once or, when the solution is to be shown, solves a
 * copy of the level on the one-thread pool and posts the result back to the application's thread
 * for Write(). As in the booklet job, a newer search raises the older one's cancel flag and takes
 * a fresh one.
 */
#include "pictureexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "errorbox.h"
#include "outcomeline.h"
#include "picturefile.h"
#include "solver.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("PictureExport", text);
}

}  // namespace

PictureExport::PictureExport(QWidget* window) : QObject(window), window_(window)
{
    solverThread_.setMaxThreadCount(1);
}

PictureExport::~PictureExport()
{
    // Raised before the wait, so that a running search can stop early instead of being waited out
    // in full.
    if (cancel_)
        *cancel_ = true;
    solverThread_.clear();
    solverThread_.waitForDone();
}

void PictureExport::Start(const rb::Level& level, const QString& folder)
{
    const std::optional<dialogs::PictureChoice> choice = dialogs::AskPictureChoice(window_, choice_);
    if (!choice)
        return;
    choice_ = *choice;
    const QString suggested = QDir(folder).filePath(Tr("poziom.png"));
    QString path = dialogs::AskSaveFile(window_, Tr("Eksportuj obraz"), suggested,
                                        {Tr("Obraz PNG (*.png)"), Tr("Rysunek SVG (*.svg)")});
    if (path.isEmpty())
        return;
    // A bare name is taken as PNG: "level" becomes "level.png", while "level.svg" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    const render::PictureFormat format = render::FormatOfPath(path);
    // Refused before the search starts, so no solving time is spent on a name that cannot be
    // written. Write() can then rely on one of the two formats.
    if (format != render::PictureFormat::Png && format != render::PictureFormat::Svg) {
        const QString why = Tr("Obraz zapisuje się jako PNG albo SVG: nazwa pliku '%1' musi kończyć się na .png lub .svg")
                                .arg(QFileInfo(path).fileName());
        Fail(why, why);
        emit finished(path, false);
        return;
    }
    if (!choice_.solution) {
        Write(path, level, choice_, {});
        return;
    }
    // The search can take long: the window goes on while it runs, and a newer export replaces it.
    if (cancel_)
        *cancel_ = true;
    solverThread_.clear();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    QPointer<PictureExport> self(this);
    solverThread_.start([self, path, level, choice = choice_, cancel = cancel_] {
        rb::SolveLimits limits;
        limits.cancel = cancel.get();
        rb::SolveResult result = rb::Solve(level, limits);
        // The cancelled run ends here without posting, so it neither writes a file nor emits
        // finished().
        if (*cancel)
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, path, level, choice, result = std::move(result)] {
            if (self)
                self->Write(path, level, choice, result);
        });
    });
}

void PictureExport::Write(const QString& path, const rb::Level& level, const dialogs::PictureChoice& choice,
                          const rb::SolveResult& result)
{
    const render::PictureFormat format = render::FormatOfPath(path);
    // SVG is drawn in lines and letters: its size does not limit its sharpness, so it keeps 1x.
    const double scale = format == render::PictureFormat::Png ? choice.scale : 1;
    const render::LevelPicture picture = render::MakeLevelPicture(level, {choice.beams, choice.solution, scale}, result);
    QString error;
    const QByteArray bytes = render::EncodePicture(picture, format, scale, &error);
    // A failed encoding skips the write, so whatever stood at path is left alone. From here on
    // error is empty just when the picture was written.
    if (error.isEmpty())
        error = render::WriteWholeFile(path, bytes).error;
    if (!error.isEmpty())
        Fail(Tr("Nie udało się zapisać obrazu '%1': %2").arg(QDir::toNativeSeparators(path), error), error);
    else if (line_)
        line_->ShowWritten(path);
    emit finished(path, error.isEmpty());
}

void PictureExport::Fail(const QString& message, const QString& reason)
{
    errorbox::Show(message);
    if (line_)
        line_->ShowFailed(reason);
}

void PictureExport::SetOutcomeLine(OutcomeLine* line)
{
    line_ = line;
}
