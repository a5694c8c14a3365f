// Start-up, the error box, tabs, layout and the board editor, through the real window.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "editor_session.h"
#include "program.h"

namespace {

// Drives the real editor window through EditorSession and checks what a user would get: pixels
// grabbed from the board, visibility of the panels, error boxes and the saved map file. Board
// tests share one path: choose a size or sector, press a field, grab the board and cut out single
// fields, then save and read the sectors back. Saving switches to the options tab, so it comes
// last in those tests. The layout test instead runs through tables of controls near the end and
// opens a fresh window for each row.
constexpr int kField = 40;

// Converted to 32-bit RGB because images of different formats never compare equal; Tile does the
// same.
QImage Board(const EditorSession& s)
{
    return s.Find<BoardView>("I")->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Column 2, row 1 is the square from (80, 40) to (119, 79).
QImage FieldPixels(const QImage& board, int column, int row)
{
    return board.copy(column * kField, row * kField, kField, kField);
}

// The expected look of an unpainted field, decoded from the asset's bytes rather than taken from
// the window under test.
QImage Tile()
{
    QImage tile;
    tile.loadFromData(AssetTile(), "BMP");
    return tile.convertToFormat(QImage::Format_RGB32);
}

// The shown field has the number's dark strokes in its top-left corner and is the plain
// tile everywhere away from that corner.
bool ShowsANumber(const QImage& field)
{
    // One pixel darker than grey level 100 in the 14 x 12 corner is enough, so this proves that a
    // number is there but not which one. The lower right quarter must equal the bare tile, which
    // rules out a field that is merely dark all over.
    const QImage tile = Tile();
    bool dark = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x)
            dark = dark || qGray(field.pixel(x, y)) < 100;
    return dark && field.copy(20, 20, 20, 20) == tile.copy(20, 20, 20, 20);
}

QPoint FieldCentre(int column, int row)
{
    return {column * kField + kField / 2, row * kField + kField / 2};
}

// The saved record's sector lines, column by column, parsed from the first record of the file.
QList<int> SavedSectors(EditorSession& s)
{
    // The save button sits on the third panel, which has to be showing before it can be clicked.
    // The editor is left on that tab afterwards.
    s.ShowTab(2);
    s.Click("BSave");
    const QList<QByteArray> lines = s.MapFile().split('\n');
    // The first line holds half the side: 2 stands for a 4 x 4 board with 16 sector lines.
    const int side = 2 * lines.value(0).trimmed().toInt();
    QList<int> sectors;
    // Sector lines start at the third line, and trimmed drops the carriage return. A line that is
    // missing or not a number reads as 0, so a short file shows up as zeros in the comparison.
    // Column c, row r ends up at index c * side + r.
    for (int i = 0; i < side * side; ++i)
        sectors.push_back(lines.value(2 + i).trimmed().toInt());
    return sectors;
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUpDrawsBlankBoardAndEmptiesMapFile()
    {
        // The map file starts with old content so that the test can see it moved to the backup and
        // the map file itself emptied.
        EditorSession s(AssetTile(), QByteArray("2\r\n\r\n"));
        s.Open();
        const QImage board = Board(s);
        QCOMPARE(board.size(), QSize(160, 160));
        // 160 pixels at 40 a field make four columns and four rows, and every one of them must be
        // the untouched tile.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                QCOMPARE(FieldPixels(board, c, r), Tile());
        QVERIFY(s.Find<QWidget>("Panel1")->isVisible());
        QVERIFY(!s.Find<QWidget>("Panel2")->isVisible());
        QVERIFY(!s.Find<QWidget>("Panel3")->isVisible());
        QCOMPARE(s.MapFile(), QByteArray());
        QVERIFY(QFile::exists(s.File("map.RBM")));
        QCOMPARE(ReadFile(s.File("map.RBM.bak")), QByteArray("2\r\n\r\n"));
        QCOMPARE(s.form->windowTitle(), QString("Raybench 2"));
        QCOMPARE(s.form->pos(), QPoint(192, 114));
        QVERIFY(s.errors.empty());
    }

    void brokenTileStopsStartUp_data()
    {
        QTest::addColumn<int>("kind");  // 0 bytes given, 1 no file, 2 a folder
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing") << 1 << QByteArray() << "Cannot open file Tile.bmp.";
        // The full stop is part of the box's text; the loader's own message ends without one.
        QTest::newRow("folder") << 2 << QByteArray() << "Cannot open file Tile.bmp.";
        QTest::newRow("1 byte") << 0 << QByteArray("B") << "Stream read error.";
        // Begins like a bitmap but is one byte short of the 14-byte file header. The row with
        // exactly 14 bytes gets the other message.
        QTest::newRow("13 bytes") << 0 << QByteArray("BM34567890123") << "Stream read error.";
        QTest::newRow("not a bitmap") << 0 << QByteArray("GIF89a is not a bitmap") << "Bitmap image is not valid.";
        QTest::newRow("bitmap header only") << 0 << AssetTile().left(14) << "Bitmap image is not valid.";
        // 66 bytes are long enough for both headers, so it is the field values, all bits set, that
        // must be refused.
        QTest::newRow("garbage after BM") << 0 << QByteArray("BM").append(64, '\xff') << "Bitmap image is not valid.";
    }

    void brokenTileStopsStartUp()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // Without a value no tile file is written, which the folder case needs too, as it then
        // creates a directory under that same name.
        EditorSession s(kind == 0 ? std::optional(bytes) : std::nullopt, QByteArray("earlier level\r\n"));
        if (kind == 2)
            QVERIFY(QDir().mkdir(s.File("Tile.bmp")));

        // The start-up failure comes back as exit code 1, and the checks below run after the
        // editor has already given up.
        QCOMPARE(RunEditor(*qApp, s.Folder()), 1);

        QCOMPARE(s.errors.size(), size_t(1));
        QCOMPARE(s.errors[0].text, shown);
        // The title comes from the running program's name, which here is the test program and not
        // the editor.
        QCOMPARE(s.errors[0].title, QString("window_tests"));
        // The tile has to be checked before the map file is touched: a failed start must neither
        // empty the earlier level nor make a backup.
        QCOMPARE(s.MapFile(), QByteArray("earlier level\r\n"));
        QVERIFY(!QFile::exists(s.File("map.RBM.bak")));
        // A hidden main window may exist; only a visible one fails the test.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible() || !w->inherits("TForm1"), "the window was shown");
    }

