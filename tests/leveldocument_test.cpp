// The level document without any window: the one reading of its texts that the save, play and
// the checks share, the edit a save stops at, undo and redo of every kind of step, and the size
// of the history.
#include <QTest>
#include <malloc.h>

#include "checks.h"
#include "leveldocument.h"
#include "mapfile.h"

namespace {

const QStringList kEditNames = {"LGX", "LGY", "LGS", "LGXE", "LGYE", "LRX", "LRY", "LRS", "LRXE",
                                "LRYE", "LYX", "LYY", "LYS", "LYXE", "LYYE", "LBX", "LBY", "LBS",
                                "LBXE", "LBYE", "GBU", "RBU", "YBU", "BBU", "LimiLeft", "LimiRight"};

// Runs steps on the document, separated by ';':
//   on C | off C (C: 0 green .. 3 blue) | text EDIT [TEXT] | mode N | size N | paint C R S |
//   object X Y T | open (a level of mode 9 with everything set) | new | undo | redo |
//   stroke C R S N (painted as part of stroke N) | laser C X Y D XE YE (on, its five texts at once) |
//   objects [X Y T ...] (the whole list of start objects)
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
        } else if (action == u"stroke") {
            document.PaintSector(number(1), number(2), number(3), number(4));
        } else if (action == u"laser") {
            std::array<QString, edits::kPerLaser> texts;
            for (int i = 0; i < edits::kPerLaser; ++i)
                texts[i] = word.value(2 + i);
            document.SetLaser(static_cast<rb::LaserColour>(number(1)), true, texts);
        } else if (action == u"objects") {
            std::vector<rb::TStartObject> objects;
            for (int i = 1; i + 2 < word.size(); i += 3)
                objects.push_back({number(i), number(i + 1), number(i + 2)});
            document.SetObjects(objects);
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
        } else if (action == u"new") {
            document.StartNew();
        } else if (action == u"undo") {
            document.UndoStack().undo();
        } else if (action == u"redo") {
            document.UndoStack().redo();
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
        QTest::newRow("stroke over four fields")
            << "" << "stroke 0 0 5 1; stroke 1 0 5 1; stroke 1 1 5 1; stroke 0 1 5 1" << 1;
        QTest::newRow("stroke back over a field") << "" << "stroke 0 0 5 1; stroke 1 0 5 1; stroke 0 0 5 1" << 1;
        QTest::newRow("stroke over a field of its sector")
            << "paint 1 0 5" << "stroke 0 0 5 1; stroke 1 0 5 1; stroke 2 0 5 1" << 1;
        QTest::newRow("stroke starting on a field of its sector")
            << "paint 0 0 5" << "stroke 0 0 5 1; stroke 1 0 5 1; stroke 2 0 5 1" << 1;
        QTest::newRow("two strokes") << "" << "stroke 0 0 5 1; stroke 1 0 5 1; stroke 2 0 6 2; stroke 3 0 6 2" << 2;
        QTest::newRow("stroke after a press") << "" << "paint 0 0 5; stroke 1 0 5 1; stroke 2 0 5 1" << 2;
        QTest::newRow("stroke changing nothing") << "paint 0 0 5" << "stroke 0 0 5 1" << 0;
        QTest::newRow("stroke off the board") << "" << "stroke 4 0 5 1; stroke 0 -1 5 1" << 0;
        QTest::newRow("laser put down") << "" << "laser 0 -1 1 1 4 1" << 1;
        QTest::newRow("laser moved") << "laser 0 -1 1 1 4 1" << "laser 0 2 -1 2 4 1" << 1;
        QTest::newRow("laser as it was") << "laser 0 -1 1 1 4 1" << "laser 0 -1 1 1 4 1" << 0;
        QTest::newRow("laser switched on by its texts") << "text LGX 3; text LGY 1" << "laser 0 3 1 1 4 1" << 1;
        QTest::newRow("object taken away") << "object 1 1 1; object 2 2 2" << "objects 2 2 2" << 1;
        QTest::newRow("last object taken away") << "object 1 1 1" << "objects" << 1;
        QTest::newRow("objects as they were") << "object 1 1 1; object 2 2 2" << "objects 1 1 1 2 2 2" << 0;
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
        QCOMPARE(rb::FormatMapRecord(saved), rb::FormatMapRecord(document.Record()));
        QCOMPARE(document.Record().Lasers[rb::Red].X, -1);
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
        QCOMPARE(level.LaserUnknown(rb::Green), false);
        QCOMPARE(level.LaserUnknown(rb::Blue), true);
        QCOMPARE(level.LaserUnknown(rb::Red), false);  // absent: its empty edits mean nothing
        QCOMPARE(level.sectors, rb::SectorRule::AtMostOne);
        QCOMPARE(level.unknownLimits, true);  // mode 7 asks for the '/' limit, which is "?"

        // A count the mode asks for that is not a number makes its laser unreadable too.
        Run(document, "text LBX 1; text LBY 1; text LBS 1; text LBXE 1; text LBYE 1; text BBU ?; text LimiLeft 2;"
                      "text LimiRight 0");
        const rb::Level counted = PlayLevel(document.State(), rb::SectorRule::None);
        QCOMPARE(counted.LaserUnknown(rb::Blue), true);
        QCOMPARE(counted.unknownLimits, false);
        Run(document, "mode 6");  // no counts in this mode: the laser is fine
        QCOMPARE(PlayLevel(document.State(), rb::SectorRule::None).LaserUnknown(rb::Blue), false);
    }

    // One reading of the texts: the level's values and what is unknown, and the save, play and the
    // checks each seeing exactly that.
    void oneReadingForSavePlayAndChecks_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("green");         // the green laser's X, Y, direction, exit X, exit Y in the level
        QTest::addColumn<QString>("unknown");       // what the level does not know
        QTest::addColumn<QString>("refusedAt");     // the edit the save stops at; empty: it saves
        QTest::addColumn<QStringList>("checks");    // the checks about values that are not numbers

        const QString green = "mode 1; on 0; text LGX -1; text LGY 1; text LGS 1; text LGXE 2; text LGYE -1;";
        QTest::newRow("numbers") << green << "-1 1 1 2 -1" << "" << "" << QStringList();
        QTest::newRow("read as the save reads: spaces, '$', 'x', '0x'")
            << green + "text LGX  $A; text LGY x1; text LGXE 0x2" << "10 1 1 2 -1" << "" << "" << QStringList();
        QTest::newRow("empty edit of a present laser")
            << green + "text LGY" << "-1 0 1 2 -1" << "green" << "LGY" << QStringList({"laser-not-a-number"});
        QTest::newRow("two numbers in one edit")
            << green + "text LGS 1 2" << "-1 1 0 2 -1" << "green" << "LGS" << QStringList({"laser-not-a-number"});
        QTest::newRow("out of range") << green + "text LGXE 2147483648" << "-1 1 1 0 -1" << "green" << "LGXE"
                                      << QStringList({"laser-not-a-number"});
        QTest::newRow("absent laser: its texts mean nothing")
            << green + "on 1; text LRX r; off 1" << "-1 1 1 2 -1" << "" << "" << QStringList();
        QTest::newRow("count in a mode with counts")
            << green + "mode 2; text GBU g" << "-1 1 1 2 -1" << "green-count" << "GBU"
            << QStringList({"laser-not-a-number"});
        QTest::newRow("count outside the modes with counts")
            << green + "text GBU g" << "-1 1 1 2 -1" << "" << "" << QStringList();
        // The file carries every count, so the save needs even an absent laser's count.
        QTest::newRow("absent laser's count in a mode with counts")
            << green + "mode 5; text YBU ?" << "-1 1 1 2 -1" << "yellow-count" << "YBU"
            << QStringList({"laser-not-a-number"});
        QTest::newRow("a laser's fields before the counts")
            << green + "mode 9; text GBU g; text LGYE e; text LimiLeft 1; text LimiRight 1" << "-1 1 1 2 0"
            << "green green-count" << "LGYE" << QStringList({"laser-not-a-number"});
        QTest::newRow("limit in a mode with limits")
            << green + "mode 6; text LimiLeft 1" << "-1 1 1 2 -1" << "limits" << "LimiRight"
            << QStringList({"limit-not-a-number"});
        QTest::newRow("limits outside the modes with limits")
            << green + "mode 2; text LimiLeft l" << "-1 1 1 2 -1" << "" << "" << QStringList();
    }

    void oneReadingForSavePlayAndChecks()
    {
        QFETCH(QString, script);
        QFETCH(QString, green);
        QFETCH(QString, unknown);
        QFETCH(QString, refusedAt);
        QFETCH(QStringList, checks);
        LevelDocument document;
        Run(document, script);
        const rb::Level& level = document.Level();

        const rb::TLaserRecord& laser = level.record.Lasers[rb::Green];
        const QString values =
            QStringLiteral("%1 %2 %3 %4 %5").arg(laser.X).arg(laser.Y).arg(laser.Direction).arg(laser.ExitX).arg(laser.ExitY);
        QCOMPARE(values, green);
        static const char* const kColours[] = {"green", "red", "yellow", "blue"};
        QStringList unknownNow;
        for (int colour = 0; colour < rb::kLaserCount; ++colour)
            if (level.unknownLaser[colour])
                unknownNow << kColours[colour];
        for (int colour = 0; colour < rb::kLaserCount; ++colour)
            if (level.unknownBounces[colour])
                unknownNow << QStringLiteral("%1-count").arg(kColours[colour]);
        if (level.unknownLimits)
            unknownNow << "limits";
        QCOMPARE(unknownNow.join(u' '), unknown);

        // The save: refused at the first edit that is not a number, or the very level play sees.
        try {
            const rb::TMapRecord saved = SaveRecord(document.Reading());
            QVERIFY2(refusedAt.isEmpty(), "the save should have stopped");
            QCOMPARE(rb::FormatMapRecord(saved), rb::FormatMapRecord(document.Record()));
        } catch (const EditTextError& e) {
            QCOMPARE(kEditNames.value(e.edit), refusedAt);
        }

        // Play: a laser with a value it does not know fires no beam.
        const rb::PlayState play = rb::Play(level, {});
        QCOMPARE(play.beams.front().outcome == rb::BeamOutcome::None, unknown.contains(u"green"));

        QStringList notANumber;
        for (const rb::Check& check : rb::CheckLevel(level))
            if (QString::fromLatin1(rb::CheckName(check.code)).endsWith(u"not-a-number"))
                notANumber << QString::fromLatin1(rb::CheckName(check.code));
        QCOMPARE(notANumber, checks);
    }

    // Whatever hands out the level or its record hands out what the texts say now, after every
    // kind of step and after undo and redo.
    void levelNeverLagsTheTexts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("undos");
        QTest::addColumn<int>("greenX");  // in Record() and Level()
        QTest::addColumn<bool>("known");

        QTest::newRow("typed") << "on 0; text LGX 4" << 0 << 4 << false;  // its other edits are empty
        QTest::newRow("typed on") << "on 0; text LGX 4; text LGX 45" << 0 << 45 << false;
        QTest::newRow("typed away") << "on 0; text LGX 4; text LGX x" << 0 << 0 << false;
        QTest::newRow("laser switched on after typing") << "text LGX 7; text LGY 1; text LGS 1; text LGXE 1;"
                                                           "text LGYE 1; on 0" << 0 << 7 << true;
        QTest::newRow("laser switched off") << "on 0; text LGX 7; off 0" << 0 << 0 << true;
        QTest::newRow("opened, then typed") << "open; text LRX 5" << 0 << 0 << true;
        QTest::newRow("opened, typing undone") << "on 0; text LGX 3; open; text LGX 8" << 2 << 3 << false;
        QTest::newRow("open undone") << "on 0; text LGX 3; open" << 1 << 3 << false;
    }

    void levelNeverLagsTheTexts()
    {
        QFETCH(QString, script);
        QFETCH(int, undos);
        QFETCH(int, greenX);
        QFETCH(bool, known);
        LevelDocument document;
        Run(document, script);
        for (int i = 0; i < undos; ++i)
            document.UndoStack().undo();
        QCOMPARE(document.Record().Lasers[rb::Green].X, greenX);
        QCOMPARE(document.Level().record.Lasers[rb::Green].X, greenX);
        QCOMPARE(!document.Level().LaserUnknown(rb::Green), known);
        // The same reading as a fresh one from the state.
        QCOMPARE(rb::FormatMapRecord(document.Record()), rb::FormatMapRecord(ReadLevelTexts(document.State()).level.record));
        const QString red = document.State().texts[edits::Laser(rb::Red, edits::kLaserX)];
        if (document.Record().Lasers[rb::Red].Present)
            QCOMPARE(QString::number(document.Record().Lasers[rb::Red].X), red);
    }

    // Opening a level, starting a new one, or undoing or redoing either, puts another level in
    // place of this one; no other step does.
    void replacedOnlyByAnotherLevel_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("step");  // "undo" and "redo" take the last step back or again
        QTest::addColumn<int>("replaced");

        QTest::newRow("open") << "" << "open" << 1;
        QTest::newRow("open of the level shown") << "open" << "open" << 1;  // no step, still a fresh start
        QTest::newRow("new level") << "on 0; paint 0 0 3" << "new" << 1;
        QTest::newRow("open undone") << "open" << "undo" << 1;
        QTest::newRow("open redone") << "open; undo" << "redo" << 1;
        QTest::newRow("new level undone") << "on 0; new" << "undo" << 1;
        QTest::newRow("typing") << "open" << "text LRX 3" << 0;
        QTest::newRow("typing undone") << "open; text LRX 3" << "undo" << 0;
        QTest::newRow("board press") << "" << "paint 0 0 3" << 0;
        QTest::newRow("mode") << "" << "mode 3" << 0;
        QTest::newRow("laser") << "" << "on 3" << 0;
        QTest::newRow("object") << "mode 3" << "object 1 1 1" << 0;
    }

    void replacedOnlyByAnotherLevel()
    {
        QFETCH(QString, before);
        QFETCH(QString, step);
        QFETCH(int, replaced);
        LevelDocument document;
        Run(document, before);
        int replacedCount = 0;
        int changedCount = 0;
        connect(&document, &LevelDocument::replaced, this, [&] {
            QCOMPARE(changedCount, 0);  // before changed(): the old level's leftovers go first
            ++replacedCount;
        });
        connect(&document, &LevelDocument::changed, this, [&] { ++changedCount; });
        Run(document, step);
        QCOMPARE(replacedCount, replaced);
        QCOMPARE(changedCount, 1);
    }

    // A history shared with a pack of levels: each document's steps go on it, and typing into one
    // document never merges with typing into another.
    void sharedHistory()
    {
        QUndoStack history;
        LevelDocument first(history);
        LevelDocument second(history);
        Run(first, "text LGX 1; text LGX 12");
        Run(second, "text LGX 3");
        Run(first, "text LGX 123");
        QCOMPARE(history.count(), 3);
        QCOMPARE(&first.UndoStack(), &history);
        history.undo();
        QCOMPARE(first.State().texts[0], QStringLiteral("12"));
        history.undo();
        QCOMPARE(second.State().texts[0], QString());
        QCOMPARE(first.State().texts[0], QStringLiteral("12"));
    }

    // The history keeps what each step changed, not the whole level: a long day of presses and
    // typing stays small. (The whole level was about 2.7 KB a step.)
    void stepsAreSmall_data()
    {
        QTest::addColumn<QString>("step");  // {i}: the step's number; {x}, {y}, {s}: a field and a sector
        QTest::newRow("board press") << "paint {x} {y} {s}";
        QTest::newRow("board press that could go on as a stroke") << "stroke {x} {y} {s} {i}";
        QTest::newRow("typing into one edit, then another") << "text LGX {i}; text LGY {i}";
        QTest::newRow("laser on and off") << "on 0; off 0";
        QTest::newRow("mode") << "mode 3; mode 7";
        QTest::newRow("size") << "size 3; size 2";
    }

    void stepsAreSmall()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's allocator does not report the heap in use");
#else
        QFETCH(QString, step);
        constexpr int kSteps = 2000;
        constexpr size_t kMostBytesPerStep = 400;
        LevelDocument document;
        const size_t heapBefore = mallinfo2().uordblks;
        for (int i = 0; i < kSteps / 2; ++i)
            Run(document, QString(step)
                              .replace(QStringLiteral("{i}"), QString::number(i))
                              .replace(QStringLiteral("{x}"), QString::number(i % 4))
                              .replace(QStringLiteral("{y}"), QString::number(i / 4 % 4))
                              .replace(QStringLiteral("{s}"), QString::number(i / 16 + 1)));
        const size_t heapAfter = mallinfo2().uordblks;
        const int steps = document.UndoStack().count();
        QVERIFY(steps >= kSteps / 2);
        const size_t perStep = (heapAfter - heapBefore) / size_t(steps);
        QVERIFY2(perStep <= kMostBytesPerStep, qPrintable(QStringLiteral("%1 bytes a step").arg(perStep)));
#endif
    }
};

QTEST_GUILESS_MAIN(LevelDocumentTest)
#include "leveldocument_test.moc"
