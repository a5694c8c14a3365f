// Lasers, game modes, start objects, saving and the language switch, through the real window.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <csignal>
#include <sys/resource.h>

#include "editor_session.h"
#include "small_disk.h"

namespace {

// Map file bytes from a compact list: items separated by ',', an empty item is an empty
// line, "v*n" is n lines of v; every line ends with CR LF.
QByteArray Lines(const QString& compact)
{
    // An empty item still splits into one empty part with count 1, so it adds a bare CR LF, and a
    // trailing comma adds an empty last line. For example "2,,0*16," gives 1 + 1 + 16 + 1 = 19
    // lines.
    QByteArray bytes;
    for (const QString& item : compact.split(',')) {
        const QStringList parts = item.split('*');
        const int count = parts.size() == 2 ? parts[1].toInt() : 1;
        for (int i = 0; i < count; ++i)
            bytes += parts[0].toUtf8() + "\r\n";
    }
    return bytes;
}

const QString kPolishSaved = QString::fromUtf8("Mapa zapisana (jako 'map.RBM'). Możesz wyjść z Raybencha***.");
const QString kEnglishSaved = "Map saved (as 'map.RBM'). You can quit the Raybench***.";
// What is appended to this starts with a comma of its own. The two commas enclose a single empty
// item, so the board and the lasers are parted by exactly one empty line.
const QString kBoard = "2,,0*16,";  // the untouched 4x4 board and the empty line after it

// Green and blue lasers on with valid numbers, mode 9 with every value filled in and one object.
const QString kEverythingValid =
    "click LG_0; type LGX 1; type LGY 2; type LGS 3; type LGXE 4; type LGYE 5;"
    "click LB_0; type LBX 6; type LBY 7; type LBS 8; type LBXE 9; type LBYE 10;"
    "mode 9; type GBU 11; type RBU 12; type YBU 13; type BBU 14; type LimiLeft 15; type LimiRight 16;"
    "accept 1 1 1";

// Lowers the limit on file growth for this process while it lives, so a write stops part-way.
class FileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with "File too large" instead, which the window can report. Only
    // the soft limit is lowered; the hard one stays, so the destructor may raise the soft limit
    // again without privileges.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lower{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // The limit goes back up before the signal handler does, so the process never runs with the
    // low limit and a signal that could end it.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace

// Qt Test runs each private slot as a test, once for every row its _data slot adds. Each run opens
// a fresh EditorSession, drives the window by short scripts of clicks, typing, modes and accepted
// objects, and then compares the map file, the widgets and the collected errors with the row. A
// run therefore inherits neither typed text nor a saved file from another.
class LevelTest : public QObject {
    Q_OBJECT

private slots:
    // A record is the size, the sectors, the lasers in the order green, red, yellow, blue, the
    // mode and the values of that mode, with an empty line between the groups. A laser that is off
    // is a single 0; one that is on is 1 followed by X, Y, direction, exit X and exit Y.
    void saveWritesTheLevel_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("file");
        QTest::newRow("fresh start") << "" << kBoard + ",0*4,,0,";
        QTest::newRow("green laser") << "click LG_0; type LGX -1; type LGY 0; type LGS 1; type LGXE 4; type LGYE 2"
                                     << kBoard + ",1,-1,0,1,4,2,0,0,0,,0,";
        // The edits take every form the number reader knows, but the file holds plain decimal: $A
        // becomes 10, 0x0b becomes 11, -0 becomes 0 and $FFFFFFFF becomes -1.
        QTest::newRow("all lasers, hexadecimal and spaces")
            << "click LG_0; type LGX $A; type LGY 0x0b; type LGS  3; type LGXE +4; type LGYE -0;"
               "click LR_0; type LRX 1; type LRY 2; type LRS 3; type LRXE 4; type LRYE 5;"
               "click LY_0; type LYX 6; type LYY 7; type LYS 8; type LYXE 9; type LYYE 10;"
               "click LB_0; type LBX $FFFFFFFF; type LBY -2147483648; type LBS 2147483647; type LBXE 0; type LBYE 0"
            << kBoard + ",1,10,11,3,4,0,1,1,2,3,4,5,1,6,7,8,9,10,1,-1,-2147483648,2147483647,0,0,,0,";
        // The numbers stay typed in the edits; the No button alone decides that the red laser is
        // written as a single 0.
        QTest::newRow("laser switched off again keeps its numbers out")
            << "click LR_0; type LRX 5; type LRY 5; type LRS 5; type LRXE 5; type LRYE 5; click LR_1"
            << kBoard + ",0*4,,0,";
        // Counts are written green, red, yellow, blue and then left limit, right limit. That is
        // not the order in which they are checked: badNumberStopsTheSave expects blue and the
        // right limit to be read first.
        QTest::newRow("mode 7: reflections then mirror limits")
            << "mode 7; type GBU 1; type RBU 2; type YBU 3; type BBU 4; type LimiLeft 5; type LimiRight 6"
            << kBoard + ",0*4,,7,,1,2,3,4,5,6";
        // The four count edits start out as "0", so mode 2 can be saved at once. The mirror limits
        // start out empty, which is why mode 6 without typing is an error further down.
        QTest::newRow("mode 2 keeps the preset zero counts") << "mode 2" << kBoard + ",0*4,,2,,0,0,0,0";
        QTest::newRow("mode 3 with no objects") << "mode 3" << kBoard + ",0*4,,3,,0";
        // After the limits 0 and 9 comes the object count 2, then X, Y and type of each object, in
        // the order of accepting.
        QTest::newRow("mode 8: mirror limits before objects")
            << "mode 8; type LimiLeft 0; type LimiRight 9; accept 1 2 3; accept -1 4 2"
            << kBoard + ",0*4,,8,,0,9,2,1,2,3,-1,4,2";
        QTest::newRow("objects accepted in another mode are not written")
            << "accept 1 2 3; mode 1" << kBoard + ",0*4,,1,";
        // The bad text in LimiLeft does no harm because mode 4 has no mirror limits, so that edit
        // isn't read.
        QTest::newRow("values of a mode chosen earlier are not written")
            << "mode 9; type LimiLeft x; mode 4" << kBoard + ",0*4,,4,";
        // The first line is half the board's side: 3 means 6 x 6, hence 36 sector lines, all 0
        // because no field was clicked.
        QTest::newRow("painted 6x6 board")
            << "click RadioGroup1_1" << "3,,0*36,,0*4,,0,";
    }

