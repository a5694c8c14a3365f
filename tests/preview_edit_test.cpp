// Laying a level out with the mouse and keys on the preview's board (and painting by dragging on
// the map tab), through real events on the real window: each gesture saves the bytes the same
// level typed into the edits saves, is one undo step (or none, when refused), and undo and redo
// go back and forth between the two levels.
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QWheelEvent>

#include "editor_session.h"
#include "leveldocument.h"
#include "previewpanel.h"
#include "previewview.h"

namespace {

QPoint FieldCentre(PreviewView* view, int x, int y)
{
    return view->Geometry().FieldCentre(x, y).toPoint();
}

// "x,y" as a field, "off" as none (a point beside the board and its ring).
std::optional<QPoint> PointOf(PreviewView* view, const QString& field)
{
    if (field == "off")
        return std::nullopt;
    return FieldCentre(view, field.section(',', 0, 0).toInt(), field.section(',', 1, 1).toInt());
}

// The pointer brought onto the point. The window system drops a move to where the pointer is
// already, and the window of every test stands in the same place, so it comes from beside it.
void PointTo(QWidget* widget, QPoint point)
{
    QTest::mouseMove(widget, point + QPoint(3, 3));
    QTest::mouseMove(widget, point);
}

QPoint OffBoard(PreviewView* view)
{
    return {-30, view->height() / 2};
}

const std::map<QString, Qt::Key> kKeys = {
    {"0", Qt::Key_0},         {"1", Qt::Key_1},     {"2", Qt::Key_2},       {"3", Qt::Key_3},
    {"5", Qt::Key_5},         {"6", Qt::Key_6},     {"E", Qt::Key_E},       {"R", Qt::Key_R},
    {"S", Qt::Key_S},         {"Space", Qt::Key_Space}, {"Delete", Qt::Key_Delete},
    {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
};

// Runs a script of steps separated by ';'. Besides the session's own steps:
//   edit                      the edit toggle beside the board
//   hover X,Y                 the pointer over a field of the preview
//   key K                     a key on the preview (see kKeys)
//   tap X,Y                   a left click on the preview's field
//   drag X,Y X,Y ... X,Y|off  a left press on the first field, moves over the others, release on the last
//   palette C X,Y|off         a press on the palette's colour C, moved to the field, let go there
//   arm C                     a click on the palette's colour C
//   wheel X,Y N               N notches of the wheel, away from the user
//   menu X,Y I                a right press on the field, then the menu's item I
//   sector N                  the preview's sector, typed into its box
//   spin NAME N               a value typed into a spin box beside the board
//   list N                    the map tab's sector N chosen in its list
//   mapdrag X,Y ... X,Y       a left press on the map tab's board, moved over the fields, released
void Run(EditorSession& s, const QString& script)
{
    auto* view = s.Find<PreviewView>("Preview");
    for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList words = step.trimmed().split(' ', Qt::SkipEmptyParts);
        const QString& action = words.front();
        if (action == "edit" || action == "hover" || action == "key" || action == "tap" || action == "drag" ||
            action == "palette" || action == "arm" || action == "wheel" || action == "menu" || action == "sector" || action == "spin")
            s.ShowTabOf(view);
        if (action == "edit") {
            s.Click("BPreviewEdit");
        } else if (action == "hover") {
            PointTo(view, *PointOf(view, words[1]));
        } else if (action == "key") {
            // To whichever control has the keyboard, as a key the user presses goes.
            QVERIFY(s.form->focusWidget() == view);
            QTest::keyClick(s.form->focusWidget(), kKeys.at(words[1]));
        } else if (action == "tap") {
            PointTo(view, *PointOf(view, words[1]));
            QTest::mouseClick(view, Qt::LeftButton, {}, *PointOf(view, words[1]));
        } else if (action == "drag") {
            const QPoint from = *PointOf(view, words[1]);
            PointTo(view, from);
            QTest::mousePress(view, Qt::LeftButton, {}, from);
            QPoint last = from;
            for (int i = 2; i < words.size(); ++i) {
                last = PointOf(view, words[i]).value_or(OffBoard(view));
                QTest::mouseMove(view, last);
            }
            QTest::mouseRelease(view, Qt::LeftButton, {}, last);
        } else if (action == "palette") {
            auto* button = s.Find<QToolButton>(QStringList{"PaletteGreen", "PaletteRed", "PaletteYellow",
                                                           "PaletteBlue"}[words[1].toInt()]);
            const QPoint onView = PointOf(view, words[2]).value_or(OffBoard(view));
            const QPoint to = button->mapFromGlobal(view->mapToGlobal(onView));
            QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
            QTest::mouseMove(button, to);
            QTest::mouseRelease(button, Qt::LeftButton, {}, to);
        } else if (action == "arm") {
            s.Click(QStringList{"PaletteGreen", "PaletteRed", "PaletteYellow", "PaletteBlue"}[words[1].toInt()]);
        } else if (action == "wheel") {
            const QPoint at = *PointOf(view, words[1]);
            QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * words[2].toInt()), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
        } else if (action == "menu") {
            const QPoint at = *PointOf(view, words[1]);
            PointTo(view, at);
            QTest::mousePress(view, Qt::RightButton, {}, at);
            auto* menu = s.Find<QMenu>("PreviewObjectMenu");
            QVERIFY(menu->isVisible());
            // The menu has the mouse now: the button is let go over it, not over the board.
            QTest::mouseRelease(menu, Qt::RightButton, {}, menu->actionGeometry(menu->actions().at(words[2].toInt())).center());
            if (menu->isVisible()) {
                menu->actions().at(words[2].toInt())->trigger();
                menu->hide();
            }
        } else if (action == "sector" || action == "spin") {
            auto* box = s.Find<QSpinBox>(action == "sector" ? QStringLiteral("PreviewSector") : words[1]);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, words.back());
        } else if (action == "list") {
            s.ChooseSector(words[1].toInt());
        } else if (action == "mapdrag") {
            auto* board = s.Find<BoardView>("I");
            s.ShowTabOf(board);
            const auto tile = [](const QString& f) {
                return QPoint(f.section(',', 0, 0).toInt() * 40 + 20, f.section(',', 1, 1).toInt() * 40 + 20);
            };
            QTest::mousePress(board, Qt::LeftButton, {}, tile(words[1]));
            for (int i = 2; i < words.size(); ++i)
                QTest::mouseMove(board, tile(words[i]));
            QTest::mouseRelease(board, Qt::LeftButton, {}, tile(words.back()));
        } else {
            s.Do(step);
        }
    }
}

