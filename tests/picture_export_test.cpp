// "Eksportuj obraz..." through the real window: the button and Ctrl+E, the options and file
// dialogs answered through their seams, and the picture the file then holds.
#include <QSignalSpy>
#include <QXmlStreamReader>

#include "dialogs.h"
#include "editor_session.h"
#include "levelrenderer.h"
#include "modules.h"
#include "pictureexport.h"

namespace {

// Green left of row 1 fires right; in mode 6 with one '/' the only way out at (2, -1) is '/' at (2, 1).
const char* const kLevel = "click LG_0; type LGX -1; type LGY 1; type LGS 1; type LGXE 2; type LGYE -1; mode 6; type LimiLeft 1; "
                           "type LimiRight 0";

// Looks for colour in one part of a field. The area is given in fractions of the field, so one
// area serves at each picture scale: in a field 40 pixels wide starting at x = 100, an area from
// 0.3 with width 0.4 covers the columns 112 to 127. One matching pixel is enough.
bool AreaHas(const QImage& image, const QRectF& field, const QRectF& area, const QColor& colour)
{
    const QRect pixels = QRectF(field.left() + area.left() * field.width(), field.top() + area.top() * field.height(),
                                area.width() * field.width(), area.height() * field.height())
                             .toRect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // Each channel may differ by up to 24, so that smoothed edges and blending do not hide
            // a line that is there.
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= 24 && std::abs(c.green() - colour.green()) <= 24 &&
                std::abs(c.blue() - colour.blue()) <= 24)
                return true;
        }
    return false;
}

}  // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name and
// _data behind it. Each run opens an EditorSession of its own; what outlives the session are the
// dialog answers and the module folders, which are set through free functions.
class PictureExportTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each row, also when a check ended the test early. The answers hold references to
    // local variables of the test that set them, so they must not stay set for the next one. The
    // module folders go back as well, since a later test writes an SVG again.
    void cleanup()
    {
        dialogs::SetPictureChoiceAnswer({});
        dialogs::SetSaveFileAnswer({});
        render::SetModuleFolders({});
    }

    // In each row just one of written and error is filled in: an export either leaves its file or
    // shows an error box.
    void exportWritesWhatWasChosen_data()
    {
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<QString>("name");  // typed in the file dialog
        QTest::addColumn<bool>("beams");
        QTest::addColumn<bool>("solution");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("written");  // the file that appears; empty: none
        QTest::addColumn<QString>("error");     // start of the error box's text; empty: none
        QTest::addColumn<bool>("noSvgModule");  // the SVG writer, loaded on first use, cannot be found
        QTest::newRow("button, PNG 1x with beams") << false << "a.png" << true << false << 1 << "a.png" << "" << false;
        QTest::newRow("Ctrl+E, PNG 2x with the solution") << true << "b.png" << true << true << 2 << "b.png" << "" << false;
        QTest::newRow("PNG 4x, the level alone") << false << "c.PNG" << false << false << 4 << "c.PNG" << "" << false;
        QTest::newRow("SVG with the solution") << true << "d.svg" << true << true << 2 << "d.svg" << "" << false;
        QTest::newRow("no suffix is PNG") << false << "e" << false << false << 1 << "e.png" << "" << false;
        // The names in the failing rows begin with f, g and h, and the test looks for leftover
        // files by those letters. A new failing row needs one of them too, or its letter added
        // there.
        QTest::newRow("other suffix refused") << false << "f.jpg" << true << false << 1 << ""
                                              << "Obraz zapisuje się jako PNG albo SVG" << false;
        QTest::newRow("unwritable folder") << false << "missing/g.png" << true << false << 1 << ""
                                           << "Nie udało się zapisać obrazu" << false;
        QTest::newRow("SVG writer missing") << false << "h.svg" << true << false << 1 << ""
                                            << "Nie udało się zapisać obrazu" << true;
    }

    // Sets the answers to both dialogs, starts the export by button or key, waits for finished,
    // and then takes one of three ways: the error box, the strokes of the SVG, or the pixels of
    // the PNG.
    void exportWritesWhatWasChosen()
    {
        QFETCH(bool, shortcut);
        QFETCH(QString, name);
        QFETCH(bool, beams);
        QFETCH(bool, solution);
        QFETCH(int, scale);
        QFETCH(QString, written);
        QFETCH(QString, error);
        QFETCH(bool, noSvgModule);
        EditorSession s;
        s.Open();
        s.Do(QString::fromLatin1(kLevel));
        // The session's own folder holds no SVG writer, so searching only there makes loading it
        // fail.
        if (noSvgModule)
            render::SetModuleFolders({s.Folder()});
        // The choice offered by the window is ignored; the row's values are returned as if the
        // designer had set them.
        dialogs::SetPictureChoiceAnswer([&](const dialogs::PictureChoice&) {
            return std::optional(dialogs::PictureChoice{beams, solution, scale});
        });
        QString suggested;
        // Keeps the path the window offers, to be compared below, and answers with the row's name
        // inside the session's folder.
        dialogs::SetSaveFileAnswer([&](const QString& offered, const QStringList&) {
            suggested = offered;
            return s.File(name);
        });
        auto* exporter = s.form->findChild<PictureExport*>(QStringLiteral("PictureExport"));
        QVERIFY(exporter);
        // The spy has to listen before the export starts, or a quick export could finish
        // unnoticed.
        QSignalSpy done(exporter, &PictureExport::finished);
        s.ShowTab(3);
        if (shortcut)
            QTest::keyClick(s.form.get(), Qt::Key_E, Qt::ControlModifier);
        else
            s.Click(QStringLiteral("BExportPicture"));
        // The export may still be running when the click returns, so events are handled until
        // finished arrives, for 20 seconds at most.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        // Only the folder of the offered path is compared: it has to be the one the map file is
        // in.
        QCOMPARE(QFileInfo(suggested).absolutePath(), QFileInfo(s.File(QStringLiteral("map.RBM"))).absolutePath());

        // The second argument of finished tells whether the file was written.
        QCOMPARE(done[0][1].toBool(), !written.isEmpty());
        QCOMPARE(s.errors.empty(), error.isEmpty());
        if (!error.isEmpty()) {
            QVERIFY2(s.errors[0].text.startsWith(error), qPrintable(s.errors[0].text));
            // The reason is in the window's language too, never the system's English.
            QVERIFY2(!s.errors[0].text.contains(QStringLiteral("No such file")), qPrintable(s.errors[0].text));
            if (noSvgModule)
                QVERIFY2(s.errors[0].text.contains(QStringLiteral("nie można wczytać części programu 'raybench2-svg'")), qPrintable(s.errors[0].text));
            // A refused or failed export leaves no file in the folder, not even under another
            // suffix.
            QCOMPARE(QDir(s.Folder()).entryList({QStringLiteral("f*"), QStringLiteral("g*"), QStringLiteral("h*")}, QDir::Files),
                     QStringList());
            return;
        }
        const QString path = s.File(written);
        QVERIFY(QFile::exists(path));
        const QColor green = render::LevelRenderer::LaserColour(rb::Green);
        if (written.endsWith(QLatin1String(".svg"))) {
            QXmlStreamReader xml(ReadFile(path));
            bool greenStroke = false;
            // The reader also stops at a syntax error, so hasError is asked after the loop;
            // without that a broken file would merely look like one without a green stroke.
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement)
                    greenStroke = greenStroke || xml.attributes().value(QLatin1String("stroke")) == green.name();
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
            QCOMPARE(greenStroke, beams);
            return;
        }
        const QImage image(path);
        // A picture is 240 pixels wide and high for each step of scale, so 4x gives 960. An
        // unreadable file gives an empty size and fails here.
        QCOMPARE(image.size(), QSize(240 * scale, 240 * scale));
        const render::BoardGeometry g = render::BoardGeometry::Fit(image.size(), 4);
        // The middle of a field, clear of its borders, where a beam crossing or turning in the
        // field has to pass.
        const QRectF centre(0.3, 0.3, 0.4, 0.4);
        // With the solution the beam turns up at (2, 1); without it, it crosses the whole row.
        QCOMPARE(AreaHas(image, g.FieldRect(1, 1), centre, green), beams);
        // (2, 0) lies between the turn and the way out at (2, -1), so only the solved beam reaches
        // it.
        QCOMPARE(AreaHas(image, g.FieldRect(2, 0), centre, green), beams && solution);
        // (3, 1) lies behind the turn, so only the beam without the mirror reaches it.
        QCOMPARE(AreaHas(image, g.FieldRect(3, 1), centre, green), beams && !solution);
        // This area is the lower left part of the field. A '/' runs through it from (0.2, 0.8) to
        // (0.45, 0.55), while the beam comes in at half height and leaves upwards, so it stays
        // outside.
        QCOMPARE(AreaHas(image, g.FieldRect(2, 1), QRectF(0.2, 0.55, 0.25, 0.25),
                         render::LevelRenderer::PlacedMirrorColour()),
                 solution);
    }

    void cancelledDialogsWriteNothing_data()
    {
        QTest::addColumn<bool>("cancelOptions");
        QTest::newRow("options cancelled") << true;
        QTest::newRow("file dialog cancelled") << false;
    }

    // Cancels one of the two dialogs. The file dialog may be asked for only after the options were
    // accepted, and neither way may leave a file or an error box.
    void cancelledDialogsWriteNothing()
    {
        QFETCH(bool, cancelOptions);
        EditorSession s;
        s.Open();
        bool fileAsked = false;
        dialogs::SetPictureChoiceAnswer([&](const dialogs::PictureChoice& initial) {
            // No value stands for a cancelled dialog; otherwise the offered options are accepted
            // as they are.
            return cancelOptions ? std::nullopt : std::optional(initial);
        });
        dialogs::SetSaveFileAnswer([&](const QString&, const QStringList&) {
            fileAsked = true;
            // An empty path is the answer of a cancelled file dialog.
            return QString();
        });
        const QStringList before = QDir(s.Folder()).entryList(QDir::Files);
        s.Click(QStringLiteral("BExportPicture"));
        // A cancelled export gives nothing to wait for, so events run for a short while to let an
        // unwanted file or error box appear.
        QTest::qWait(50);
        QCOMPARE(fileAsked, !cancelOptions);
        QCOMPARE(QDir(s.Folder()).entryList(QDir::Files), before);
        QVERIFY(s.errors.empty());
        QVERIFY(!s.Find<QLabel>(QStringLiteral("PictureOutcome"))->isVisible());
    }

    // Each picture and booklet ends with a line on its tab: the file written, or why not, and a
    // failure repeated shows as another attempt.
    void outcomeLineOnItsTab_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("tab");
        // The three lists run side by side: entry i of each belongs to press i. An empty entry in
        // absent means nothing is checked for that press.
        QTest::addColumn<QStringList>("names");     // answered to the file dialog, one a press
        QTest::addColumn<QStringList>("expected");  // in the line after each press
        QTest::addColumn<QStringList>("absent");    // not in the line after each press
        QTest::newRow("picture written") << "BExportPicture" << "PictureOutcome" << 3 << QStringList{"ok.png"}
                                         << QStringList{"Zapisano 'ok.png'"} << QStringList{"próba"};
        // The first failure carries no count, the second says 'próba 2', and the success after
        // them replaces the failure text.
        QTest::newRow("picture failing twice, then written")
            << "BExportPicture" << "PictureOutcome" << 3 << QStringList{"missing/a.png", "missing/a.png", "b.svg"}
            << QStringList{"Nie zapisano", "próba 2", "Zapisano 'b.svg'"} << QStringList{"próba", "", "Nie zapisano"};
        QTest::newRow("booklet written") << "BPackPrint" << "PackPrintOutcome" << 4 << QStringList{"pack.pdf"}
                                         << QStringList{"Zapisano 'pack.pdf'"} << QStringList{"Nie"};
        QTest::newRow("booklet failing twice") << "BPackPrint" << "PackPrintOutcome" << 4
                                               << QStringList{"missing/p.pdf", "missing/p.pdf"}
                                               << QStringList{"Nie zapisano", "próba 2"} << QStringList{"próba", ""};
    }

    void outcomeLineOnItsTab()
    {
        QFETCH(QString, button);
        QFETCH(QString, line);
        QFETCH(int, tab);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        EditorSession s;
        s.Open();
        s.Do(QString::fromLatin1(kLevel));
        s.Click(QStringLiteral("BSave"));  // a level in the pack to print
        dialogs::SetPictureChoiceAnswer([](const dialogs::PictureChoice& initial) { return std::optional(initial); });
        dialogs::SetBookletChoiceAnswer([](const dialogs::BookletChoice& initial) {
            dialogs::BookletChoice choice = initial;
            choice.solutions = false;
            // Sends the booklet to a file, so that its name comes from the file dialog's answer,
            // as for a picture.
            choice.toPdf = true;
            return std::optional(choice);
        });
        QString name;
        // Reads name when the dialog is asked, so the loop changes the answer by setting name
        // before each press.
        dialogs::SetSaveFileAnswer([&](const QString&, const QStringList&) { return s.File(name); });
        auto* outcome = s.Find<QLabel>(line);
        // A label on a tab that is not shown does not count as visible, so the tab is brought up
        // before the loop checks the line.
        s.ShowTab(tab);
        for (qsizetype i = 0; i < names.size(); ++i) {
            name = names[i];
            // Error boxes add up over the presses, so each press is judged by whether their number
            // grew.
            const size_t errorsBefore = s.errors.size();
            s.Click(button);
            // The whole message is read from the tooltip, as the label may show only the start of
            // it. After a repeated failure the line is already visible, and only the new text
            // shows that the second attempt has ended.
            QTRY_VERIFY(outcome->isVisible() && outcome->toolTip().contains(expected[i]));
            QVERIFY2(absent[i].isEmpty() || !outcome->toolTip().contains(absent[i]), qPrintable(outcome->toolTip()));
            // Expected texts beginning with 'Nie' or 'próba' mark a failed press, which must also
            // bring an error box; a written file must bring none.
            QCOMPARE(s.errors.size() > errorsBefore, expected[i].startsWith(QStringLiteral("Nie")) || expected[i].startsWith(QStringLiteral("próba")));
            // What the line says first is in view: the start of its text is the start of the whole.
            QVERIFY2(outcome->toolTip().startsWith(outcome->text().left(8)), qPrintable(outcome->text()));
        }
        // The English switch says a written file again in English; a failure, worded in Polish
        // where it came from, is taken away rather than left in the other language.
        const bool written = expected.last().startsWith(QStringLiteral("Zapisano"));
        s.Click(QStringLiteral("BLANG"));
        // isHidden tells whether the label itself was hidden, whatever tab is in front; isVisible
        // would be false in both cases here.
        QTRY_COMPARE(!outcome->isHidden(), written);  // its tab is not the one shown now
        if (written)
            QTRY_VERIFY2(outcome->text().startsWith(QStringLiteral("Saved '") + names.last().section(u'/', -1) + u'\''),
                         qPrintable(outcome->text()));
        dialogs::SetBookletChoiceAnswer({});
    }
};

QTEST_MAIN(PictureExportTest)
#include "picture_export_test.moc"