    void saveWritesTheLevel()
    {
        QFETCH(QString, script);
        QFETCH(QString, file);
        EditorSession s;
        s.Open();
        s.Do(script);
        s.Click("BSave");
        QCOMPARE(s.MapFile(), Lines(file));
        QCOMPARE(s.Find<QPushButton>("BSave")->text(), kPolishSaved);
        QVERIFY(s.errors.empty());
    }

    // The second save must leave the first record as it was and put its own behind it, with no
    // separator beyond the empty line that already ends a record.
    void everySaveAppendsOneRecord()
    {
        EditorSession s;
        s.Open();
        s.Click("BSave");
        s.Do("click LG_0; type LGX 1; type LGY 1; type LGS 1; type LGXE 1; type LGYE 1");
        s.Click("BSave");
        QCOMPARE(s.MapFile(), Lines(kBoard + ",0*4,,0,") + Lines(kBoard + ",1,1*5,0,0,0,,0,"));
    }

    // Reading stops at the first bad edit, so just one message appears. The order is the lasers,
    // then the counts from blue to green, then the right limit before the left. Each edit is first
    // tried alone, then in pairs that pin this order.
    void badNumberStopsTheSave_data()
    {
        QTest::addColumn<QStringList>("bad");
        QTest::addColumn<QString>("reported");
        for (const char* edit : {"LGX", "LGY", "LGS", "LGXE", "LGYE", "LBX", "LBYE", "BBU", "YBU", "RBU",
                                 "GBU", "LimiRight", "LimiLeft"})
            QTest::newRow(edit) << QStringList{edit} << edit;
        // Several bad edits: the first in reading order is reported.
        QTest::newRow("green before blue") << QStringList{"LBX", "LGYE"} << "LGYE";
        QTest::newRow("direction before exit") << QStringList{"LGXE", "LGS"} << "LGS";
        QTest::newRow("lasers before counts") << QStringList{"BBU", "LBS"} << "LBS";
        QTest::newRow("counts read blue first") << QStringList{"GBU", "BBU"} << "BBU";
        QTest::newRow("counts before limits") << QStringList{"LimiRight", "GBU"} << "GBU";
        QTest::newRow("limits read backslash first") << QStringList{"LimiLeft", "LimiRight"} << "LimiRight";
    }

