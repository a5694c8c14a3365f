// "Generuj poziom...": the dialog makes the level the library makes for its settings, off the
// window's thread, can be stopped, remembers its settings; the window takes the level as one
// undo step and plays it under the sector rule it was made for.
#include <QSignalSpy>
#include <QMenu>
#include <QSpinBox>
#include <QTime>
#include <QTranslator>

#include "dialogs.h"
#include "editor_session.h"
#include "generatedialog.h"
#include "mapfile.h"
#include "previewpanel.h"
#include "texts.h"

namespace {

// Drives the generator dialog and the editor window through their named widgets and compares what
// comes out with direct calls to the library. Generation is repeatable from its settings and seed,
// so a test can run GenerateLevel itself and expect the same record. Runs started in the dialog
// end with generationEnded, which the tests await through a QSignalSpy set up before the click on
// GenStart. Tests of the window skip the dialog and feed it an answer through
// dialogs::SetGenerateAnswer. New dialogs start from settings an earlier one left, so the order of
// the tests matters to any field a test does not set.
template <class T>
T* Child(QWidget* parent, const char* name)
{
    // Callers use the result without a null check, so a missing or renamed widget has to end the
    // run here, with its name in the message.
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Selects by item data, not by position, so the tests can pass the value itself: for GenSize that
// is half the board side, 3 for a 6 x 6 board. A failed QVERIFY returns from this helper, not from
// the test that called it.
void Choose(QComboBox* combo, const QVariant& data)
{
    const int index = combo->findData(data);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
}

}  // namespace

class GenerateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void windowTakesTheLevelAsOneUndoStep();
    void closedDialogChangesNothing();
    void suggestionMakesTheLevelUniqueInOneStep();
    void dialogMakesTheLibrarysLevel_data();
    void dialogMakesTheLibrarysLevel();
    void stoppingKeepsTheDialogOpen();
    void seedThatIsNotANumberIsRefused();
    void failureSaysWhatToChangeEachTime_data();
    void failureSaysWhatToChangeEachTime();
    void modesAreNamedAsOnTheOptionsTab();
    void seedFieldHoldsTheLargestSeed_data();
    void seedFieldHoldsTheLargestSeed();
    void packDialogMakesTheSeriesEasiestFirst();
    void packHoldsNoLevelTwice();
    void emptyCurveIsRefused();
    void packRefusedAtALaterGradeSaysWhichLevel();
    void diceGivesANewSeed();
};

// The level is made by the library first and handed to the window as the dialog's answer, so only
// the window's own part is under test: taking the record, setting the sector rule and recording a
// single undo step.
void GenerateWindowTest::windowTakesTheLevelAsOneUndoStep()
{
    rb::GeneratorSettings settings;
    settings.size = 3;
    settings.mode = 5;
    settings.lasers = 2;
    settings.objects = 4;
    settings.sectors = rb::SectorRule::AtMostOne;
    settings.grade = rb::Grade::Medium;
    settings.seed = 11;
    const rb::GenerateResult made = rb::GenerateLevel(settings);
    // Checked before the window is involved: the rest of the test needs a finished record to hand
    // over.
    QCOMPARE(int(made.status), int(rb::GenerateStatus::Made));

    EditorSession s;
    s.Open();
    int asked = 0;
    // The answer refers to asked, made and settings by reference, so it may only be called while
    // this function runs.
    dialogs::SetGenerateAnswer([&](QWidget*) {
        ++asked;
        return std::optional<dialogs::GeneratedLevel>({made.record, settings.sectors});
    });
    // Both the step count and a copy of the record are taken before the click, as the baseline for
    // the checks after it and for the undo at the end.
    const int steps = s.form->Document().UndoStack().count();
    const rb::TMapRecord before = s.form->Document().Record();
    s.Click("BGenerate");
    // Cleared straight after the click, before any check can return early, so that no later test
    // calls a lambda whose captured locals are gone.
    dialogs::SetGenerateAnswer({});
    QCOMPARE(asked, 1);
    // Records are compared in their written form, so the check covers what would be saved to a
    // file.
    QCOMPARE(rb::FormatMapRecord(s.form->Document().Record()), rb::FormatMapRecord(made.record));
    QCOMPARE(s.form->Document().UndoStack().count(), steps + 1);
    // The items of PreviewSectors stand in the order of the SectorRule values, so the index can be
    // compared with the enum directly.
    QCOMPARE(s.Find<QComboBox>("PreviewSectors")->currentIndex(), int(rb::SectorRule::AtMostOne));

    // The preview finds it unique under that rule.
    s.ShowTab(3);
    auto* verdict = s.Find<QLabel>("PreviewVerdict");
    // The verdict appears some time after the tab is shown, so the check is repeated while events
    // are processed.
    QTRY_VERIFY(verdict->text().startsWith(QStringLiteral("Rozwiązanie: jedyne")));
    // The preview grades the level on its own, and its score has to equal the one the generator
    // reported.
    QVERIFY2(verdict->text().contains(QStringLiteral("Trudność: średni (wynik %1).").arg(made.grade.score)),
             qPrintable(verdict->text()));

    // One undo has to restore the whole earlier record; a level taken in several steps would come
    // back only in part.
    s.form->Document().UndoStack().undo();
    QCOMPARE(rb::FormatMapRecord(s.form->Document().Record()), rb::FormatMapRecord(before));
}