    void emptyTileGivesAWhiteBoardThatStillWorks()
    {
        // A tile file of 0 bytes, unlike a missing one, is no error: the board opens in plain
        // white.
        EditorSession s(QByteArray{});
        s.Open();
        QImage board = Board(s);
        QImage white(160, 160, QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(board, white);
        s.PressBoard(FieldCentre(1, 1));
        board = Board(s);
        QVERIFY(board != white);
        // The number must stay inside the pressed field, so the neighbour at the corner is still
        // pure white.
        QCOMPARE(FieldPixels(board, 0, 0), white.copy(0, 0, kField, kField));
        // No sector was chosen, so sector 1 is stored, at index 1 * 4 + 1 = 5.
        QCOMPARE(SavedSectors(s).value(1 * 4 + 1), 1);
    }

    // The title is the file name after the last slash, cut at its first dot, so ray.bench.bin
    // gives ray and a name that starts with a dot gives nothing. RAYBENCH becomes Raybench, while
    // the small r of raybench2 stays.
    void errorBoxTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/raybench2" << "raybench2";
        QTest::newRow("extension") << "C:/Games/Raybench2.exe" << "Raybench2";
        QTest::newRow("upper case") << "/x/RAYBENCH.EXE" << "Raybench";
        QTest::newRow("two dots") << "/x/ray.bench.bin" << "ray";
        QTest::newRow("dot first") << "/x/.hidden" << "";
    }

