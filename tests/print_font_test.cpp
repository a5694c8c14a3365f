// Printing a booklet must leave the window's own font alone: texts the window draws after a print
// look exactly as the same texts drawn by a run that never printed. The reference is drawn by this
// program started again with --draw, since within one run the font's caches are what is tested.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "booklet.h"
#include "fonts.h"
#include "pdf_check.h"
#include "picturefile.h"

namespace {

// Texts of the Levels tab in English, with letters the Polish window never draws.
const char* const kEnglishTexts[] = {"Save level", "Duplicate", "Delete", "Mode 0", "one solution",
                                     "Restore previous map", "Move up, move down, check all"};

// Every text in the window's font, plain and bold, one line each.
QImage DrawTexts()
{
    QImage image(600, 40 * 2 * int(std::size(kEnglishTexts)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    int y = 20;
    for (bool bold : {false, true}) {
        QFont font = QApplication::font();
        font.setBold(bold);
        painter.setFont(font);
        for (const char* text : kEnglishTexts) {
            painter.drawText(10, y, QString::fromLatin1(text));
            y += 40;
        }
    }
    return image;
}

rb::TMapRecord Level(int mode)
{
    rb::TMapRecord r;
    r.Mode = mode;
    r.MirrorsSlash = 1;
    r.Bounces[rb::Green] = 1;
    r.Lasers[rb::Green] = {true, -1, 1, 2, -1, 1};
    return r;
}

}  // namespace

class PrintFontTest : public QObject {
    Q_OBJECT
private slots:
    void windowTextsAfterPrinting_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<bool>("solutions");
        QTest::newRow("4 a page, solutions") << 4 << true;
        QTest::newRow("1 a page") << 1 << false;
        QTest::newRow("6 a page") << 6 << false;
    }

    void windowTextsAfterPrinting()
    {
        QFETCH(int, perPage);
        QFETCH(bool, solutions);
        QTemporaryDir dir;
        const QString reference = dir.filePath(QStringLiteral("fresh.png"));
        QCOMPARE(QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--draw"), reference}), 0);

        fonts::UseWindowFont();
        render::BookletOptions options;
        options.title = QStringLiteral("Pakiet ćwiczeń");
        options.perPage = perPage;
        options.solutions = solutions;
        QVERIFY(!render::BookletPdf({Level(6), Level(7), Level(9)}, options).isEmpty());

        const QImage after = DrawTexts();
        QCOMPARE(after, QImage(reference).convertToFormat(after.format()));
    }

    // Whatever face the window draws in, the booklet it prints carries its own scalable face.
    void bookletIsPortable_data()
    {
        QTest::addColumn<bool>("designedFace");
        QTest::newRow("the window's bitmap face") << true;
        QTest::newRow("the narrowed fallback") << false;
    }

    void bookletIsPortable()
    {
        QFETCH(bool, designedFace);
        if (!HasPdfReaders())
            QSKIP("pdffonts, pdfinfo, pdftoppm or qpdf is not installed");
        const fonts::WindowFont window =
            fonts::UseWindowFont(designedFace ? QString::fromLatin1(fonts::kDesignedFontFile) : QStringLiteral("/nonexistent"), 1.0);
        if (designedFace && window.face != fonts::Face::Designed)
            QSKIP(qPrintable(QStringLiteral("the bitmap face cannot be used here: ") + window.reason));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("booklet.pdf"));
        render::BookletOptions options;
        options.title = QStringLiteral("Zadania (część 1) \\ ąę");
        QVERIFY(render::WriteWholeFile(path, render::BookletPdf({Level(6), Level(9)}, options)).ok());

        const std::vector<PdfFont> used = PdfFonts(path);
        QVERIFY(!used.empty());
        for (const PdfFont& font : used) {
            QVERIFY2(font.embedded, qPrintable(font.name));
            QVERIFY2(!font.name.contains(QLatin1String("Sans-Serif"), Qt::CaseInsensitive) &&
                         !font.name.contains(QLatin1String("MS"), Qt::CaseSensitive),
                     qPrintable(font.name));
        }
        const QStringList complaints = PdfComplaints(path, dir.path());
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--draw")) {
        fonts::UseWindowFont();
        return DrawTexts().save(arguments[2]) ? 0 : 1;
    }
    PrintFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "print_font_test.moc"