// RB_SCREENSHOTS=<folder> keeps a picture of the window after each row's gestures, for looking at it.
void SaveScreenshot(EditorSession& s, const QString& name)
{
    const QString folder = qEnvironmentVariable("RB_SCREENSHOTS");
    if (!folder.isEmpty()) {
        s.ShowTabOf(s.Find<PreviewView>("Preview"));
        s.form->grab().save(folder + u'/' + name + QStringLiteral(".png"));
    }
}

// What the lasers and options tabs show: every value edit and the object count.
QStringList TabTexts(EditorSession& s)
{
    QStringList shown;
    for (const char* name : {"LGX", "LGY", "LGS", "LGXE", "LGYE", "LRX", "LRY", "LRS", "LRXE", "LRYE", "LYX", "LYY",
                             "LYS", "LYXE", "LYYE", "LBX", "LBY", "LBS", "LBXE", "LBYE", "GBU", "RBU", "YBU", "BBU",
                             "LimiLeft", "LimiRight", "LBase"})
        shown << QStringLiteral("%1=%2").arg(name, TextOf(s.Find<QWidget>(name)));
    return shown;
}

// The level saved now: what the save button appends to map.RBM.
QByteArray Saved(EditorSession& s)
{
    const qsizetype before = s.MapFile().size();
    s.Click("BSave");
    return s.MapFile().mid(before);
}

// Ten start objects on the diagonal and beside it, typed, in mode 3.
const QString kTenObjects = "mode 3; accept 0 0 1; accept 1 1 1; accept 2 2 1; accept 3 3 1; accept 0 1 2; "
                            "accept 1 2 2; accept 2 3 2; accept 1 0 3; accept 2 1 3; accept 3 2 3";