    void errorBoxTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(errorbox::Title(path), title);
    }

    // A full stop is added only when the last character sorts after it. The digit 1 (0x31) comes
    // after the stop (0x2E) and gets one; the quote (0x27) and the hyphen (0x2D) come before it
    // and do not. Text already ending in a stop, or empty, stays as it is.
    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "'x' is not a valid integer value" << "'x' is not a valid integer value.";
        QTest::newRow("full stop") << "Saved." << "Saved.";
        QTest::newRow("digit sorts after") << "error 1" << "error 1.";
        QTest::newRow("quote sorts before") << "''" << "''";
        QTest::newRow("hyphen sorts before") << "a-" << "a-";
        QTest::newRow("Polish letter") << QString::fromUtf8("obiektów") << QString::fromUtf8("obiektów.");
        QTest::newRow("empty") << "" << "";
    }

    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(errorbox::Text(message), shown);
    }

    // Each row names the tab selected at first, the button, the tab pressed and the tab expected
    // to show afterwards. For the right and middle buttons the last equals the first.
    void tabsShowTheSelectedTabsPanel_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("shown");
        QTest::newRow("left selects lasers") << 0 << Qt::LeftButton << 1 << 1;
        QTest::newRow("left selects options") << 0 << Qt::LeftButton << 2 << 2;
        QTest::newRow("left back to map") << 2 << Qt::LeftButton << 0 << 0;
        QTest::newRow("left on the selected tab") << 1 << Qt::LeftButton << 1 << 1;
        QTest::newRow("right selects nothing") << 0 << Qt::RightButton << 2 << 0;
        QTest::newRow("middle selects nothing") << 1 << Qt::MiddleButton << 0 << 1;
    }

    void tabsShowTheSelectedTabsPanel()
    {
        QFETCH(int, before);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, pressed);
        QFETCH(int, shown);
        EditorSession s;
        s.Open();
        s.ShowTab(before);
        QTabBar* bar = s.Find<QTabWidget>("TabControl1")->tabBar();
        // tabRect is given in the tab bar's own coordinates, so the click goes to the bar and not
        // to the tab widget around it.
        QTest::mouseClick(bar, button, {}, bar->tabRect(pressed).center());
        QCOMPARE(bar->currentIndex(), shown);
        // Checks the hidden panels as well as the shown one, so two panels visible at once would
        // fail. Panel numbers run one ahead of tab indexes.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(s.Find<QWidget>(QString("Panel%1").arg(i + 1))->isVisible(), i == shown);
    }

    void tabChangedByKeyboardShowsItsPanel()
    {
        EditorSession s;
        s.Open();
        auto* tabs = s.Find<QTabWidget>("TabControl1");
        // The arrow key is meant for the focused tab bar, while Ctrl+Tab below is sent to the tab
        // widget. The first moves from tab 0 to 1, the second from 1 to 2.
        tabs->tabBar()->setFocus();
        QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
        QVERIFY(s.Find<QWidget>("Panel2")->isVisible());
        QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(s.Find<QWidget>("Panel3")->isVisible());
        QVERIFY(!s.Find<QWidget>("Panel1")->isVisible());
        QVERIFY(!s.Find<QWidget>("Panel2")->isVisible());
    }

    // Both are defined after the control tables they depend on.
    void layout_data();
    void layout();

    void pagesAndLists()
    {
        EditorSession s;
        s.Open();
        auto* tabs = s.Find<QTabWidget>("TabControl1");
        QCOMPARE(tabs->count(), 5);
        const QString titles[] = {"Mapa", "Lasery", "Opcje", QString::fromUtf8("Podgląd"), "Poziomy"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tabs->widget(i)->objectName(), QString("Panel%1").arg(i + 1));
            QCOMPARE(tabs->tabText(i), QString(titles[i]));
        }
        QCOMPARE(tabs->currentIndex(), 0);

        auto* list = s.Find<QListWidget>("ListBox1");
        // Item text is the index plus one, so the list offers sectors 1 to 64. Nothing is selected
        // at first, although painting then uses sector 1.
        QCOMPARE(list->count(), 64);
        for (int i = 0; i < 64; ++i)
            QCOMPARE(list->item(i)->text(), QString::number(i + 1));
        QVERIFY(list->selectedItems().isEmpty());

        // The position matters as well as the text: items 2, 3 and 6 carry their own index in
        // brackets, and the combined modes refer to those numbers. Item 4 keeps its place in the
        // list although its text says there is no such mode.
        const char* modes[] = {"_____________________", "Normalny", "Promień odbija się okr. ilość razy (2)",
                               "Od początku są ust. lustra lub bloki (3)", "[tryb nr 4 - nie ma]",
                               "Połączenie (2) i (3)", "Ograniczona liczba luster (6)", "Połączenie (2) i (6)",
                               "Połączenie (3) i (6)", "Połączenie (2), (3) i (6)"};
        auto* combo = s.Find<QComboBox>("ComboBox1");
        QCOMPARE(combo->count(), 10);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(combo->itemText(i), QString::fromUtf8(modes[i]));
        // -1 means that no mode is chosen yet.
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(!combo->isEditable());
    }

    void initialSelectionsAndStates()
    {
        EditorSession s;
        s.Open();
        QVERIFY(s.Find<QRadioButton>("RadioGroup1_0")->isChecked());
        // Button 1 is the "no" answer and button 0 the "yes", so each laser starts absent and the
        // panel with its values is disabled.
        for (const char* c : {"G", "R", "Y", "B"}) {
            QVERIFY(s.Find<QRadioButton>(QString("L%1_1").arg(c))->isChecked());
            QVERIFY(!s.Find<QRadioButton>(QString("L%1_0").arg(c))->isChecked());
            QVERIFY(!s.Find<QWidget>(QString("PL%1").arg(c))->isEnabled());
        }
        // A widget on a hidden tab is never visible, so without this step the checks below would
        // pass whatever the state of the three frames.
        s.ShowTab(2);
        for (const char* p : {"P2", "P3", "P6"})
            QVERIFY(!s.Find<QWidget>(p)->isVisible());
    }

    void tabsFollowTheWindowOtherControlsStay()
    {
        EditorSession s;
        s.Open();
        // Taken before the resize, since the button is expected to keep this exact place while the
        // tab control grows to fill the window.
        const QRect save = s.Find<QWidget>("BSave")->geometry();
        s.form->resize(900, 600);
        QCOMPARE(s.Find<QWidget>("TabControl1")->geometry(), QRect(0, 0, 900, 600));
        QCOMPARE(s.Find<QWidget>("BSave")->geometry(), save);
    }

    void sizeChoiceSetsTheBoard_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("pixels");
        QTest::newRow("6x6") << 1 << 240;
        QTest::newRow("8x8") << 2 << 320;
        QTest::newRow("8x8 then 4x4") << 0 << 160;
    }

    void sizeChoiceSetsTheBoard()
    {
        QFETCH(int, item);
        QFETCH(int, pixels);
        EditorSession s;
        s.Open();
        // Going to 8x8 first makes the 4x4 row a real change, because 4x4 is already selected at
        // start-up.
        s.Click("RadioGroup1_2");
        s.Click(QString("RadioGroup1_%1").arg(item));
        const QImage board = Board(s);
        QCOMPARE(board.size(), QSize(pixels, pixels));
        for (int c = 0; c < pixels / kField; ++c)
            for (int r = 0; r < pixels / kField; ++r)
                QCOMPARE(FieldPixels(board, c, r), Tile());
        // The number of sectors follows from the size in the file's first line, so this checks
        // that the chosen size was saved: 6x6 must give 36.
        QCOMPARE(SavedSectors(s).size(), (pixels / kField) * (pixels / kField));
    }

    void paintingShowsAndStoresTheCurrentSector_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("sector");  // 0: no choice made, sector 1 paints
        QTest::newRow("left, no choice") << Qt::LeftButton << 0;
        QTest::newRow("left, 64") << Qt::LeftButton << 64;
        QTest::newRow("right, 7") << Qt::RightButton << 7;
        QTest::newRow("middle, 12") << Qt::MiddleButton << 12;
    }

    void paintingShowsAndStoresTheCurrentSector()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, sector);
        EditorSession s;
        s.Open();
        // With 0 the list is left alone, which tests the sector used before any choice.
        if (sector)
            s.ChooseSector(sector);
        s.PressBoard(FieldCentre(2, 1), button);
        const QImage board = Board(s);
        QVERIFY(ShowsANumber(FieldPixels(board, 2, 1)));
        // Field (1, 2) is (2, 1) with column and row exchanged; it must stay bare, or the two have
        // been mixed up.
        QCOMPARE(FieldPixels(board, 1, 2), Tile());
        QList<int> expected(16, 0);
        // Column 2, row 1 is index 9 of 16. All other sectors must still be 0.
        expected[2 * 4 + 1] = sector ? sector : 1;
        QCOMPARE(SavedSectors(s), expected);
    }

    void paintingAgainReplacesTheNumber()
    {
        EditorSession s;
        s.Open();
        s.ChooseSector(8);
        s.PressBoard(FieldCentre(0, 0));
        s.ChooseSector(23);
        s.PressBoard(FieldCentre(0, 0));
        // This field gets 23 on a bare tile. If strokes of the earlier 8 were left under the 23 in
        // the first field, the two would differ.
        s.PressBoard(FieldCentre(3, 3));  // painted once, for comparison
        const QImage board = Board(s);
        QCOMPARE(FieldPixels(board, 0, 0), FieldPixels(board, 3, 3));
        QList<int> expected(16, 0);
        // The two painted corners are the first and the last entry, 3 * 4 + 3 being 15.
        expected[0] = 23;
        expected[15] = 23;
        QCOMPARE(SavedSectors(s), expected);
    }

    void resizedBoardShowsWhatTheLevelHolds()
    {
        EditorSession s;
        s.Open();
        s.Click("RadioGroup1_2");
        s.ChooseSector(5);
        // Column 7 exists only on the 8x8 board, while the next press lies inside the 4x4 part as
        // well, so one number is cut off by shrinking and the other stays in view.
        s.PressBoard(FieldCentre(7, 0));
        s.PressBoard(FieldCentre(1, 1));
        const QImage five = FieldPixels(Board(s), 1, 1);
        QVERIFY(ShowsANumber(five));

        // Shrinking must hide the outer fields without clearing them: after the return to 8x8 the
        // number in column 7 has to be back, and its neighbour in column 6 still bare.
        s.Click("RadioGroup1_0");
        QCOMPARE(FieldPixels(Board(s), 1, 1), five);
        s.Click("RadioGroup1_2");
        QCOMPARE(FieldPixels(Board(s), 7, 0), five);
        QCOMPARE(FieldPixels(Board(s), 6, 0), Tile());

        const QList<int> saved = SavedSectors(s);
        QCOMPARE(saved.size(), 64);
        QCOMPARE(saved[7 * 8 + 0], 5);
        QCOMPARE(saved[1 * 8 + 1], 5);
        // 64 fields less the two painted ones, so resizing has added no other sector.
        QCOMPARE(saved.count(0), 62);
    }

    // The 4x4 board covers pixels 0 to 159, so 160 is the first position outside. The -1 rows
    // matter because -1 / 40 is 0 in C++, which plain division would take for the first field. At
    // 401 the field index is 10, just past a store of ten.
    void pressOutsideTheBoardChangesNothing_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::newRow("left of it") << QPoint(-1, 10);
        QTest::newRow("above it") << QPoint(10, -1);
        QTest::newRow("right of it") << QPoint(160, 10);
        QTest::newRow("below it") << QPoint(10, 160);
        QTest::newRow("far away") << QPoint(-4000, 9000);
        QTest::newRow("beyond the 10 x 10 store") << QPoint(401, 401);
    }

    void pressOutsideTheBoardChangesNothing()
    {
        QFETCH(QPoint, position);
        EditorSession s;
        s.Open();
        const QImage before = Board(s);
        // Another button pressed while the left one holds the mouse reaches the board from anywhere.
        QTest::mousePress(s.Find<BoardView>("I"), Qt::LeftButton, {}, QPoint(-50, -50));
        // Checked twice below: the board must look the same, and the saved level must hold nothing
        // but zeros, as a wrong store need not show on the board.
        QTest::mousePress(s.Find<BoardView>("I"), Qt::RightButton, {}, position);
        QCOMPARE(Board(s), before);
        QCOMPARE(SavedSectors(s), QList<int>(16, 0));
    }
};