    void badNumberStopsTheSave()
    {
        QFETCH(QStringList, bad);
        QFETCH(QString, reported);
        EditorSession s;
        s.Open();
        s.Do(kEverythingValid);
        // The bad text contains the name of its edit, so the message tells which edit was read
        // first.
        for (const QString& edit : bad)
            s.Type(edit, "?" + edit);
        s.Click("BSave");
        QCOMPARE(s.errors.size(), size_t(1));
        QCOMPARE(s.errors[0].text, "'?" + reported + "' is not a valid integer value.");
        // Everything is read before anything is written: even a bad last value leaves the map file
        // empty.
        QCOMPARE(s.MapFile(), QByteArray());
        QCOMPARE(s.Find<QPushButton>("BSave")->text(), QString::fromUtf8("Zapisz mapę!"));

        for (const QString& edit : bad)  // corrected, the same level saves
            s.Type(edit, "0");
        s.Click("BSave");
        QCOMPARE(s.errors.size(), size_t(1));
        // A record without extras has 26 lines: size, empty, 16 sectors, empty, 4 lasers, empty,
        // mode, empty. Two lasers that are on add 5 numbers each, the counts 4, the limits 2, and
        // the object list 1 + 3, which makes 46.
        QCOMPARE(s.MapFile().count("\r\n"), 26 + 10 + 4 + 2 + 4);
    }