// Green left of row 1, firing right, leaving right of row 1.
const QString kGreen = "click LG_0; type LGX -1; type LGY 1; type LGS 1; type LGXE 4; type LGYE 1";

}  // namespace

class PreviewEditTest : public QObject {
    Q_OBJECT

private slots:
    void gestureSavesWhatTypingSaves_data();
    void gestureSavesWhatTypingSaves();
    void designerLaysOutAWholeLevelWithoutTyping();
    void fixIsOfferedAsSoonAsThereAreSeveralSolutions();
    void controlsSpeakTheWindowsLanguage_data();
    void controlsSpeakTheWindowsLanguage();
};

void PreviewEditTest::gestureSavesWhatTypingSaves_data()
{
    QTest::addColumn<QString>("before");   // typed before the gestures
    QTest::addColumn<QString>("gestures");
    QTest::addColumn<QString>("typed");    // the same level typed from a new start
    QTest::addColumn<int>("steps");        // undo steps the gestures made
    QTest::addColumn<QString>("error");    // what the error box said, if anything

    // Lasers.
    QTest::newRow("colour dragged onto the ring") << "" << "edit; palette 0 -1,1" << kGreen << 1 << "";
    QTest::newRow("colour dragged onto the top ring fires down")
        << "" << "edit; palette 2 1,-1"
        << "click LY_0; type LYX 1; type LYY -1; type LYS 2; type LYXE 1; type LYYE 4" << 1 << "";
    QTest::newRow("colour dragged onto the board") << "" << "edit; palette 0 2,2"
                                                   << "click LG_0; type LGX 2; type LGY 2; type LGS 1; type LGXE 4; "
                                                      "type LGYE 2"
                                                   << 1 << "";
    QTest::newRow("colour clicked, then a field") << "" << "edit; arm 0; tap -1,1" << kGreen << 1 << "";
    QTest::newRow("another colour clicked instead") << "" << "edit; arm 1; arm 0; tap -1,1" << kGreen << 1 << "";
    QTest::newRow("colour clicked twice is put down") << "" << "edit; arm 0; arm 0; tap -1,1" << "" << 0 << "";
    QTest::newRow("key 6 puts red on the cursor's field")
        << "" << "edit; hover 4,2; key 6"
        << "click LR_0; type LRX 4; type LRY 2; type LRS 3; type LRXE -1; type LRYE 2" << 1 << "";
    QTest::newRow("laser dragged across the board to the top")
        << kGreen << "edit; drag -1,1 0,1 1,1 2,1 2,0 2,-1" << kGreen + "; type LGX 2; type LGY -1; type LGS 2" << 1
        << "";
    QTest::newRow("laser dragged onto the board keeps its way")
        << kGreen << "edit; drag -1,1 0,1 1,2" << kGreen + "; type LGX 1; type LGY 2" << 1 << "";
    QTest::newRow("click on a laser turns it") << kGreen << "edit; tap -1,1" << kGreen + "; type LGS 2" << 1 << "";
    QTest::newRow("wheel turns it back") << kGreen << "edit; wheel -1,1 1" << kGreen + "; type LGS 4" << 1 << "";
    QTest::newRow("R twice") << kGreen << "edit; hover -1,1; key R; key R" << kGreen + "; type LGS 3" << 2 << "";
    QTest::newRow("laser dragged away and back") << kGreen << "edit; drag -1,1 0,1 -1,1" << kGreen << 0 << "";
    QTest::newRow("exit dragged along the ring") << kGreen << "edit; drag 4,1 4,2 4,3"
                                                 << kGreen + "; type LGYE 3" << 1 << "";
    QTest::newRow("laser dragged off") << kGreen << "edit; drag -1,1 off" << kGreen + "; click LG_1" << 1 << "";
    QTest::newRow("Delete on a laser") << kGreen << "edit; hover -1,1; key Delete" << kGreen + "; click LG_1" << 1
                                       << "";
    QTest::newRow("arrows and Space carry a laser") << kGreen << "edit; hover -1,1; key Space; key Down; key Down; key Space"
                                                    << kGreen + "; type LGY 3" << 1 << "";
    QTest::newRow("laser off and on again where it was dropped")
        << kGreen + "; click LG_1" << "edit; palette 0 -1,2" << kGreen + "; type LGY 2" << 1 << "";
    QTest::newRow("E switches to edit mode") << kGreen << "hover -1,1; key E; key Delete" << kGreen + "; click LG_1"
                                             << 1 << "";

    // Start objects.
    QTest::newRow("key 1 puts a mirror") << "mode 3" << "edit; hover 1,2; key 1" << "mode 3; accept 1 2 1" << 1
                                         << "";
    QTest::newRow("menu puts a block") << "mode 3" << "edit; menu 2,2 2" << "mode 3; accept 2 2 3" << 1 << "";
    QTest::newRow("key 2 turns a mirror over") << "mode 3; accept 1 1 1; accept 2 2 1"
                                               << "edit; hover 1,1; key 2" << "mode 3; accept 1 1 2; accept 2 2 1"
                                               << 1 << "";
    QTest::newRow("key 0 takes one away") << "mode 3; accept 1 1 1; accept 2 2 2" << "edit; hover 1,1; key 0"
                                          << "mode 3; accept 2 2 2" << 1 << "";
    QTest::newRow("Delete on a field with no object") << "mode 3; accept 1 1 1" << "edit; hover 2,2; key Delete"
                                                      << "mode 3; accept 1 1 1" << 0 << "";
    QTest::newRow("board edited after the menu") << "mode 3" << "edit; menu 1,1 0; sector 4; drag 0,0 0,1"
                                                 << "mode 3; accept 1 1 1; list 4; mapdrag 0,0; mapdrag 0,1" << 2
                                                 << "";
    QTest::newRow("menu takes one away") << "mode 3; accept 1 1 1; accept 2 2 2" << "edit; menu 2,2 3"
                                         << "mode 3; accept 1 1 1" << 1 << "";
    QTest::newRow("cursor moved by arrows") << "mode 3" << "edit; hover 0,0; key Right; key Down; key Down; key 3"
                                            << "mode 3; accept 1 2 3" << 1 << "";

    // Values beside the board.
    QTest::newRow("reflection count") << "mode 2; " + kGreen << "edit; spin PreviewBouncesGreen 3"
                                      << "mode 2; " + kGreen + "; type GBU 3" << 1 << "";
    QTest::newRow("mirror limits") << "mode 6; type LimiLeft 0; type LimiRight 0" << "spin PreviewLimitSlash 2; spin PreviewLimitBackslash 12"
                                   << "mode 6; type LimiLeft 2; type LimiRight 12" << 2 << "";

    // Sectors.
    QTest::newRow("eight fields dragged over") << "" << "edit; sector 5; drag 0,0 1,0 2,0 3,0 3,1 2,1 1,1 0,1"
                                               << "list 5; mapdrag 0,0; mapdrag 1,0; mapdrag 2,0; mapdrag 3,0; "
                                                  "mapdrag 3,1; mapdrag 2,1; mapdrag 1,1; mapdrag 0,1"
                                               << 1 << "";
    QTest::newRow("S on the cursor's field") << "" << "edit; sector 7; hover 2,3; key S"
                                             << "list 7; mapdrag 2,3" << 1 << "";
    QTest::newRow("map tab's board dragged over") << "" << "list 3; mapdrag 0,0 1,0 1,1 2,1 2,2 3,2 3,3 0,3"
                                                  << "list 3; mapdrag 0,0; mapdrag 1,0; mapdrag 1,1; mapdrag 2,1; "
                                                     "mapdrag 2,2; mapdrag 3,2; mapdrag 3,3; mapdrag 0,3"
                                                  << 1 << "";

    // Refused: the record stays as it was.
    QTest::newRow("eleventh object") << kTenObjects << "edit; hover 3,0; key 1" << kTenObjects << 0
                                     << "Można zaakceptować najwyżej 10 obiektów.";
    QTest::newRow("eleventh object by the menu") << kTenObjects << "edit; menu 3,0 0" << kTenObjects << 0
                                                 << "Można zaakceptować najwyżej 10 obiektów.";
    QTest::newRow("laser on a corner of the ring") << "" << "edit; palette 0 -1,-1" << "" << 0 << "";
    QTest::newRow("colour dropped beside the board") << "" << "edit; palette 0 off" << "" << 0 << "";
    QTest::newRow("laser onto another laser") << kGreen + "; click LR_0; type LRX -1; type LRY 2; type LRS 1; "
                                                          "type LRXE 4; type LRYE 2"
                                              << "edit; drag -1,2 -1,1"
                                              << kGreen + "; click LR_0; type LRX -1; type LRY 2; type LRS 1; "
                                                          "type LRXE 4; type LRYE 2"
                                              << 0 << "";
    QTest::newRow("exit onto the board") << kGreen << "edit; drag 4,1 3,1" << kGreen << 0 << "";
    QTest::newRow("object in a mode without them") << "mode 1" << "edit; hover 1,1; key 1" << "mode 1" << 0 << "";
    QTest::newRow("no sector chosen") << "" << "edit; drag 0,0 1,0" << "" << 0 << "";
    QTest::newRow("play mode puts trial mirrors only") << kGreen << "tap 1,1; drag -1,1 off" << kGreen << 0 << "";
}