// An empty optional is what the window gets when the dialog gives no level. The undo count must
// stay the same, so even a step that changes nothing would fail here.
void GenerateWindowTest::closedDialogChangesNothing()
{
    EditorSession s;
    s.Open();
    dialogs::SetGenerateAnswer([](QWidget*) { return std::optional<dialogs::GeneratedLevel>(); });
    const int steps = s.form->Document().UndoStack().count();
    s.Click("BGenerate");
    dialogs::SetGenerateAnswer({});
    QCOMPARE(s.form->Document().UndoStack().count(), steps);
}

void GenerateWindowTest::suggestionMakesTheLevelUniqueInOneStep()
{
    // Mode 8, one laser from the left of row 0 to the right of row 3, a block, two of each mirror:
    // several ways down.
    rb::TMapRecord r;
    r.Size = 2;
    r.Mode = 8;
    r.ObjectCount = 1;
    r.Objects[0] = {2, 2, 3};
    // On this 4 x 4 board fields run from 0 to 3, so -1 and 4 lie just outside its left and right
    // edges: the beam enters beside row 0 and has to leave beside row 3.
    r.Lasers[rb::Green] = {true, -1, 0, 4, 3, 1};
    r.MirrorsSlash = 2;
    r.MirrorsBackslash = 2;
    EditorSession s;
    s.Open();
    s.form->Document().Open(r);
    s.ShowTab(3);
    auto* fix = s.Find<QPushButton>("BFixUnique");
    auto* verdict = s.Find<QLabel>("PreviewVerdict");
    QTRY_VERIFY(verdict->text().startsWith(QStringLiteral("Rozwiązania: kilka")));
    QTRY_VERIFY(fix->isEnabled());
    // The button is there at once; the changes come when the search has found them.
    QTRY_VERIFY(!fix->menu()->actions().isEmpty() && fix->menu()->actions().front()->isEnabled());
    const QList<QAction*> actions = fix->menu()->actions();
    QVERIFY(!actions.isEmpty());
    QVERIFY(actions.size() <= 5);
    // Counted after the level is opened and the suggestions are in, so the difference below comes
    // from the triggered change alone.
    const int steps = s.form->Document().UndoStack().count();
    actions.front()->trigger();
    QCOMPARE(s.form->Document().UndoStack().count(), steps + 1);
    QTRY_VERIFY(verdict->text().startsWith(QStringLiteral("Rozwiązanie: jedyne")));
    // A unique level has nothing left to fix, so the button goes off with the new verdict.
    QVERIFY(!fix->isEnabled());
    // Undo also has to make the preview solve again: the verdict returns to several without any
    // further action.
    s.form->Document().UndoStack().undo();
    QTRY_VERIFY(verdict->text().startsWith(QStringLiteral("Rozwiązania: kilka")));
}