    void emptyEditsOfAnActiveSectionCannotBeSaved_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("shown");
        QTest::newRow("laser switched on") << "click LY_0" << "'' is not a valid integer value.";
        QTest::newRow("mirror limits") << "mode 6" << "'' is not a valid integer value.";
        // A script's type command passes on the rest of its text, space included, so the edit
        // holds "1 2" and is refused as a whole.
        QTest::newRow("two numbers") << "mode 2; type RBU 1 2" << "'1 2' is not a valid integer value.";
    }

    void emptyEditsOfAnActiveSectionCannotBeSaved()
    {
        QFETCH(QString, script);
        QFETCH(QString, shown);
        EditorSession s;
        s.Open();
        s.Do(script);
        s.Click("BSave");
        QCOMPARE(s.errors.size(), size_t(1));
        QCOMPARE(s.errors[0].text, shown);
        QCOMPARE(s.MapFile(), QByteArray());
    }

    // Each row breaks map.RBM in its own way and names the reason that must end the message. The
    // link to /dev/full has to be refused for not being a regular file, not for the lack of space
    // a write there would meet.
    void failedWriteIsReportedAndLosesNothing_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << "full" << "No space left on device";
        QTest::newRow("map file is a link to /dev/full") << "device" << "not a regular file";
        QTest::newRow("map file is a folder") << "folder" << "Is a directory";
        QTest::newRow("write stops part-way") << "limit" << "File too large";
    }

    void failedWriteIsReportedAndLosesNothing()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, reason);
        EditorSession s;
        s.Open();
        s.Click("BSave");  // one level already saved
        s.Do("mode 1; click LG_0; type LGX 1; type LGY 1; type LGS 1; type LGXE 1; type LGYE 1");
        // Editing the level does not reset the caption, so the old success text is still showing
        // when the failing save starts.
        QCOMPARE(s.Find<QPushButton>("BSave")->text(), kPolishSaved);
        const QByteArray before = s.MapFile();
        // Both are declared after the session and so are destroyed before it, while the folder
        // they act on is still in use by s.
        std::optional<FileSizeLimit> limit;
        std::optional<SmallDisk> disk;
        if (breakage == "full") {
            // A small disk of its own over the folder, full: the save must create map.RBM there.
            disk.emplace(s.Folder().toStdString(), 64 * 1024);
            // Without a small disk the condition can't be set up, so the row is skipped with the
            // reason instead of failing.
            if (!disk->ok())
                QSKIP(disk->why().c_str());
            QVERIFY(disk->Fill());
        } else if (breakage == "device") {
            // The saved file has to go first, since neither a link nor a folder can be created
            // under a name that is taken.
            QVERIFY(QFile::remove(s.File("map.RBM")));
            QVERIFY(QFile::link("/dev/full", s.File("map.RBM")));
        } else if (breakage == "folder") {
            QVERIFY(QFile::remove(s.File("map.RBM")));
            QVERIFY(QDir().mkdir(s.File("map.RBM")));
        } else {
            // The limit lies five bytes past the level already saved, far less than the new record
            // needs, so the write stops inside that record.
            limit.emplace(before.size() + 5);
        }

        s.Click("BSave");
        // The limit holds for every file this process writes, the test's own log included, so it
        // is lifted before anything is compared or reported.
        limit.reset();

        QCOMPARE(s.errors.size(), size_t(1));
        QCOMPARE(s.errors[0].text, QString::fromUtf8("Nie udało się zapisać mapy do pliku 'map.RBM': ") + reason + ".");
        // The caption of the earlier save must not stand for this one, which wrote nothing.
        QCOMPARE(s.Find<QPushButton>("BSave")->text(), QString::fromUtf8("Zapisz mapę!"));
        // The part of the record that was written must be gone again. Only this row can compare
        // the contents, as in the others map.RBM has been replaced or lies under the small disk.
        if (breakage == "limit")
            QCOMPARE(s.MapFile(), before);
    }

    // Accepting an object clears the three edits and raises the count. A refused one changes
    // neither, so its text stays for correction, as the rows with a bad Y and an eleventh object
    // show.
    void startObjects_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("edits");  // RedX, RedY, RedType afterwards
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty X at start-up") << "click BAcc" << "0" << QStringList{"", "", ""}
                                             << "'' is not a valid integer value.";
        QTest::newRow("three accepted") << "accept 1 2 3; accept 4 5 6; accept -1 0 2" << "3"
                                        << QStringList{"", "", ""} << "";
        QTest::newRow("bad Y counts nothing") << "accept 1 2 3; type RedX 7; type RedY y; type RedType 1; click BAcc"
                                              << "1" << QStringList{"7", "y", "1"} << "'y' is not a valid integer value.";
        QTest::newRow("eleventh refused")
            << "accept 1 1 1; accept 2 2 2; accept 3 3 3; accept 4 4 4; accept 5 5 5; accept 6 6 6;"
               "accept 7 7 7; accept 8 8 8; accept 9 9 9; accept 10 10 10; accept 11 11 3"
            << "10" << QStringList{"11", "11", "3"} << QString::fromUtf8("Można zaakceptować najwyżej 10 obiektów.");
    }

    void startObjects()
    {
        QFETCH(QString, script);
        QFETCH(QString, count);
        QFETCH(QStringList, edits);
        QFETCH(QString, shown);
        EditorSession s;
        s.Open();
        // Mode 3 writes the object list, so the save at the end can show what was really accepted.
        s.Do("mode 3;" + script);
        QCOMPARE(s.Find<QLabel>("LBase")->text(), count);
        QCOMPARE((QStringList{s.Find<QLineEdit>("RedX")->text(), s.Find<QLineEdit>("RedY")->text(),
                              s.Find<QLineEdit>("RedType")->text()}),
                 edits);
        QCOMPARE(s.errors.size(), size_t(shown.isEmpty() ? 0 : 1));
        if (!shown.isEmpty())
            QCOMPARE(s.errors[0].text, shown);

        s.Click("BSave");  // the file carries exactly the counted objects, in order
        // Splitting at LF leaves a CR on each line, hence trimmed(), and one empty piece after the
        // last line, hence the + 1 in the size. The 26 lines before the object list put the count
        // at index 26.
        const QList<QByteArray> lines = s.MapFile().split('\n');
        const int n = count.toInt();
        QCOMPARE(lines.value(26).trimmed(), count.toUtf8());
        QCOMPARE(lines.size(), 27 + 3 * n + 1);
        // Nine objects of three lines follow the count, so index 27 + 27 is the X of the tenth. It
        // must be 10, not the 11 of the refused object.
        if (n == 10)
            QCOMPARE(lines.value(27 + 27).trimmed(), QByteArray("10"));
    }

    // P2 goes with the reflection counts, P3 with the start objects and P6 with the mirror limits;
    // modes 5, 7, 8 and 9 combine them. Mode 1 hides all three, whereas modes 0 and 4 leave the
    // panels as the mode before them did.
    void modeShowsItsValuePanels_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("shown");  // which of P2, P3, P6 are visible
        QTest::newRow("nothing chosen") << "" << "";
        QTest::newRow("1") << "mode 9; mode 1" << "";
        QTest::newRow("2") << "mode 2" << "P2";
        QTest::newRow("3") << "mode 3" << "P3";
        QTest::newRow("5") << "mode 5" << "P2 P3";
        QTest::newRow("6") << "mode 6" << "P6";
        QTest::newRow("7") << "mode 7" << "P2 P6";
        QTest::newRow("8") << "mode 8" << "P3 P6";
        QTest::newRow("9") << "mode 9" << "P2 P3 P6";
        QTest::newRow("4 after 9 leaves them") << "mode 9; mode 4" << "P2 P3 P6";
        QTest::newRow("0 after 6 leaves them") << "mode 6; mode 0" << "P6";
        QTest::newRow("2 after 8") << "mode 8; mode 2" << "P2";
    }

    void modeShowsItsValuePanels()
    {
        QFETCH(QString, script);
        QFETCH(QString, shown);
        EditorSession s;
        s.Open();
        s.Do(script);
        // isVisible() is false for a widget on a tab that isn't in front, so the tab with the
        // panels must be shown before asking.
        s.ShowTab(2);
        QString visible;
        for (const char* panel : {"P2", "P3", "P6"})
            if (s.Find<QWidget>(panel)->isVisible())
                visible += (visible.isEmpty() ? "" : " ") + QString(panel);
        QCOMPARE(visible, shown);
    }

    void laserChoiceEnablesItsEditsAndKeepsTheirText_data()
    {
        QTest::addColumn<QString>("colour");
        for (const char* c : {"G", "R", "Y", "B"})
            QTest::newRow(c) << c;
    }

    void laserChoiceEnablesItsEditsAndKeepsTheirText()
    {
        QFETCH(QString, colour);
        EditorSession s;
        s.Open();
        const QString panel = "PL" + colour;
        s.Click("L" + colour + "_0");
        QVERIFY(s.Find<QWidget>(panel)->isEnabled());
        s.Type("L" + colour + "XE", "12");
        s.Click("L" + colour + "_1");
        QVERIFY(!s.Find<QWidget>(panel)->isEnabled());
        // The second text differs from the first, so the check would notice if the disabled edit
        // had taken it.
        s.Type("L" + colour + "XE", "99");  // a disabled edit takes no typing
        QCOMPARE(s.Find<QLineEdit>("L" + colour + "XE")->text(), QString("12"));
        s.Click("L" + colour + "_0");
        QCOMPARE(s.Find<QLineEdit>("L" + colour + "XE")->text(), QString("12"));
    }

    // Defined after the class, behind the table of texts they go through.
    void englishTexts_data();
    void englishTexts();

    void switchChangesTextsNeverTheLevel()
    {
        EditorSession s;
        s.Open();
        s.Do("click LG_0; type LGX 1; type LGY 2; type LGS 3; type LGXE 4; type LGYE 5;"
             "mode 6; type LimiLeft 7; type LimiRight 8; accept 1 2 3; click RadioGroup1_1");
        // Saved before the switch, this record is the measure for the one saved after it.
        s.Click("BSave");
        const QByteArray polish = s.MapFile();
        s.Click("BLANG");

        QVERIFY(!s.Find<QWidget>("BLANG")->isVisible());
        QVERIFY(s.Find<QRadioButton>("LG_0")->isChecked());
        QVERIFY(s.Find<QRadioButton>("LR_1")->isChecked());
        QVERIFY(s.Find<QWidget>("PLG")->isEnabled());
        // The items get new texts while the chosen index must survive, since the index is the mode
        // that is saved.
        QCOMPARE(s.Find<QComboBox>("ComboBox1")->currentIndex(), 6);
        QCOMPARE(s.Find<QComboBox>("ComboBox1")->currentText(), QString("Limited number of mirrors (6)"));
        QVERIFY(s.Find<QRadioButton>("RadioGroup1_1")->isChecked());
        QCOMPARE(s.Find<QLabel>("LBase")->text(), QString("1"));
        QCOMPARE(s.Find<QLineEdit>("LGYE")->text(), QString("5"));
        // The switch also takes back the caption of the earlier save: it shows the unsaved text in
        // English, not the translated success message.
        QCOMPARE(s.Find<QPushButton>("BSave")->text(), QString("Save map!"));
        s.ShowTab(2);
        QVERIFY(s.Find<QWidget>("P6")->isVisible());
        QVERIFY(!s.Find<QWidget>("P2")->isVisible());

        s.Click("BSave");
        // Both records must be equal byte for byte, so the file is the first one twice.
        QCOMPARE(s.MapFile(), polish + polish);
        QCOMPARE(s.Find<QPushButton>("BSave")->text(), kEnglishSaved);
    }

    void errorsFollowTheLanguage()
    {
        EditorSession s;
        s.Open();
        s.Click("BLANG");
        // The limit of ten objects holds even with no mode chosen. The eleventh accept gives the
        // first of the two expected errors.
        s.Do("accept 1 1 1; accept 2 2 2; accept 3 3 3; accept 4 4 4; accept 5 5 5; accept 6 6 6;"
             "accept 7 7 7; accept 8 8 8; accept 9 9 9; accept 10 10 10; accept 11 11 3");
        // Nothing has been saved here, yet the removal must succeed, so an opened session already
        // has a map.RBM. Replacing it by a folder makes the save fail with the second error.
        QVERIFY(QFile::remove(s.File("map.RBM")));
        QVERIFY(QDir().mkdir(s.File("map.RBM")));
        s.Click("BSave");
        QCOMPARE(s.errors.size(), size_t(2));
        QCOMPARE(s.errors[0].text, QString("At most 10 objects can be accepted."));
        QCOMPARE(s.errors[1].text, QString("Could not save the map to 'map.RBM': Is a directory."));
    }
};

