// What Poppler and qpdf say of a PDF file: the fonts it uses and whether they are embedded, and
// every complaint of the readers (a syntax error, a failed check).
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <vector>

struct PdfFont {
    QString name;
    bool embedded = false;
};

// Runs program with arguments; its standard output and error together, or a null string when
// the program is not installed.
inline QString RunReader(const QString& program, const QStringList& arguments, int* status = nullptr)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

// The fonts pdffonts lists for the file.
inline std::vector<PdfFont> PdfFonts(const QString& path)
{
    std::vector<PdfFont> fonts;
    const QStringList lines = RunReader(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {  // under the heading and its rule
        // name, type (one or more words), encoding, emb, sub, uni, object number, generation
        const QStringList words = lines[i].simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 7)
            continue;
        fonts.push_back({words.front(), words[words.size() - 5] == QLatin1String("yes")});
    }
    return fonts;
}

// Every complaint of pdfinfo, pdftoppm and qpdf --check about the file; empty when all read it.
inline QStringList PdfComplaints(const QString& path, const QString& scratchFolder)
{
    QStringList complaints;
    const auto run = [&](const QString& program, const QStringList& arguments) {
        int status = 0;
        const QString said = RunReader(program, arguments, &status);
        if (status != 0 || said.contains(QLatin1String("Error")))
            complaints << QStringLiteral("%1: %2").arg(program, said.trimmed());
    };
    run(QStringLiteral("pdfinfo"), {path});
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), path, scratchFolder + QStringLiteral("/page")});
    run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    return complaints;
}

inline bool HasPdfReaders()
{
    for (const char* program : {"pdffonts", "pdfinfo", "pdftoppm", "qpdf"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return false;
    return true;
}