void PreviewEditTest::gestureSavesWhatTypingSaves()
{
    QFETCH(QString, before);
    QFETCH(QString, gestures);
    QFETCH(QString, typed);
    QFETCH(int, steps);
    QFETCH(QString, error);

    QByteArray typedBytes;
    QStringList typedTabs;
    {
        EditorSession t;
        t.Open();
        Run(t, typed);
        typedBytes = Saved(t);
        typedTabs = TabTexts(t);
        QVERIFY(t.errors.empty());
    }

    EditorSession s;
    s.Open();
    Run(s, before);
    const QByteArray beforeBytes = Saved(s);
    QUndoStack& history = s.form->Document().UndoStack();
    const int stepsBefore = history.count();
    Run(s, gestures);
    SaveScreenshot(s, QTest::currentDataTag());
    QCOMPARE(history.count() - stepsBefore, steps);
    QCOMPARE(s.errors.size(), size_t(error.isEmpty() ? 0 : 1));
    if (!error.isEmpty())
        QCOMPARE(s.errors.front().text, error);
    s.errors.clear();
    QCOMPARE(TabTexts(s), typedTabs);  // the tabs follow the gesture at once
    QCOMPARE(Saved(s), typedBytes);

    for (int i = 0; i < steps; ++i)
        history.undo();
    QCOMPARE(Saved(s), beforeBytes);
    for (int i = 0; i < steps; ++i)
        history.redo();
    QCOMPARE(Saved(s), typedBytes);
    QVERIFY(s.errors.empty());
}