// The numbers are what the widgets hold: size is half the side (3 for 6 x 6), sectors is 0 for no
// rule, 1 for at most one and 2 for exactly one, and grade is 1 for medium and 2 for hard. Only
// the mode 9 row asks for start objects, as modes 1 and 7 take none.
void GenerateWindowTest::dialogMakesTheLibrarysLevel_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lasers");
    QTest::addColumn<int>("sectors");
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("objects");
    QTest::newRow("6x6 mode 9 medium") << 3 << 9 << 2 << 0 << 1 << 5;
    QTest::newRow("4x4 mode 1 exactly one medium") << 2 << 1 << 2 << 2 << 1 << 0;
    QTest::newRow("8x8 mode 7 at most one hard") << 4 << 7 << 2 << 1 << 2 << 0;
}

// Sets each field through its widget, lets the dialog generate, then repeats the run with the
// library from the settings the dialog reports. A field the dialog failed to pass on would show as
// a different record, rule or grade.
void GenerateWindowTest::dialogMakesTheLibrarysLevel()
{
    QFETCH(int, size);
    QFETCH(int, mode);
    QFETCH(int, lasers);
    QFETCH(int, sectors);
    QFETCH(int, grade);
    QFETCH(int, objects);
    GenerateDialog dialog;
    dialog.show();
    Choose(Child<QComboBox>(&dialog, "GenSize"), size);
    Choose(Child<QComboBox>(&dialog, "GenMode"), mode);
    Child<QSpinBox>(&dialog, "GenLasers")->setValue(lasers);
    Child<QComboBox>(&dialog, "GenSectors")->setCurrentIndex(sectors);
    Choose(Child<QComboBox>(&dialog, "GenGrade"), grade);
    Child<QSpinBox>(&dialog, "GenObjects")->setValue(objects);
    // Start objects belong to modes 3, 5, 8 and 9 alone. In the other rows the box is disabled,
    // yet setValue still works on it, so the 0 of the row is stored either way.
    QCOMPARE(Child<QSpinBox>(&dialog, "GenObjects")->isEnabled(), mode == 3 || mode == 5 || mode == 8 || mode == 9);
    QLineEdit* seed = Child<QLineEdit>(&dialog, "GenSeed");
    seed->setText(QStringLiteral("2024"));
    // The most time the dialog allows: the sanitizer builds are many times slower than a designer's.
    Child<QSpinBox>(&dialog, "GenTime")->setValue(Child<QSpinBox>(&dialog, "GenTime")->maximum());
    // The spy has to exist before the click, or a signal sent early would be missed. The wait
    // below is an upper bound of ten minutes and returns as soon as the signal arrives.
    QSignalSpy ended(&dialog, &GenerateDialog::generationEnded);
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenStart"), Qt::LeftButton);
    QVERIFY(ended.wait(600000));
    // A successful run closes the dialog by itself with Accepted; the test never clicks anything
    // to confirm.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    rb::GeneratorSettings expected = dialog.Settings();
    QCOMPARE(expected.seed, uint64_t(2024));
    rb::GenerateOptions unlimited;  // the library's own run, as slow as the build may be
    // Zero seconds means no time limit, so a slow build cannot make this comparison run fail where
    // the dialog's run succeeded.
    unlimited.seconds = 0;
    const rb::GenerateResult made = rb::GenerateLevel(expected, unlimited);
    QCOMPARE(int(made.status), int(rb::GenerateStatus::Made));
    QCOMPARE(rb::FormatMapRecord(dialog.Record()), rb::FormatMapRecord(made.record));
    QCOMPARE(int(dialog.Sectors()), sectors);
    QCOMPARE(int(dialog.Grade().grade), grade);

    // The next dialog of the run starts from these settings.
    GenerateDialog next;
    // The seed is left out of this comparison; only the choices about the level are expected to
    // carry over.
    QCOMPARE(next.Settings().size, size);
    QCOMPARE(next.Settings().mode, mode);
    QCOMPARE(next.Settings().lasers, lasers);
    QCOMPARE(int(next.Settings().sectors), sectors);
    QCOMPARE(int(next.Settings().grade), grade);
}

