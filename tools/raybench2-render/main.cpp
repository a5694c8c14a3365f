// raybench2-render: pictures of levels (PNG, SVG) and booklets to print (PDF) from map files,
// drawn by the same renderer as the editor's preview. Needs no display.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <vector>

#include "booklet.h"
#include "levelsettings.h"
#include "mapfile.h"
#include "mapreader.h"
#include "options.h"
#include "picturefile.h"
#include "solver.h"
#include "texts.h"

namespace {

enum ExitStatus { kWritten = 0, kBadInput = 2 };

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
}

int Fail(const QString& message)
{
    Print(stderr, QStringLiteral("raybench2-render: %1\n").arg(message));
    return kBadInput;
}

struct Output {
    QString path;
    QByteArray bytes;
};

// Writes every output or none: when one fails, those already written by this run are removed
// (and the folder, when this run made it).
int WriteAll(const std::vector<Output>& outputs, const QString& madeFolder)
{
    std::vector<QString> written;
    for (const Output& out : outputs) {
        const render::WriteResult result = render::WriteWholeFile(out.path, out.bytes);
        if (!result.ok()) {
            for (const QString& path : written)
                QFile::remove(path);
            if (!madeFolder.isEmpty())
                QDir().rmdir(madeFolder);
            return Fail(QStringLiteral("%1: cannot write: %2").arg(out.path, result.error));
        }
        written.push_back(out.path);
    }
    return kWritten;
}

// Qt's notes about the environment are no business of the tool's user: without XDG_RUNTIME_DIR
// (a shell with no login session, a build machine) Qt says so on every run and goes on with a
// folder of its own choice. Everything else Qt says still reaches standard error.
QtMessageHandler qtHandler = nullptr;

void DropEnvironmentNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
}

// Messages are in English, whatever language the booklet is drawn in: from here on the texts
// library's words (the system's reasons for a failed write) are English too.
void SpeakEnglish(bool& english)
{
    if (!english)
        english = texts::InstallEnglish(QCoreApplication::instance());
}

}  // namespace

int main(int argc, char** argv)
{
    // Pictures need fonts but no screen: without a platform asked for, the offscreen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(DropEnvironmentNotes);
    QGuiApplication app(argc, argv);

    QStringList arguments = app.arguments();
    arguments.removeFirst();
    const RenderOptions options = ParseRenderOptions(arguments);
    if (options.help) {
        Print(stdout, RenderUsage());
        return kWritten;
    }
    if (!options.error.isEmpty()) {
        Print(stderr, QStringLiteral("raybench2-render: %1\n\n%2").arg(options.error, RenderUsage()));
        return kBadInput;
    }
    render::PictureFormat format = render::FormatOfPath(options.output);
    // The booklet's words in its language; pictures have no words.
    bool textsEnglish = false;
    if (options.english || format != render::PictureFormat::Pdf)
        SpeakEnglish(textsEnglish);

    const rb::MapReadResult read = rb::ReadMapFile(QFile::encodeName(options.input).toStdString());
    if (!read.ok()) {
        // The reader's parse errors name their line; anything else is why the file could not be read.
        const QString why = QString::fromStdString(read.error);
        return Fail(QStringLiteral("%1: %2%3").arg(options.input, why.startsWith(QLatin1String("line ")) ? QString()
                                                                                                           : QStringLiteral("cannot read: "),
                                                   why));
    }
    if (read.records.empty())
        return Fail(QStringLiteral("%1: holds no level (an empty map file)").arg(options.input));
    const int count = static_cast<int>(read.records.size());
    if (options.level > count)
        return Fail(QStringLiteral("%1 holds %2 level(s); there is no level %3").arg(options.input).arg(count).arg(options.level));

    // Each level plays by the rule kept for it beside the map file (and carries its name), unless
    // --sectors says otherwise.
    QList<LevelSettings> kept(count);
    if (!options.sectorsGiven) {
        const levelsettings::ReadResult settings = levelsettings::Read(levelsettings::SettingsPath(options.input));
        if (settings.ok() && !settings.entries.isEmpty()) {
            QList<QByteArray> levels;
            for (const rb::TMapRecord& record : read.records)
                levels.push_back(QByteArray::fromStdString(rb::FormatMapRecord(record)));
            kept = levelsettings::Match(settings.entries, levels);
        }
    }
    const auto ruleOf = [&](int index) { return options.sectorsGiven ? options.sectors : kept[index].sectors; };

    std::vector<int> chosen;  // indices from 0
    if (options.level > 0)
        chosen = {options.level - 1};
    else if (options.all || format == render::PictureFormat::Pdf)
        for (int i = 0; i < count; ++i)
            chosen.push_back(i);
    else
        chosen = {count - 1};  // the level saved last, as the editor's open offers first

    if (format == render::PictureFormat::Pdf) {
        std::vector<rb::TMapRecord> records;
        render::BookletOptions booklet;
        for (int i : chosen) {
            records.push_back(read.records[i]);
            booklet.levelSectors.push_back(ruleOf(i));
            booklet.names.push_back(kept[i].name);
        }
        booklet.title = options.title.isEmpty() ? QFileInfo(options.input).fileName() : options.title;
        booklet.perPage = options.perPage;
        booklet.solutions = options.solution;
        booklet.sectors = options.sectors;
        const QByteArray pdf = render::BookletPdf(records, booklet);
        SpeakEnglish(textsEnglish);
        if (pdf.isEmpty())
            return Fail(QStringLiteral("%1: cannot draw the booklet").arg(options.output));
        return WriteAll({{options.output, pdf}}, {});
    }

    const render::PictureOptions picture{options.beams, options.solution, options.scale};
    QString encodeError;
    auto encode = [&](int index, render::PictureFormat as) {
        rb::Level level;
        level.record = read.records[index];
        level.sectors = ruleOf(index);
        const rb::SolveResult result = options.solution ? rb::Solve(level) : rb::SolveResult{};
        return render::EncodePicture(render::MakeLevelPicture(level, picture, result), as, options.scale, &encodeError);
    };
    if (!options.all) {
        const QByteArray bytes = encode(chosen.front(), format);
        if (!encodeError.isEmpty())
            return Fail(QStringLiteral("%1: cannot draw the picture: %2").arg(options.output, encodeError));
        return WriteAll({{options.output, bytes}}, {});
    }

    // Several pictures into a folder, numbered as the levels are in the file.
    if (format != render::PictureFormat::Svg)
        format = render::PictureFormat::Png;
    const QString suffix = format == render::PictureFormat::Svg ? QStringLiteral("svg") : QStringLiteral("png");
    const QFileInfo folder(options.output);
    if (folder.exists() && !folder.isDir())
        return Fail(QStringLiteral("%1: cannot write: not a folder").arg(options.output));
    std::vector<Output> outputs;
    for (int i : chosen)
        outputs.push_back({QDir(options.output).filePath(QStringLiteral("level-%1.%2").arg(i + 1).arg(suffix)), encode(i, format)});
    if (!encodeError.isEmpty())
        return Fail(QStringLiteral("%1: cannot draw the pictures: %2").arg(options.output, encodeError));
    QString made;
    if (!folder.exists()) {
        if (!QDir().mkpath(options.output))
            return Fail(QStringLiteral("%1: cannot write: the folder cannot be made").arg(options.output));
        made = options.output;
    }
    return WriteAll(outputs, made);
}