namespace {

// One expected control. The pointers are only borrowed until AddControlRow has copied them. An
// empty geometry means the place is not checked, and a null text means the control has none, which
// differs from an empty text.
struct ControlRow {
    const char* name;
    const char* kind;
    const char* parent;
    QRect geometry;  // width -1: a label sized by its text
    const char* text;
};

// Distinct from the width 0 of an empty rectangle, so layout can tell a self-sized label from a
// control whose place is not checked.
constexpr int kAuto = -1;

// Positions are relative to the parent named in the row, not to the window. Label numbers 1 to 20
// are absent because layout_data generates those.
const ControlRow kControls[] = {
    {"I", "BoardView", "Panel1", {72, 48, 160, 160}, nullptr},
    {"RadioGroup1", "QGroupBox", "Panel1", {520, 48, 81, 105}, "Rozmiar Mapy"},
    {"RadioGroup1_0", "QRadioButton", "RadioGroup1", {}, "4x4"},
    {"RadioGroup1_1", "QRadioButton", "RadioGroup1", {}, "6x6"},
    {"RadioGroup1_2", "QRadioButton", "RadioGroup1", {}, "8x8"},
    {"ListBox1", "QListWidget", "Panel1", {504, 168, 121, 134}, nullptr},
    {"BOpen", "QPushButton", "Panel1", {8, 8, 217, 25}, "Otwórz mapę..."},
    {"BLANG", "QPushButton", "Panel1", {432, 8, 217, 25}, "> ENGLISH VERSION <"},
    {"Label35", "QLabel", "Panel1", {240, 376, kAuto, 0}, "Napierw wybierz rozmiar mapy."},
    {"Label36", "QLabel", "Panel1", {240, 392, kAuto, 0},
     "Numery oznaczają sektory - zaznaczaj numery i klikaj na polach mapy by ustawiać sektory."},
    {"Label37", "QLabel", "Panel2", {16, 376, kAuto, 0},
     "Zaznacz, czy poszczególne lasery będą obecne w planszy. Jeśli tak - ustal ich położenie (pola mapy "
     "liczą się od 0, więc pola nad i z lewej"},
    {"Label38", "QLabel", "Panel2", {16, 392, kAuto, 0},
     "strony planszy to '-1'). Potem kierunek: 1 - prawo, 2 - dół, 3 - lewo, 4- góra oraz położenie wyjścia."},
    {"Label21", "QLabel", "Panel3", {152, 16, kAuto, 0}, "Wybierz tryb:"},
    {"ComboBox1", "QComboBox", "Panel3", {232, 16, 233, 22}, nullptr},
    {"P2", "QFrame", "Panel3", {56, 64, 129, 113}, nullptr},
    {"Label22", "QLabel", "P2", {0, 0, kAuto, 0}, "Liczba odbić lasera"},
    {"Label23", "QLabel", "P2", {0, 16, kAuto, 0}, "zielonego"},
    {"Label24", "QLabel", "P2", {0, 32, kAuto, 0}, "czerwonego"},
    {"Label25", "QLabel", "P2", {0, 48, kAuto, 0}, "żółtego"},
    {"Label26", "QLabel", "P2", {0, 64, kAuto, 0}, "niebieskiego"},
    {"GBU", "QLineEdit", "P2", {64, 16, 25, 21}, "0"},
    {"RBU", "QLineEdit", "P2", {64, 32, 25, 21}, "0"},
    {"YBU", "QLineEdit", "P2", {64, 48, 25, 21}, "0"},
    {"BBU", "QLineEdit", "P2", {64, 64, 25, 21}, "0"},
    {"P3", "QFrame", "Panel3", {216, 64, 249, 113}, nullptr},
    {"Label29", "QLabel", "P3", {56, 0, kAuto, 0}, "Obiekty na starcie planszy"},
    {"Label666", "QLabel", "P3", {8, 24, kAuto, 0}, "Położenie X"},
    {"RedX", "QLineEdit", "P3", {72, 16, 33, 21}, ""},
    {"Label27", "QLabel", "P3", {136, 24, kAuto, 0}, "Położenie Y"},
    {"RedY", "QLineEdit", "P3", {200, 16, 33, 21}, ""},
    {"Label28", "QLabel", "P3", {56, 48, kAuto, 0}, "Typ obiektu*"},
    {"RedType", "QLineEdit", "P3", {144, 40, 33, 21}, ""},
    {"Label40", "QLabel", "P3", {24, 64, kAuto, 0}, "Liczba zaakceptowanych obiektów:"},
    {"LBase", "QLabel", "P3", {200, 64, kAuto, 0}, "0"},
    {"BAcc", "QPushButton", "P3", {24, 80, 209, 25}, "Zaakceptuj ten obiekt**"},
    {"P6", "QFrame", "Panel3", {520, 64, 137, 113}, nullptr},
    {"Label32", "QLabel", "P6", {8, 8, kAuto, 0}, "Liczba dostępnych luster"},
    {"Label33", "QLabel", "P6", {40, 40, kAuto, 0}, "/"},
    {"LimiLeft", "QLineEdit", "P6", {56, 32, 25, 21}, ""},
    {"Label34", "QLabel", "P6", {40, 56, kAuto, 0}, "\\"},
    {"LimiRight", "QLineEdit", "P6", {56, 56, 25, 21}, ""},
    {"BSave", "QPushButton", "Panel3", {104, 232, 481, 105}, "Zapisz mapę!"},
    {"Label39", "QLabel", "Panel3", {8, 376, kAuto, 0}, "Wybierz tryb i ustal potrzebne wartości."},
    {"Label41", "QLabel", "Panel3", {288, 376, kAuto, 0},
     "***Po zapisaniu mapy możesz podmienić plik z inną, istniejącą już mapą."},
    {"Label30", "QLabel", "Panel3", {8, 392, kAuto, 0}, "* 1 - lustro /, 2 - lustro \\, 3 - blok"},
    {"Label31", "QLabel", "Panel3", {200, 392, kAuto, 0}, "** i możesz od razu pisać kolejny (max 10 atm)"},
};

struct LaserColumn {
    const char* letter;
    int x;
    const char* caption;
};

const LaserColumn kLaserColumns[] = {
    {"G", 32, "Zielony laser?"}, {"R", 184, "Czerwony laser?"}, {"Y", 336, "Żółty laser?"}, {"B", 488, "Niebieski laser?"}};

// One line of a laser panel: the label's position and text, and the ending of the edit box's name.
// The edit box shares y but has a fixed x, so only the label is indented.
struct LaserRow {
    int labelX;
    int y;
    const char* label;
    const char* edit;
};

const LaserRow kLaserRows[] = {{8, 8, "Położenie X lasera", "X"},
                               {8, 32, "Położenie Y lasera", "Y"},
                               {8, 56, "Kierunek promienia", "S"},
                               {48, 80, "'X' wyjścia", "XE"},
                               {48, 104, "'Y' wyjścia", "YE"}};

void AddControlRow(const ControlRow& row)
{
    QTest::newRow(row.name) << QString(row.name) << QString(row.kind) << QString(row.parent) << row.geometry
                            << (row.text ? QString::fromUtf8(row.text) : QString("<none>"));
}


}  // namespace

void WindowTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    for (const ControlRow& row : kControls)
        AddControlRow(row);
    // The four laser columns share one shape; their controls are generated from it.
    for (int c = 0; c < 4; ++c) {
        const LaserColumn& col = kLaserColumns[c];
        // Kept in named strings because several rows in this pass point into them. For the first
        // column they are "LG" and "PLG".
        const std::string group = std::string("L") + col.letter;
        const std::string panel = "P" + group;
        AddControlRow({group.c_str(), "QGroupBox", "Panel2", {col.x, 24, 145, 33}, col.caption});
        AddControlRow({(group + "_0").c_str(), "QRadioButton", group.c_str(), {}, "Tak"});
        AddControlRow({(group + "_1").c_str(), "QRadioButton", group.c_str(), {}, "Nie"});
        AddControlRow({panel.c_str(), "QFrame", "Panel2", {col.x, 64, 145, 129}, nullptr});
        for (int r = 0; r < 5; ++r) {
            const LaserRow& row = kLaserRows[r];
            // Five labels a column, numbered on from column to column: the third row of the second
            // column is 1 * 5 + 2 + 1, Label8, and the last is Label20.
            AddControlRow({("Label" + std::to_string(c * 5 + r + 1)).c_str(), "QLabel", panel.c_str(),
                           {row.labelX, row.y, kAuto, 0}, row.label});
            // The name joins group and ending, so the exit's X box of the first laser is "LGXE".
            AddControlRow({(group + row.edit).c_str(), "QLineEdit", panel.c_str(), {104, row.y, 33, 21}, ""});
        }
    }
}

void WindowTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    EditorSession s;
    s.Open();
    QWidget* w = s.Find<QWidget>(name);
    // Brings the control's own tab to the front before its geometry is read.
    s.ShowTabOf(w);
    // Compares the exact class name, so a subclass with a name of its own would fail.
    QCOMPARE(QString(w->metaObject()->className()), kind);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(TextOf(w), text);
    // The width of a label depends on the fonts installed, so only its corner is fixed, and it
    // must be at least as wide as its text.
    if (geometry.width() == kAuto) {
        QCOMPARE(w->pos(), geometry.topLeft());
        QVERIFY2(w->width() >= w->fontMetrics().horizontalAdvance(text), "label narrower than its text");
    } else if (!geometry.isNull()) {
        QCOMPARE(w->geometry(), geometry);
    }
    // family returns the name that was asked for, so this holds even where the system puts another
    // font in its place.
    QCOMPARE(w->font().family(), QString("MS Sans Serif"));
    QCOMPARE(w->font().pointSize(), 8);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