// An 8 x 8 level with three lasers, their exits, four start objects and five sectors, laid out
// on the board alone: the only typing is choosing the size and the mode.
void PreviewEditTest::designerLaysOutAWholeLevelWithoutTyping()
{
    const QString typed =
        "click RadioGroup1_2; mode 3; "
        "click LG_0; type LGX -1; type LGY 0; type LGS 1; type LGXE 8; type LGYE 5; "
        "click LR_0; type LRX 3; type LRY -1; type LRS 2; type LRXE -1; type LRYE 6; "
        "click LB_0; type LBX 8; type LBY 7; type LBS 3; type LBXE 2; type LBYE 8; "
        "accept 5 0 2; accept 5 5 1; accept 3 6 2; accept 4 4 3; "
        "list 1; mapdrag 0,0; list 2; mapdrag 0,1; list 3; mapdrag 0,2; list 4; mapdrag 0,3; list 5; mapdrag 0,4";
    const QString gestures =
        "click RadioGroup1_2; mode 3; edit; "
        "palette 0 -1,0; drag 8,0 8,5; "           // green in, its exit moved down the right ring
        "palette 1 3,-1; drag 3,8 -1,6; "          // red from the top, exit to the left ring
        "palette 3 8,7; drag -1,7 2,8; "           // blue from the right, exit to the bottom ring
        "hover 5,0; key 2; hover 5,5; key 1; hover 3,6; key 2; menu 4,4 2; "
        "sector 1; drag 0,0; sector 2; drag 0,1; sector 3; drag 0,2; sector 4; drag 0,3; sector 5; drag 0,4";
    QByteArray typedBytes;
    {
        EditorSession t;
        t.Open();
        Run(t, typed);
        typedBytes = Saved(t);
    }
    EditorSession s;
    s.Open();
    Run(s, gestures);
    QVERIFY(s.errors.empty());
    QCOMPARE(Saved(s), typedBytes);
}