namespace {

struct EnglishRow {
    const char* name;
    const char* text;
};

// Each name is both the widget to look up and the name of the test row, so a failure points at the
// widget. The rows at the end guard texts that must stay the same in both languages.
const EnglishRow kEnglish[] = {
    {"Label35", "At first choose map size."},
    {"Label36", "Numbers means sectors - select them and click on map to make areas."},
    {"RadioGroup1", "Size of map"},
    {"LG", "Green laser?"},
    {"LR", "Red laser?"},
    {"LY", "Yellow laser?"},
    {"LB", "Blue laser?"},
    {"LG_0", "Yes"}, {"LG_1", "No"}, {"LR_0", "Yes"}, {"LR_1", "No"},
    {"LY_0", "Yes"}, {"LY_1", "No"}, {"LB_0", "Yes"}, {"LB_1", "No"},
    {"Label37", "Select if lasers will be present in the level. Describe their X and Y location (map tiles count "
                "from 0, so tiles at"},
    {"Label38", "above/left side of map are '-1'). Then direction: 1 - right, 2 - down, 3 - left, 4 - up and exit "
                "location."},
    {"Label1", "Laser's X location"}, {"Label2", "Laser's Y location"}, {"Label3", "Laser's direction"},
    {"Label4", "'X' of exit"}, {"Label5", "'Y' of exit"},
    {"Label6", "Laser's X location"}, {"Label7", "Laser's Y location"}, {"Label8", "Laser's direction"},
    {"Label9", "'X' of exit"}, {"Label10", "'Y' of exit"},
    {"Label11", "Laser's X location"}, {"Label12", "Laser's Y location"}, {"Label13", "Laser's direction"},
    {"Label14", "'X' of exit"}, {"Label15", "'Y' of exit"},
    {"Label16", "Laser's X location"}, {"Label17", "Laser's Y location"}, {"Label18", "Laser's direction"},
    {"Label19", "'X' of exit"}, {"Label20", "'Y' of exit"},
    {"Label21", "Choose mode:"},
    {"BSave", "Save map!"},
    {"Label39", "Choose mode and determine needed values."},
    {"Label30", "* 1 - mirror '/', 2 - mirror '\\', 3 - black box"},
    {"Label31", "** And you can immediatley write next one."},
    {"Label22", "Number of reflections of..."},
    {"Label23", "green"}, {"Label24", "red"}, {"Label25", "yellow"}, {"Label26", "blue"},
    {"Label29", "Number of objects at level start"},
    {"Label27", "Location Y"},
    {"Label666", "Location X"},
    {"Label28", "Type of object*"},
    {"Label40", "Number of accepted objects:"},
    {"BAcc", "Accept this object**"},
    {"Label32", "Number of available mirrors"},
    {"Label41", "***After saving you can replace the file with another, existing map."},
    {"BOpen", "Open map..."},
    {"Label42", "Sector rule:"},
    {"BClearTrial", "Clear trial mirrors"},
    {"BShowSolution", "Show solution"},
    // Not translated.
    {"RadioGroup1_0", "4x4"}, {"RadioGroup1_1", "6x6"}, {"RadioGroup1_2", "8x8"},
    {"Label33", "/"}, {"Label34", "\\"}, {"LBase", "0"}, {"GBU", "0"}, {"LGX", ""},
};


}  // namespace

