// "Drukuj pakiet...": the booklet of a pack through its dialogs' seams, to a PDF file and through
// the printer (a QPrinter printing to a file, as the print dialog's "Print to file" does).
#include <QApplication>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs.h"
#include "modules.h"
#include "errorbox.h"
#include "packprint.h"

namespace {

// Builds packs of small level records, hands them to PackPrint and checks the booklet that
// results, or the errors reported instead. Answers installed through the dialogs functions stand
// in for the user, and an errorbox sink collects messages, so no test waits on a real window.
// These answers and the sink outlive a single test, which is why cleanup() resets them. Each test
// installs its answers first, then calls Start() and waits for the finished signal, whose first
// argument tells whether the booklet was made.
rb::TMapRecord Level(int exitX)
{
    rb::TMapRecord r;
    r.Mode = 6;
    r.MirrorsSlash = 1;
    r.Lasers[rb::Green] = {true, -1, 1, exitX, -1, 1};
    return r;
}

// Counts page objects in the raw PDF text. The lookahead rejects a letter after "/Page", so the
// page tree's "/Type /Pages" is not counted. Latin-1 maps every byte to one character, so binary
// streams do not upset the decoding. An unreadable file gives -1, which no expected count equals.
int PdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

}  // namespace

class PackPrintTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one. The
    // installed lambdas capture locals of the test by reference, so none may stay behind for the
    // next test to call.
    void cleanup()
    {
        dialogs::SetBookletChoiceAnswer({});
        dialogs::SetSaveFileAnswer({});
        dialogs::SetPrinterAnswer({});
        errorbox::SetSink({});
    }

    void booklet_data()
    {
        QTest::addColumn<bool>("toPdf");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<bool>("solutions");
        QTest::addColumn<int>("pages");
        // The page counts fit a title page plus the level pages, doubled when solutions are on.
        // For 7 levels at 4 a page that is 1 + 2 + 2 = 5; at 6 without solutions 1 + 2 = 3; at 2
        // with solutions 1 + 4 + 4 = 9.
        QTest::newRow("PDF, 4 a page, solutions") << true << 4 << true << 5;
        QTest::newRow("PDF, 6 a page, no solutions") << true << 6 << false << 3;
        QTest::newRow("printer, 2 a page, solutions") << false << 2 << true << 9;
    }

    void booklet()
    {
        QFETCH(bool, toPdf);
        QFETCH(int, perPage);
        QFETCH(bool, solutions);
        QFETCH(int, pages);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pack.pdf"));
        std::vector<QString> errors;
        errorbox::SetSink([&](const QString&, const QString& text) { errors.push_back(text); });
        QString offeredTitle;
        dialogs::SetBookletChoiceAnswer([&](const dialogs::BookletChoice& initial) {
            offeredTitle = initial.title;
            return std::optional(dialogs::BookletChoice{QStringLiteral("Wiosna"), perPage, solutions, toPdf});
        });
        dialogs::SetSaveFileAnswer([&](const QString&, const QStringList&) { return path; });
        dialogs::SetPrinterAnswer([&](QPagedPaintDevice& device) {
            // The cast is unchecked: it holds only while the device passed here really is a
            // QPrinter.
            auto& printer = static_cast<QPrinter&>(device);  // the print module's printer
            // Printing to a PDF at the same path lets PdfPages() check the printer rows just as it
            // does the PDF ones.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        QWidget window;
        PackPrint print(&window);
        QSignalSpy done(&print, &PackPrint::finished);
        std::vector<rb::TMapRecord> records;
        // Seven is no multiple of 2, 4 or 6, so every row ends in a partly filled page and tests
        // the rounding up.
        for (int i = 0; i < 7; ++i)
            records.push_back(Level(i % 4));
        print.Start(records, QStringLiteral("Pakiet"), {}, {}, folder.path());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
        QVERIFY(done[0][0].toBool());
        QCOMPARE(errors.size(), size_t(0));
        QCOMPARE(offeredTitle, QStringLiteral("Pakiet"));
        QCOMPARE(PdfPages(path), pages);
    }

    // The title typed for a pack is offered again for that pack; another pack starts from its name.
    void typedTitleIsOfferedAgain()
    {
        QTemporaryDir folder;
        QStringList offered;
        dialogs::SetBookletChoiceAnswer([&](const dialogs::BookletChoice& initial) {
            offered << initial.title;
            dialogs::BookletChoice choice = initial;
            choice.title = initial.title + QStringLiteral(" 2");
            choice.solutions = false;
            return std::optional(choice);
        });
        dialogs::SetSaveFileAnswer([&](const QString&, const QStringList&) { return folder.filePath(QStringLiteral("p.pdf")); });
        QWidget window;
        PackPrint print(&window);
        QSignalSpy done(&print, &PackPrint::finished);
        // The starts are not waited for one by one, so a typed title must be remembered by the
        // next Start(). The first "wiosna" is answered "wiosna 2", the second is offered that and
        // answered "wiosna 2 2", which the fourth start is offered after "lato".
        for (const char* pack : {"wiosna", "wiosna", "lato", "wiosna"})
            print.Start({Level(2)}, QString::fromLatin1(pack), {}, {}, folder.path());
        QTRY_COMPARE(done.size(), 4);
        QCOMPARE(offered, (QStringList{"wiosna", "wiosna 2", "lato", "wiosna 2 2"}));
    }

    void emptyPackAndUnwritableFileAreReported()
    {
        std::vector<QString> errors;
        errorbox::SetSink([&](const QString&, const QString& text) { errors.push_back(text); });
        dialogs::SetBookletChoiceAnswer([](const dialogs::BookletChoice& initial) { return std::optional(initial); });
        QTemporaryDir folder;
        dialogs::SetSaveFileAnswer([&](const QString&, const QStringList&) { return folder.filePath(QStringLiteral("no/such/pack.pdf")); });
        QWidget window;
        PackPrint print(&window);
        QSignalSpy done(&print, &PackPrint::finished);
        print.Start({}, QStringLiteral("Pusty"), {}, {}, folder.path());
        // Compared without waiting: for an empty pack, finished must be emitted before Start()
        // returns.
        QCOMPARE(done.count(), 1);
        QCOMPARE(errors.size(), size_t(1));
        QVERIFY(errors[0].startsWith(QStringLiteral("Pakiet nie ma poziomów")));
        print.Start({Level(2)}, QStringLiteral("Jeden"), {}, {}, folder.path());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 30000);
        QVERIFY(!done[1][0].toBool());
        QCOMPARE(errors.size(), size_t(2));
        QVERIFY2(errors[1].startsWith(QStringLiteral("Nie udało się zapisać pakietu")), qPrintable(errors[1]));
        // The failed save must not have created the missing folders either.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("no"))));
    }

    void missingPrintModuleIsReported()
    {
        // The printer is loaded on first use; a program installed without it says so and asks nothing.
        std::vector<QString> errors;
        errorbox::SetSink([&](const QString&, const QString& text) { errors.push_back(text); });
        dialogs::SetBookletChoiceAnswer([](const dialogs::BookletChoice& initial) {
            dialogs::BookletChoice choice = initial;
            choice.toPdf = false;
            return std::optional(choice);
        });
        bool printerAsked = false;
        // The assignment is also the returned value, so a call is both recorded and accepted.
        dialogs::SetPrinterAnswer([&](QPagedPaintDevice&) { return printerAsked = true; });
        QTemporaryDir folder;
        // The temporary folder is empty, so the print module cannot be found there.
        render::SetModuleFolders({folder.path()});
        QWidget window;
        PackPrint print(&window);
        QSignalSpy done(&print, &PackPrint::finished);
        print.Start({Level(2)}, QStringLiteral("Jeden"), {}, {}, folder.path());
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
        // Put back before the checks, because a failing QVERIFY returns at once and cleanup() does
        // not reset the module folders.
        render::SetModuleFolders({});
        QVERIFY(!done[0][0].toBool());
        QVERIFY(!printerAsked);
        QCOMPARE(errors.size(), size_t(1));
        QVERIFY2(errors[0].startsWith(QStringLiteral("Nie udało się wydrukować pakietu: nie można wczytać części programu 'raybench2-print'")),
                 qPrintable(errors[0]));
    }
};

QTEST_MAIN(PackPrintTest)
#include "pack_print_test.moc"