// "Popraw..." is there the moment the verdict says "several", says that it is looking, and says
// why when no single change leaves one solution. The verdict here comes with no solution to keep
// and nothing on the board, so nothing is found.
void PreviewEditTest::fixIsOfferedAsSoonAsThereAreSeveralSolutions()
{
    PreviewPanel::SetSolveFunction([](const rb::Level&, const rb::SolveLimits&) {
        rb::SolveResult several;
        several.verdict = rb::Verdict::Several;
        return several;
    });
    {
        EditorSession s;
        s.Open();
        auto* fix = s.Find<QPushButton>("BFixUnique");
        bool enabledAtVerdict = false;
        QString captionAtVerdict;
        connect(&s.form->Preview(), &PreviewPanel::verdictShown, this, [&] {
            enabledAtVerdict = fix->isEnabled();
            captionAtVerdict = fix->text();
        });
        s.Do("mode 1; " + kGreen);
        s.ShowTab(3);
        QTRY_VERIFY(!captionAtVerdict.isEmpty());
        QVERIFY(enabledAtVerdict);
        QCOMPARE(captionAtVerdict, QString::fromUtf8("Szukam..."));
        QTRY_COMPARE(fix->text(), QString::fromUtf8("Popraw..."));
        QVERIFY(fix->isEnabled());
        const QList<QAction*> actions = fix->menu()->actions();
        QCOMPARE(actions.size(), 1);
        QVERIFY(!actions.front()->isEnabled());
        QVERIFY(actions.front()->text().startsWith(QString::fromUtf8("Żadna pojedyncza zmiana")));

        // A level with one solution or none has nothing to mend.
        PreviewPanel::SetSolveFunction({});
        s.Do("type LGS 3");
        s.ShowTab(3);
        // The turned laser leaves the level unsolvable or with errors: either way, nothing to mend.
        QTRY_VERIFY(s.Find<QLabel>("PreviewVerdict")->text().startsWith(QString::fromUtf8("Rozwiązanie: brak")) ||
                    s.Find<QLabel>("PreviewVerdict")->text().startsWith(QString::fromUtf8("Poziom ma błędy")));
        QVERIFY(!fix->isEnabled());
    }
    PreviewPanel::SetSolveFunction({});
}

void PreviewEditTest::controlsSpeakTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("text");     // the caption, or empty for none to check
    QTest::addColumn<QString>("tooltip");  // a part the tooltip holds: the key it names
    QTest::newRow("play, Polish") << "BPreviewPlay" << false << "Gra" << "(klawisz E przełącza)";
    QTest::newRow("play, English") << "BPreviewPlay" << true << "Play" << "(key E switches)";
    QTest::newRow("edit, Polish") << "BPreviewEdit" << false << "Edycja" << "(klawisz E przełącza)";
    QTest::newRow("edit, English") << "BPreviewEdit" << true << "Edit" << "(key E switches)";
    QTest::newRow("green, Polish") << "PaletteGreen" << false << "" << "(klawisz 5 na polu kursora)";
    QTest::newRow("blue, English") << "PaletteBlue" << true << "" << "(key 8 on the cursor's field)";
    QTest::newRow("sector, English") << "PreviewSector" << true << "" << "(key S paints the cursor's field)";
    QTest::newRow("sector label, English") << "PreviewSectorLabel" << true << "Sector:" << "";
}

void PreviewEditTest::controlsSpeakTheWindowsLanguage()
{
    QFETCH(QString, name);
    QFETCH(bool, english);
    QFETCH(QString, text);
    QFETCH(QString, tooltip);
    EditorSession s;
    s.Open();
    if (english)
        s.Click("BLANG");
    QWidget* control = s.Find<QWidget>(name);
    if (!text.isEmpty())
        QCOMPARE(TextOf(control), text);
    QVERIFY2(control->toolTip().contains(tooltip), qPrintable(control->toolTip()));
}

QTEST_MAIN(PreviewEditTest)
#include "preview_edit_test.moc"