void LevelTest::englishTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    for (const EnglishRow& row : kEnglish)
        QTest::newRow(row.name) << QString(row.name) << QString(row.text);
    // The tabs and the mode list hold several texts, joined by '|' in the expected text just as
    // englishTexts joins the shown ones.
    QTest::newRow("tabs") << "TabControl1" << "Map|Lasers|Options|Preview|Levels";
    QTest::newRow("modes") << "ComboBox1"
                           << "_____________________|Normal|Beam must reflect stated number of times (2)|"
                              "There are objects on map from start (3)|[mode 4 - doesn't exist atm]|"
                              "Combination of (2) and (3)|Limited number of mirrors (6)|Combination of (2) and (6)|"
                              "Combination of (3) and (6)|Combination of (2), (3) and (6)";
    QTest::newRow("window") << "Form1" << "Raybench 2";
}

void LevelTest::englishTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    EditorSession s;
    s.Open();
    s.Click("BLANG");
    QStringList shown;
    if (name == "TabControl1") {
        auto* tabs = s.Find<QTabWidget>(name);
        for (int i = 0; i < tabs->count(); ++i)
            shown << tabs->tabText(i);
    } else if (name == "ComboBox1") {
        auto* combo = s.Find<QComboBox>(name);
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        // No mode was chosen, and filling in the new item texts must not select one.
        QCOMPARE(combo->currentIndex(), -1);
    } else if (name == "Form1") {
        shown << s.form->windowTitle();
    } else {
        QWidget* w = s.Find<QWidget>(name);
        // The tab is brought to the front so that the label has its laid-out width when it is
        // measured below.
        s.ShowTabOf(w);
        shown << TextOf(w);
        if (qobject_cast<QLabel*>(w))
            QVERIFY2(w->width() >= w->fontMetrics().horizontalAdvance(text), "label narrower than its text");
    }
    QCOMPARE(shown.join('|'), text);
}

// QTEST_MAIN supplies a main that creates the application and runs the slots. The .moc include has
// to follow the class, because a Q_OBJECT class defined in a .cpp file needs its generated code
// compiled in with it.
QTEST_MAIN(LevelTest)
#include "level_test.moc"
