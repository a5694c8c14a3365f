// The level document without any window: the record a save builds and the edit it stops at, and
// undo and redo of every kind of step.
#include <QTest>

#include "leveldocument.h"
#include "mapfile.h"

namespace {

const QStringList kEditNames = {"LGX", "LGY", "LGS", "LGXE", "LGYE", "LRX", "LRY", "LRS", "LRXE",
                                "LRYE", "LYX", "LYY", "LYS", "LYXE", "LYYE", "LBX", "LBY", "LBS",
                                "LBXE", "LBYE", "GBU", "RBU", "YBU", "BBU", "LimiLeft", "LimiRight"};

// Runs steps on the document, separated by ';':
//   on C | off C (C: 0 green .. 3 blue) | text EDIT [TEXT] | mode N | size N | paint C R S |
//   object X Y T | open (a level of mode 9 with everything set)
void Run(LevelDocument& document, const QString& script)
{
    for (const QString& step : script.split(u';', Qt::SkipEmptyParts)) {
        const QStringList word = step.trimmed().split(u' ');
        const QString& action = word[0];
        auto number = [&](int i) { return word.value(i).toInt(); };
        if (action == u"on" || action == u"off") {
            document.SetLaserPresent(static_cast<rb::LaserColour>(number(1)), action == u"on");
        } else if (action == u"text") {
            QVERIFY2(kEditNames.contains(word[1]), qPrintable(word[1]));
            document.SetText(static_cast<int>(kEditNames.indexOf(word[1])), word.mid(2).join(u' '));
        } else if (action == u"mode") {
            document.SetMode(number(1));
        } else if (action == u"size") {
            document.SetSize(number(1));
        } else if (action == u"paint") {
            document.PaintSector(number(1), number(2), number(3));
        } else if (action == u"object") {
            document.AcceptObject({number(1), number(2), number(3)});
        } else if (action == u"open") {
            rb::TMapRecord level;
            level.Size = 3;
            level.Sectors[5][5] = 9;
            level.Mode = 9;
            level.Lasers[rb::Red] = {true, -1, 2, 6, 3, 1};
            level.Bounces[rb::Red] = 2;
            level.MirrorsSlash = 1;
            level.ObjectCount = 1;
            level.Objects[0] = {1, 1, 3};
            document.Open(level);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

}  // namespace

class LevelDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void saveReadsTextsInReadingOrder_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("failingEdit");  // empty: the save succeeds
        QTest::addColumn<QString>("result");       // the message, or the saved file's lines joined by ','

        QTest::newRow("new level") << "" << "" << "2,,0*16,,0,0,0,0,,0,";
        QTest::newRow("laser numbers in file order")
            << "on 0; text LGX -1; text LGY 0; text LGS 1; text LGXE  $4; text LGYE 0x2" << ""
            << "2,,0*16,,1,-1,0,1,4,2,0,0,0,,0,";
        QTest::newRow("absent laser's bad texts are not read") << "text LGX x; on 1; off 1; text LRX ?" << ""
                                                               << "2,,0*16,,0,0,0,0,,0,";
        QTest::newRow("empty edit of a present laser") << "on 0" << "LGX" << "'' is not a valid integer value";
        QTest::newRow("green before red, fields in order")
            << "on 0; on 1; text LGX 1; text LGY 1; text LGS 1; text LGXE 1; text LGYE y; text LRX r" << "LGYE"
            << "'y' is not a valid integer value";
        QTest::newRow("counts from blue to green")
            << "mode 7; text GBU g; text BBU b; text LimiLeft 1; text LimiRight 1" << "BBU"
            << "'b' is not a valid integer value";
        QTest::newRow("counts before limits") << "mode 7; text YBU 1 2; text LimiRight r" << "YBU"
                                              << "'1 2' is not a valid integer value";
        QTest::newRow("'\\' limit before '/'") << "mode 6; text LimiLeft l; text LimiRight r" << "LimiRight"
                                               << "'r' is not a valid integer value";
        QTest::newRow("counts not read outside their modes") << "text RBU x; mode 6; text LimiLeft 5; text LimiRight 6"
                                                             << "" << "2,,0*16,,0,0,0,0,,6,,5,6";
        QTest::newRow("mode 4 after 9 reads nothing more") << "mode 9; text GBU x; mode 4" << ""
                                                           << "2,,0*16,,0,0,0,0,,4,";
        QTest::newRow("objects in their modes") << "object 1 2 3; mode 3" << "" << "2,,0*16,,0,0,0,0,,3,,1,1,2,3";
    }

    void saveReadsTextsInReadingOrder()
    {
        QFETCH(QString, script);
        QFETCH(QString, failingEdit);
        QFETCH(QString, result);
        LevelDocument document;
        Run(document, script);
        try {
            const rb::TMapRecord record = SaveRecord(document.State());
            QVERIFY2(failingEdit.isEmpty(), "the save should have stopped");
            QStringList expected;
            for (const QString& item : result.split(u','))
                if (item.contains(u'*'))
                    for (int i = 0; i < item.section(u'*', 1).toInt(); ++i)
                        expected << item.section(u'*', 0, 0);
                else
                    expected << item;
            QString bytes = QString::fromStdString(rb::FormatMapRecord(record));
            QVERIFY(bytes.endsWith(QStringLiteral("\r\n")));
            bytes.chop(2);
            QCOMPARE(bytes.split(QStringLiteral("\r\n")), expected);
        } catch (const EditTextError& e) {
            QCOMPARE(kEditNames.value(e.edit), failingEdit);
            QCOMPARE(QString::fromStdString(e.what()), result);
        }
    }

    void eachStepUndoesAndRedoes_data()
    {
        QTest::addColumn<QString>("before");  // steps that make the level the step starts from
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("steps");  // undo steps the step makes

        QTest::newRow("board press") << "" << "paint 1 2 7" << 1;
        QTest::newRow("press repeating the sector") << "paint 1 2 7" << "paint 1 2 7" << 0;
        QTest::newRow("size change keeps far sectors") << "size 4; paint 7 7 3" << "size 2" << 1;
        QTest::newRow("laser on") << "text LGX 4" << "on 0" << 1;
        QTest::newRow("laser off") << "on 2; text LYX 1" << "off 2" << 1;
        QTest::newRow("mode choice") << "mode 9" << "mode 4" << 1;
        QTest::newRow("accepted object") << "object 1 1 1" << "object 2 2 2" << 1;
        QTest::newRow("typing into one edit") << "" << "text LGX 1; text LGX 12; text LGX 123" << 1;
        QTest::newRow("typing into two edits") << "" << "text LGX 1; text LGY 2" << 2;
        QTest::newRow("typed and deleted again") << "text LGX 5" << "text LGX 56; text LGX 5" << 0;
        QTest::newRow("opened file") << "on 0; text LGX 3; mode 2; paint 0 0 4" << "open" << 1;
    }

    void eachStepUndoesAndRedoes()
    {
        QFETCH(QString, before);
        QFETCH(QString, step);
        QFETCH(int, steps);
        LevelDocument document;
        Run(document, before);
        const LevelState start = document.State();
        const int depth = document.UndoStack().count();
        int announced = 0;
        connect(&document, &LevelDocument::changed, this, [&] { ++announced; });

        Run(document, step);
        const LevelState after = document.State();
        QCOMPARE(document.UndoStack().count() - depth, steps);
        QCOMPARE(after == start, steps == 0);

        for (int i = 0; i < steps; ++i)
            document.UndoStack().undo();
        QVERIFY(document.State() == start);
        for (int i = 0; i < steps; ++i)
            document.UndoStack().redo();
        QVERIFY(document.State() == after);
        QVERIFY(steps == 0 || announced >= 3 * steps);
    }

    void openShowsWhatTheFileHolds()
    {
        LevelDocument document;
        Run(document, "on 0; text LGX 7; text GBU 5; text LimiLeft 2; mode 1; open");
        const LevelState& state = document.State();
        // Present lasers show their numbers, absent ones empty edits.
        QCOMPARE(state.texts[edits::Laser(rb::Red, edits::kLaserX)], QStringLiteral("-1"));
        QCOMPARE(state.texts[edits::Laser(rb::Red, edits::kDirection)], QStringLiteral("1"));
        QCOMPARE(state.texts[edits::Laser(rb::Green, edits::kLaserX)], QString());
        QCOMPARE(state.texts[edits::Bounces(rb::Red)], QStringLiteral("2"));
        QCOMPARE(state.texts[edits::Bounces(rb::Green)], QStringLiteral("0"));
        QCOMPARE(state.texts[edits::kMirrorsSlash], QStringLiteral("1"));
        QCOMPARE(state.modeItem, 9);
        QCOMPARE(state.panelsMode, 9);
        // Saving at once gives the level back.
        const rb::TMapRecord saved = SaveRecord(state);
        QCOMPARE(rb::FormatMapRecord(saved), rb::FormatMapRecord(state.record));
    }

    void playLevelUsesWhatEditsHoldWhereItIsANumber()
    {
        LevelDocument document;
        Run(document, "on 0; text LGX -1; text LGY 2; text LGS 1; text LGXE 4; text LGYE 2; on 3; text LBX x;"
                      "mode 7; text GBU 3; text LimiLeft ?");
        const rb::Level level = PlayLevel(document.State(), rb::SectorRule::AtMostOne);
        QCOMPARE(level.record.Lasers[rb::Green].X, -1);
        QCOMPARE(level.record.Lasers[rb::Green].ExitX, 4);
        QCOMPARE(level.record.Bounces[rb::Green], 3);
        QCOMPARE(level.record.MirrorsSlash, 0);
        QCOMPARE(level.unreadableLaser[rb::Green], false);
        QCOMPARE(level.unreadableLaser[rb::Blue], true);
        QCOMPARE(level.unreadableLaser[rb::Red], false);  // absent: its empty edits mean nothing
        QCOMPARE(level.sectors, rb::SectorRule::AtMostOne);
        QCOMPARE(level.unreadableLimits, true);  // mode 7 asks for the '/' limit, which is "?"

        // A count the mode asks for that is not a number makes its laser unreadable too.
        Run(document, "text LBX 1; text LBY 1; text LBS 1; text LBXE 1; text LBYE 1; text BBU ?; text LimiLeft 2;"
                      "text LimiRight 0");
        const rb::Level counted = PlayLevel(document.State(), rb::SectorRule::None);
        QCOMPARE(counted.unreadableLaser[rb::Blue], true);
        QCOMPARE(counted.unreadableLimits, false);
        Run(document, "mode 6");  // no counts in this mode: the laser is fine
        QCOMPARE(PlayLevel(document.State(), rb::SectorRule::None).unreadableLaser[rb::Blue], false);
    }
};

QTEST_GUILESS_MAIN(LevelDocumentTest)
#include "leveldocument_test.moc"