// GenClose has two jobs: during a run it stops the search and leaves the dialog open, and with no
// run on it closes the dialog. The test clicks it once in each state.
void GenerateWindowTest::stoppingKeepsTheDialogOpen()
{
    GenerateDialog dialog;
    dialog.show();
    // One laser and two start objects on a 4 x 4 board, expert, seed 1: nothing is made in the
    // first 20 s (measured with raybench2-generate), so the run is still on when Close is clicked.
    Choose(Child<QComboBox>(&dialog, "GenSize"), 2);
    Choose(Child<QComboBox>(&dialog, "GenMode"), 5);
    Child<QSpinBox>(&dialog, "GenLasers")->setValue(1);
    Child<QComboBox>(&dialog, "GenSectors")->setCurrentIndex(0);
    Choose(Child<QComboBox>(&dialog, "GenGrade"), int(rb::Grade::Expert));
    Child<QSpinBox>(&dialog, "GenObjects")->setValue(2);
    Child<QLineEdit>(&dialog, "GenSeed")->setText(QStringLiteral("1"));
    QSignalSpy ended(&dialog, &GenerateDialog::generationEnded);
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenStart"), Qt::LeftButton);
    // A disabled GenStart shows that the run is on, so the next click on GenClose has something to
    // stop.
    QVERIFY(!Child<QPushButton>(&dialog, "GenStart")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenClose"), Qt::LeftButton);
    // A stopped run still sends generationEnded, and it must do so within five seconds, far sooner
    // than the search would end by itself.
    QVERIFY(ended.wait(5000));
    QVERIFY(dialog.isVisible());
    const QString progress = Child<QLabel>(&dialog, "GenProgress")->text();
    // The leading space matters: the stop is added after the progress text already shown, which
    // stays readable.
    QVERIFY2(progress.endsWith(QStringLiteral(" Przerwano.")), qPrintable(progress));
    QVERIFY(Child<QPushButton>(&dialog, "GenStart")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenClose"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// The seed is checked before a run begins: the message is there right after the click, GenStart
// stays enabled and generationEnded is never sent.
void GenerateWindowTest::seedThatIsNotANumberIsRefused()
{
    GenerateDialog dialog;
    dialog.show();
    Child<QLineEdit>(&dialog, "GenSeed")->setText(QStringLiteral("abc"));
    QSignalSpy ended(&dialog, &GenerateDialog::generationEnded);
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenStart"), Qt::LeftButton);
    QVERIFY(Child<QLabel>(&dialog, "GenProgress")->text().startsWith(QStringLiteral("Ziarno musi")));
    QVERIFY(Child<QPushButton>(&dialog, "GenStart")->isEnabled());
    QCOMPARE(ended.count(), 0);
}

void GenerateWindowTest::diceGivesANewSeed()
{
    GenerateDialog dialog;
    QLineEdit* seed = Child<QLineEdit>(&dialog, "GenSeed");
    const QString first = seed->text();
    bool ok = false;
    // Only the ok flag is of interest: a fresh dialog must already hold a seed that reads as an
    // unsigned 64-bit number.
    first.toULongLong(&ok);
    QVERIFY(ok);
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenDice"), Qt::LeftButton);
    QVERIFY(seed->text() != first);  // two 64-bit draws alike: once in 2^64
}

void GenerateWindowTest::failureSaysWhatToChangeEachTime_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("sectors");
    QTest::addColumn<int>("objects");
    QTest::addColumn<int>("grade");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("says");
    QTest::newRow("mode 1 with no sector rule") << 2 << 1 << 0 << 0 << 0 << false
                                                << QStringLiteral("Tryb 1 nie ma liczby odbić ani limitów: bez reguły "
                                                                  "sektorów jeden promień zawsze ma drogę naokoło. "
                                                                  "Wybierz regułę sektorów lub 4 lasery.");
    QTest::newRow("mode 1 with no sector rule, English")
        << 2 << 1 << 0 << 0 << 0 << true
        << QStringLiteral("Mode 1 has no counts or limits: without a sector rule a beam always has a way round. Choose "
                          "a sector rule or four lasers.");
    // Four lasers are offered on 4 x 4 only.
    QTest::newRow("mode 1 with no sector rule on 8 x 8")
        << 4 << 1 << 0 << 0 << 0 << false << QStringLiteral("drogę naokoło. Wybierz regułę sektorów.");
    // Four lasers are offered for an easy level only: harder ones are too rare to be found.
    QTest::newRow("mode 3 with no objects, easy") << 2 << 3 << 0 << 0 << 0 << false
                                                  << QStringLiteral("Wybierz regułę sektorów, obiekty na starcie lub "
                                                                    "4 lasery.");
    QTest::newRow("mode 3 with no objects, medium") << 2 << 3 << 0 << 0 << 1 << false
                                                    << QStringLiteral("lub obiekty na starcie.");
    // One laser with nothing but its count on 6 x 6: refused at once above easy.
    QTest::newRow("a lone count on 6 x 6") << 3 << 2 << 0 << 0 << 1 << false
                                           << QStringLiteral("każda liczba od 2 w górę ma na planszy 6 x 6 kilka "
                                                             "rozwiązań (sprawdzono każdy taki poziom)");
    QTest::newRow("a lone count on 6 x 6, English")
        << 3 << 2 << 0 << 0 << 1 << true
        << QStringLiteral("every count of 2 or more has several solutions on a board of 6 fields a side (every such "
                          "level was tried)");
    // One laser with a count and two start objects on 4 x 4, seed 1: no expert level turns up
    // within a second (nor in 20 s), and the line says why, in the same words as raybench2-generate.
    QTest::newRow("not met in time") << 2 << 5 << 0 << 2 << 3 << false << QStringLiteral(" s (próby: ");
    QTest::newRow("not met in time: why") << 2 << 5 << 0 << 2 << 3 << false
                                          << QStringLiteral("bez reguły sektorów to, co tryb 5 mówi graczowi, przypina "
                                                            "promienie głównie tam, gdzie od razu je widać. Wybierz "
                                                            "regułę sektorów, daj więcej czasu lub wybierz łatwiejszą "
                                                            "trudność.");
    QTest::newRow("not met in time: why, English")
        << 2 << 5 << 0 << 2 << 3 << true
        << QStringLiteral("came out easier: without a sector rule, what mode 5 tells a player pins the beams mostly "
                          "where they are worked out at once; choose a sector rule, allow more time or ask for an "
                          "easier grade.");
}

void GenerateWindowTest::failureSaysWhatToChangeEachTime()
{
    QFETCH(int, size);
    QFETCH(int, mode);
    QFETCH(int, sectors);
    QFETCH(int, objects);
    QFETCH(int, grade);
    QFETCH(bool, english);
    QFETCH(QString, says);
    // The words of why come from the texts library, which the window puts in English with its own.
    QObject language;
    QTranslator translator;
    if (english) {
        QVERIFY(translator.load(QStringLiteral(":/i18n/raybench2_en.qm")));
        QCoreApplication::installTranslator(&translator);
        QVERIFY(texts::InstallEnglish(&language));
    }
    GenerateDialog dialog;
    dialog.show();
    Choose(Child<QComboBox>(&dialog, "GenSize"), size);
    Choose(Child<QComboBox>(&dialog, "GenMode"), mode);
    Child<QSpinBox>(&dialog, "GenLasers")->setValue(1);
    Child<QComboBox>(&dialog, "GenSectors")->setCurrentIndex(sectors);
    Choose(Child<QComboBox>(&dialog, "GenGrade"), grade);
    Child<QSpinBox>(&dialog, "GenObjects")->setValue(objects);
    Child<QLineEdit>(&dialog, "GenSeed")->setText(QStringLiteral("1"));
    Child<QSpinBox>(&dialog, "GenTime")->setValue(1);
    QLabel* progress = Child<QLabel>(&dialog, "GenProgress");
    QSignalSpy ended(&dialog, &GenerateDialog::generationEnded);
    for (int run = 1; run <= 2; ++run) {
        QTest::mouseClick(Child<QPushButton>(&dialog, "GenStart"), Qt::LeftButton);
        // A second failure is a new run to the eye: the line first says the search is on.
        const QString searching = english ? QStringLiteral("Looking for a level") : QStringLiteral("Szukam poziomu");
        QVERIFY2(progress->text().startsWith(searching), qPrintable(progress->text()));
        QVERIFY(ended.wait(20000));
        QCOMPARE(ended.count(), run);
        QVERIFY2(progress->text().contains(says), qPrintable(progress->text()));
        // Led by the clock time of the failure.
        QVERIFY2(QTime::fromString(progress->text().left(8), QStringLiteral("HH:mm:ss")).isValid(), qPrintable(progress->text()));
        QVERIFY(dialog.isVisible());
        QVERIFY(Child<QPushButton>(&dialog, "GenStart")->isEnabled());
    }
}

// The options box lists the modes so that the index is the mode, while GenMode holds only the
// playable ones and keeps the mode as item data. The names are therefore matched through the data,
// not by equal positions.
void GenerateWindowTest::modesAreNamedAsOnTheOptionsTab()
{
    EditorSession s;
    s.Open();
    auto* options = s.Find<QComboBox>("ComboBox1");
    GenerateDialog dialog;
    QComboBox* modes = Child<QComboBox>(&dialog, "GenMode");
    QCOMPARE(modes->count(), int(std::size(rb::kPlayableModes)));
    for (int i = 0; i < modes->count(); ++i) {
        const int mode = modes->itemData(i).toInt();
        QCOMPARE(modes->itemText(i), options->itemText(mode));
    }
}

// The kind travels as an int, a type test columns take as it is, and is cast back to the enum when
// the dialog is built.
void GenerateWindowTest::seedFieldHoldsTheLargestSeed_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("kind");
    QTest::newRow("level, Polish") << false << int(GenerateDialog::Kind::Level);
    QTest::newRow("level, English") << true << int(GenerateDialog::Kind::Level);
    QTest::newRow("pack, English") << true << int(GenerateDialog::Kind::Pack);
}

// The seed, every label and every button readable whole, in either language.
void GenerateWindowTest::seedFieldHoldsTheLargestSeed()
{
    QFETCH(bool, english);
    QFETCH(int, kind);
    QTranslator translator;
    if (english) {
        QVERIFY(translator.load(QStringLiteral(":/i18n/raybench2_en.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    GenerateDialog dialog(static_cast<GenerateDialog::Kind>(kind), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog keeps the texts it was built with, as the GenStart check below confirms, so the
    // translator can go now and not leak into later tests. In the Polish row nothing was installed
    // and the call has no effect.
    QCoreApplication::removeTranslator(&translator);
    // As narrow as the dialog lets itself be made.
    dialog.resize(1, 1);
    // Asking for 1 x 1 makes Qt stop at the minimum size, the tightest layout a user can reach.
    // The window system may apply it late, hence the retry.
    QTRY_COMPARE(dialog.size(), dialog.minimumSize());
    QCOMPARE(Child<QPushButton>(&dialog, "GenStart")->text(), english ? QStringLiteral("Generate") : QStringLiteral("Generuj"));
    QLineEdit* seed = Child<QLineEdit>(&dialog, "GenSeed");
    // This is 2^64 - 1, the largest value a 64-bit seed can take, at 20 digits also among the
    // longest.
    seed->setText(QStringLiteral("18446744073709551615"));
    QVERIFY2(seed->fontMetrics().horizontalAdvance(seed->text()) < seed->contentsRect().width(),
             qPrintable(QStringLiteral("%1 px for the seed").arg(seed->contentsRect().width())));
    // Labels that wrap are skipped, since their text may be wider than one line, and empty ones
    // have nothing to cut off.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->wordWrap() && !label->text().isEmpty())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(), qPrintable(button->text()));
    // Measured with the prefix and three digits, whatever value the box holds at the moment.
    for (QSpinBox* box : dialog.findChildren<QSpinBox*>())
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->prefix() + QStringLiteral("100")) < box->width(),
                 qPrintable(box->objectName()));
}

// A pack asks for a number of levels in each grade: two easy and one medium make three. The test
// rebuilds the series with the library, puts it in the expected order and compares level by level.
void GenerateWindowTest::packDialogMakesTheSeriesEasiestFirst()
{
    GenerateDialog dialog(GenerateDialog::Kind::Pack, nullptr);
    dialog.show();
    // Looked up directly, because Child would end the run when the widget is missing, and here
    // missing is the right answer.
    QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("GenGrade")));
    Choose(Child<QComboBox>(&dialog, "GenSize"), 3);
    Choose(Child<QComboBox>(&dialog, "GenMode"), 9);
    Child<QSpinBox>(&dialog, "GenLasers")->setValue(2);
    Child<QComboBox>(&dialog, "GenSectors")->setCurrentIndex(0);
    Child<QSpinBox>(&dialog, "GenObjects")->setValue(5);
    Child<QSpinBox>(&dialog, "GenEasy")->setValue(2);
    Child<QSpinBox>(&dialog, "GenMedium")->setValue(1);
    Child<QSpinBox>(&dialog, "GenHard")->setValue(0);
    Child<QSpinBox>(&dialog, "GenExpert")->setValue(0);
    Child<QLineEdit>(&dialog, "GenSeed")->setText(QStringLiteral("31"));
    QSignalSpy ended(&dialog, &GenerateDialog::generationEnded);
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenStart"), Qt::LeftButton);
    QVERIFY(ended.wait(60000));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const std::vector<rb::GenerateResult>& made = dialog.Made();
    QCOMPARE(made.size(), size_t(3));
    const rb::Grade grades[] = {rb::Grade::Easy, rb::Grade::Easy, rb::Grade::Medium};
    // The series' levels, each from its own seed, easiest first and by score within a grade.
    std::vector<rb::GenerateResult> expected;
    // The index runs through the whole pack, not anew in each grade: the easy levels use
    // SeriesSeed(31, 0) and SeriesSeed(31, 1), the medium one SeriesSeed(31, 2).
    for (size_t i = 0; i < 3; ++i) {
        rb::GeneratorSettings settings = dialog.Settings();
        settings.grade = grades[i];
        settings.seed = rb::SeriesSeed(31, i);
        expected.push_back(rb::GenerateLevel(settings));
    }
    // Only the two easy levels can trade places; with equal scores they stay in series order. The
    // medium level is last whatever its score.
    if (expected[1].grade.score < expected[0].grade.score)
        std::swap(expected[0], expected[1]);  // the two easy ones by score
    for (size_t i = 0; i < made.size(); ++i) {
        QCOMPARE(int(made[i].grade.grade), int(grades[i]));
        QCOMPARE(rb::FormatMapRecord(made[i].record), rb::FormatMapRecord(expected[i].record));
        // Scores are compared only between neighbours of one grade, here levels 0 and 1; level 2
        // starts a new grade.
        if (i > 0 && grades[i] == grades[i - 1])
            QVERIFY(made[i].grade.score >= made[i - 1].grade.score);
    }
    // The next pack dialog of the run starts from this curve.
    GenerateDialog next(GenerateDialog::Kind::Pack, nullptr);
    // Grades() spells the counts out as one entry for each level, so 2 easy and 1 medium read as
    // easy, easy, medium.
    QCOMPARE(next.Grades(), (std::vector<rb::Grade>(grades, grades + 3)));
}

// One laser on 4 x 4 has few expert levels, and seed 17 draws the same one for every place of
// this pack; the pack still holds three different levels.
void GenerateWindowTest::packHoldsNoLevelTwice()
{
    GenerateDialog dialog(GenerateDialog::Kind::Pack, nullptr);
    dialog.show();
    Choose(Child<QComboBox>(&dialog, "GenSize"), 2);
    Choose(Child<QComboBox>(&dialog, "GenMode"), 2);
    Child<QSpinBox>(&dialog, "GenLasers")->setValue(1);
    Child<QComboBox>(&dialog, "GenSectors")->setCurrentIndex(0);
    Child<QSpinBox>(&dialog, "GenEasy")->setValue(0);
    Child<QSpinBox>(&dialog, "GenMedium")->setValue(0);
    Child<QSpinBox>(&dialog, "GenHard")->setValue(0);
    Child<QSpinBox>(&dialog, "GenExpert")->setValue(3);
    Child<QLineEdit>(&dialog, "GenSeed")->setText(QStringLiteral("17"));
    // The most time the dialog allows (an earlier test of the run left it at one second): the
    // sanitizer builds are many times slower than a designer's.
    Child<QSpinBox>(&dialog, "GenTime")->setValue(Child<QSpinBox>(&dialog, "GenTime")->maximum());
    QSignalSpy ended(&dialog, &GenerateDialog::generationEnded);
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenStart"), Qt::LeftButton);
    QVERIFY(ended.wait(600000));
    // On failure the progress line is printed, as it holds the dialog's own reason for not
    // finishing the pack.
    QVERIFY2(dialog.result() == int(QDialog::Accepted), qPrintable(Child<QLabel>(&dialog, "GenProgress")->text()));
    const std::vector<rb::GenerateResult>& made = dialog.Made();
    QCOMPARE(made.size(), size_t(3));
    // Compares each pair once, (0,1), (0,2) and (1,2), by the records alone, so equal levels made
    // from different seeds still count as repeats.
    for (size_t i = 0; i < made.size(); ++i)
        for (size_t j = i + 1; j < made.size(); ++j)
            QVERIFY2(!(made[i].record == made[j].record), qPrintable(QStringLiteral("levels %1 and %2").arg(i).arg(j)));
}

// With all four counts at zero there is no level to make. The dialog refuses on the click, as it
// does for a bad seed: a message, GenStart still enabled and no signal.
void GenerateWindowTest::emptyCurveIsRefused()
{
    GenerateDialog dialog(GenerateDialog::Kind::Pack, nullptr);
    dialog.show();
    for (const char* name : {"GenEasy", "GenMedium", "GenHard", "GenExpert"})
        Child<QSpinBox>(&dialog, name)->setValue(0);
    QSignalSpy ended(&dialog, &GenerateDialog::generationEnded);
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenStart"), Qt::LeftButton);
    QVERIFY(Child<QLabel>(&dialog, "GenProgress")->text().startsWith(QStringLiteral("Pakiet nie ma")));
    QVERIFY(Child<QPushButton>(&dialog, "GenStart")->isEnabled());
    QCOMPARE(ended.count(), 0);
}

// One laser with only its count has no medium level on 6 x 6: the pack is refused at its third
// level, the first medium one, and nothing is added. (That no easy level is made first is seen
// from the command line, which would write it.)
void GenerateWindowTest::packRefusedAtALaterGradeSaysWhichLevel()
{
    GenerateDialog dialog(GenerateDialog::Kind::Pack, nullptr);
    dialog.show();
    Choose(Child<QComboBox>(&dialog, "GenSize"), 3);
    Choose(Child<QComboBox>(&dialog, "GenMode"), 2);
    Child<QSpinBox>(&dialog, "GenLasers")->setValue(1);
    Child<QComboBox>(&dialog, "GenSectors")->setCurrentIndex(0);
    const int curve[] = {2, 2, 0, 0};
    const char* const names[] = {"GenEasy", "GenMedium", "GenHard", "GenExpert"};
    for (int g = 0; g < 4; ++g)
        Child<QSpinBox>(&dialog, names[g])->setValue(curve[g]);
    QSignalSpy ended(&dialog, &GenerateDialog::generationEnded);
    QTest::mouseClick(Child<QPushButton>(&dialog, "GenStart"), Qt::LeftButton);
    QVERIFY(ended.wait(60000));
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != int(QDialog::Accepted));
    const QString progress = Child<QLabel>(&dialog, "GenProgress")->text();
    QVERIFY2(progress.contains(QStringLiteral("Poziom 3 z 4 (średni): Z jednym laserem i samą liczbą odbić")),
             qPrintable(progress));
    QVERIFY2(progress.endsWith(QStringLiteral("Nic nie dodano.")), qPrintable(progress));
}

// Supplies main with the application object the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(GenerateWindowTest)
#include "generate_window_test.moc"
