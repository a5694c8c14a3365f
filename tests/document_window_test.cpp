// Opening saved levels, undo and redo, and start-up when the previous level cannot be kept,
// through the real window.
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogs.h"
#include "editor_session.h"
#include "held_reading.h"
#include "mapfile.h"
#include "mapreader.h"
#include "small_disk.h"

using namespace Qt::StringLiterals;
#include "mapreading.h"

namespace {

// Values are picked so that mixed-up fields show: lasers, counts and limits differ from each other
// and some are negative. The parts a mode lacks stay at zero or at the record's defaults, so the
// record is one that saving can reproduce byte for byte.
rb::TMapRecord Level(int32_t size, int32_t mode, int laserMask, int objects)
{
    rb::TMapRecord r;
    r.Size = size;
    // The remainder keeps every sector in 1 to 64. Column 1, row 2 gets 1 + (7 + 6) % 64 = 14,
    // while column 2, row 1 gets 1 + (14 + 3) % 64 = 18, so exchanging columns and rows would be
    // noticed.
    for (int c = 0; c < r.BoardSide(); ++c)
        for (int row = 0; row < r.BoardSide(); ++row)
            r.Sectors[c][row] = 1 + (c * 7 + row * 3) % 64;
    r.Mode = mode;
    // Bit n of laserMask switches on the laser of colour n: 0b1011 gives colours 0, 1 and 3 and
    // leaves colour 2 absent. The numbers depend on the colour, so two lasers never share the same
    // set.
    for (int colour = 0; colour < rb::kLaserCount; ++colour)
        if (laserMask & (1 << colour))
            r.Lasers[colour] = {true, -1, colour, colour + 1, r.BoardSide(), -7 - colour};
    // The counts are 0, 2, 4 and so on by colour, but stay 0 in modes without reflection counts,
    // because the controls are later compared with this record in every mode.
    for (int colour = 0; colour < rb::kLaserCount; ++colour)
        r.Bounces[colour] = r.HasBounces() ? colour * 2 : 0;
    if (r.HasMirrorLimits()) {
        r.MirrorsSlash = 3;
        r.MirrorsBackslash = -2;
    }
    // The objects argument counts only in modes with start objects; elsewhere ObjectCount keeps
    // its default. The third value of each object runs 1, 2, 3, 1 and so on.
    if (r.HasStartObjects()) {
        r.ObjectCount = objects;
        for (int k = 0; k < objects; ++k)
            r.Objects[k] = {k, -k, 1 + k % 3};
    }
    return r;
}

QByteArray Bytes(const rb::TMapRecord& record)
{
    // Input files and expected results both come from FormatMapRecord, so a change of format moves
    // both together. The line numbers written out in the error texts below do not move with it and
    // need changing by hand.
    return QByteArray::fromStdString(rb::FormatMapRecord(record));
}

// What lies at a name: "<none>", "<dir>", "<pipe>", a regular file's bytes, or "<link:TARGET>"
// followed by the bytes of the regular file it leads to.
QString Describe(const QString& path)
{
    const QFileInfo info(path);
    // Links come first because stat() below follows them and would report only the target. The
    // target's bytes are added only when it is a regular file, so a link to /dev/zero is never
    // read, which would not end.
    if (info.isSymLink())
        return u"<link:"_s + QString::fromStdString(std::filesystem::read_symlink(path.toStdString()).string()) + u'>' +
               (info.isFile() ? QString::fromLatin1(ReadFile(path)) : QString());
    struct stat st {};
    // A name that cannot be examined counts as absent. This is told apart from an empty regular
    // file, which gives an empty string.
    if (::stat(path.toLocal8Bit().constData(), &st) != 0)
        return u"<none>"_s;
    if (S_ISDIR(st.st_mode))
        return u"<dir>"_s;
    // The pipe has to be recognised before ReadFile: opening a pipe with no writer for reading
    // would block the test.
    if (S_ISFIFO(st.st_mode))
        return u"<pipe>"_s;
    // Latin-1 maps each byte to one character, so two descriptions are equal exactly when the
    // bytes are.
    return QString::fromLatin1(ReadFile(path));
}

// Lays out what Describe reads; a link's bytes, when given, go to its target (beside path).
void Lay(const QString& path, const QString& what)
{
    if (what == u"<dir>") {
        QDir().mkdir(path);
    } else if (what == u"<pipe>") {
        ::mkfifo(path.toLocal8Bit().constData(), 0600);
    } else if (what.startsWith(u"<link:")) {
        // The prefix "<link:" is 6 characters long. In "<link:map.RBM>" the '>' is at index 13, so
        // 13 - 6 = 7 characters are taken, "map.RBM", and what follows the '>' is the content.
        const QString target = what.mid(6, what.indexOf(u'>') - 6);
        const QString bytes = what.mid(what.indexOf(u'>') + 1);
        // Without bytes the target is left alone, so a link to a device or to the map file writes
        // nothing through it.
        if (!bytes.isEmpty())
            WriteFile(QFileInfo(path).dir().filePath(target), bytes.toLatin1());
        // The target is stored as given; a relative one is looked up from the link's own folder,
        // which is why the bytes above were written beside path.
        QFile::link(target, path);
    } else {
        WriteFile(path, what.toLatin1());
    }
}

// Answers the file dialog with path, noting what it was asked.
struct OpenAnswer {
    explicit OpenAnswer(const QString& path)
    {
        // The answer is installed for the whole program and keeps a pointer to this object, so the
        // object must stay where it is while the dialog can be opened.
        dialogs::SetOpenFileAnswer([this, path](const QString& f, const QStringList& filt) {
            folder = f;
            filters = filt;
            ++asked;
            return path;
        });
    }
    // Takes the answer away again, so that no later dialog calls into a destroyed object. Two of
    // these must not overlap: the one that goes first would clear the other's answer.
    ~OpenAnswer() { dialogs::SetOpenFileAnswer({}); }
    QString folder;
    QStringList filters;
    int asked = 0;
};


// A file of count small levels past the size that is read at once; level k (from 1) has sector k
// at the field (0, 0), so the one opened shows which it was.
QByteArray ManyLevels(int count)
{
    std::string bytes;
    for (int k = 1; k <= count; ++k) {
        rb::TMapRecord r;
        // The number is stored in a sector, past the 64 that Level stays within; the tests rely on
        // the reader accepting it and on the document giving it back unchanged.
        r.Sectors[0][0] = k;
        bytes += rb::FormatMapRecord(r);
    }
    // A file that fits the limit would be read at once, and the tests of background reading would
    // then pass through the wrong path or fail for a confusing reason. Stopping here names the
    // cause.
    if (bytes.size() <= size_t{MapReading::kReadAtOnceBytes})
        qFatal("too few levels to be read in the background");
    return QByteArray::fromStdString(bytes);
}

// Answers the level question whenever it comes: a timer, so it also runs inside the question's
// own event loop, however the question was reached.
class LevelQuestion {
public:
    explicit LevelQuestion(std::function<void(QInputDialog*)> answer)
    {
        // The timer is a member, so the connection ends with this object and the captured this
        // cannot outlive it.
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            // One dialog may stay open over several ticks, so the one already answered is skipped.
            // The QPointer turns null when that dialog is deleted, so a new dialog is not mistaken
            // for it even at the same address.
            if (!dialog || dialog == answered_)
                return;
            // Noted before the answer is given, because sending keys or clicks may run events and
            // let the timer fire again.
            answered_ = dialog;
            ++asked;
            answer(dialog);
        });
        timer_.start(10);
    }
    int asked = 0;

private:
    QTimer timer_;
    QPointer<QInputDialog> answered_;
};

}  // namespace

// Each test builds its own EditorSession, lays files in its folder and drives the form as a user
// would, then checks controls, document, error boxes and the saved map file. Qt Test runs a slot
// once per row of the _data slot with the same name. What start-up should meet has to be in the
// folder before Open(); files to be opened by hand are written afterwards.
class DocumentWindowTest : public QObject {
    Q_OBJECT

private slots:
    void openThenSaveWritesTheOpenedBytes_data()
    {
        QTest::addColumn<QByteArray>("level");
        QTest::addColumn<int>("mode");
        // Three sizes with eleven modes give 33 rows. Mode -1 is the combo box with nothing
        // chosen, which must survive opening and saving as well. Size 4 takes ten objects, the
        // others two.
        for (int size : {2, 3, 4})
            for (int mode = -1; mode <= 9; ++mode)
                QTest::addRow("size %d mode %d", size, mode) << Bytes(Level(size, mode, 0b1011, size == 4 ? 10 : 2))
                                                             << mode;
        QTest::newRow("no lasers, no objects") << Bytes(Level(2, 9, 0, 0)) << 9;
    }

    // A round trip: the file is opened through the dialog, the controls are compared with the
    // record parsed from the same bytes, and saving must give those bytes back.
    void openThenSaveWritesTheOpenedBytes()
    {
        QFETCH(QByteArray, level);
        QFETCH(int, mode);
        EditorSession s;
        s.Open();
        WriteFile(s.File("level.RBM"), level);
        OpenAnswer answer(s.File("level.RBM"));
        s.Click("BOpen");
        // The dialog must come up once, starting in the session's folder and with the Polish
        // filters.
        QCOMPARE(answer.asked, 1);
        QCOMPARE(answer.folder, s.Folder());
        QCOMPARE(answer.filters, QStringList({QStringLiteral("Mapy (*.RBM *.RBM.bak)"),
                                              QString::fromUtf8("Wszystkie pliki (*)")}));
        QVERIFY(s.errors.empty());

        // The controls show the level.
        const rb::TMapRecord record = rb::ParseMapFile(level.toStdString()).records.at(0);
        QCOMPARE(s.Find<QComboBox>("ComboBox1")->currentIndex(), mode);
        // The size buttons are numbered from 0, so sizes 2, 3 and 4 belong to RadioGroup1_0, _1
        // and _2.
        QVERIFY(s.Find<QRadioButton>(QStringLiteral("RadioGroup1_%1").arg(record.Size - 2))->isChecked());
        // The board is 160, 240 or 320 pixels wide for sizes 2, 3 and 4.
        QCOMPARE(s.Find<BoardView>("I")->width(), 80 * record.Size);
        QCOMPARE(s.Find<QRadioButton>("LG_0")->isChecked(), record.Lasers[rb::Green].Present);
        QCOMPARE(s.Find<QWidget>("PLG")->isEnabled(), record.Lasers[rb::Green].Present);
        // The expected "1" is a number Level gave the green laser; a missing laser leaves its edit
        // empty rather than showing 0.
        QCOMPARE(s.Find<QLineEdit>("LGXE")->text(), record.Lasers[rb::Green].Present ? QStringLiteral("1") : QString());
        QCOMPARE(s.Find<QLineEdit>("LYX")->text(), QString());  // absent
        QCOMPARE(s.Find<QLineEdit>("BBU")->text(), QString::number(record.Bounces[rb::Blue]));
        QCOMPARE(s.Find<QLineEdit>("LimiRight")->text(), record.HasMirrorLimits() ? QStringLiteral("-2") : QString());
        QCOMPARE(s.Find<QLabel>("LBase")->text(), QString::number(record.ObjectCount));
        // isVisible() is also false when a parent is hidden, so the tab holding these panels has
        // to be in front before they are checked.
        s.ShowTab(2);
        QCOMPARE(s.Find<QWidget>("P2")->isVisible(), record.HasBounces());
        QCOMPARE(s.Find<QWidget>("P6")->isVisible(), record.HasMirrorLimits());

        // The file must hold the opened level alone: the first save of a run adds nothing before
        // or after it.
        s.Click("BSave");
        QCOMPARE(s.MapFile(), level);
        QVERIFY(s.errors.empty());
    }

    void severalLevelsAskWhichOne_data()
    {
        QTest::addColumn<QString>("answer");  // return | second | escape
        QTest::addColumn<int>("opened");      // which level's mode shows; 0 nothing opened
        // The last level is the one selected when the question comes up, so Return alone takes it.
        QTest::newRow("Return opens the last") << "return" << 3;
        QTest::newRow("the one chosen") << "second" << 2;
        QTest::newRow("cancelled") << "escape" << 0;
    }

    void severalLevelsAskWhichOne()
    {
        QFETCH(QString, answer);
        QFETCH(int, opened);
        EditorSession s;
        s.Open();
        // Three saves of one run; the level's mode tells them apart.
        WriteFile(s.File("three.RBM"), Bytes(Level(2, 1, 1, 0)) + Bytes(Level(3, 2, 1, 0)) + Bytes(Level(4, 3, 1, 0)));
        QStringList items;
        // The answer has to be in place before the file is opened, since the question is asked
        // during OpenMapFile and the results are checked right after that call.
        WhenLevelAsked([&](QInputDialog* dialog) {
            auto* list = dialog->findChild<QListView*>();
            // Emptied first, so a second call would not list the same names twice.
            items.clear();
            for (int row = 0; list && row < list->model()->rowCount(); ++row)
                items << list->model()->index(row, 0).data().toString();
            if (answer == u"second") {
                list->setCurrentIndex(list->model()->index(1, 0));
                // The row is clicked as a mouse would do it, in viewport coordinates, and OK then
                // confirms it. Setting the current index alone would not test the click.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->currentIndex()).center());
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            } else {
                QTest::keyClick(list, answer == u"return" ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
        s.form->OpenMapFile(s.File("three.RBM"));
        QCOMPARE(items, QStringList({"Poziom 1", "Poziom 2", "Poziom 3"}));
        // Level k was written with mode k and size k + 1, so choosing the second gives mode 2 and
        // a width of 240. After a cancel the window still shows its start: no mode, and the 160
        // pixels of size 2.
        QCOMPARE(s.Find<QComboBox>("ComboBox1")->currentIndex(), opened ? opened : -1);
        QCOMPARE(s.Find<BoardView>("I")->width(), opened ? 80 * (opened + 1) : 160);
        QVERIFY(s.errors.empty());
    }

    void brokenFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // "<missing>", "<folder>" for those
        QTest::addColumn<QString>("reason");
        QByteArray cut = Bytes(Level(2, 2, 1, 0));
        // Three bytes are the closing empty line and the line feed before it, so the file ends
        // within the last reflection count.
        cut.chop(3);
        QTest::newRow("cut short") << cut << QString::fromUtf8("wiersz 35: oczekiwano liczby odbić, a plik się skończył");
        QTest::newRow("not a map") << QByteArray("hello\r\n") << QString::fromUtf8("wiersz 1: oczekiwano rozmiaru planszy 2, 3 lub 4, jest 'hello'");
        QTest::newRow("second level broken") << Bytes(Level(2, 1, 0, 0)) + "5\r\n"
                                             << QString::fromUtf8("wiersz 27: oczekiwano rozmiaru planszy 2, 3 lub 4, jest '5'");
        QTest::newRow("empty") << QByteArray() << QString::fromUtf8("plik nie zawiera żadnej mapy");
        QTest::newRow("missing") << QByteArray("<missing>") << "nie ma takiego pliku ani folderu";
        QTest::newRow("folder") << QByteArray("<folder>") << "to jest folder, nie plik";
    }

    void brokenFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        EditorSession s;
        s.Open();
        // Some edits are made first, so that an unwanted reset to an empty level, or a lost undo
        // step, could be seen.
        s.Do("click LG_0; type LGX 5");
        s.PressBoard({50, 50});
        const QString path = s.File("broken.RBM");
        if (bytes == "<folder>")
            QVERIFY(QDir().mkdir(path));
        else if (bytes != "<missing>")
            WriteFile(path, bytes);
        // The undo count is kept beside the state, because an open that was pushed and then
        // reverted would leave the state equal but the history changed.
        const int steps = s.form->Document().UndoStack().count();
        const LevelState before = s.form->Document().State();

        OpenAnswer answer(path);
        QTest::keyClick(s.form.get(), Qt::Key_O, Qt::ControlModifier);  // Ctrl+O anywhere in the window

        QCOMPARE(answer.asked, 1);
        QCOMPARE(s.errors.size(), size_t(1));
        // Both parts go in through one arg() call, which fills them in a single pass; a '%2'
        // inside the path would otherwise be taken for a place to fill.
        QCOMPARE(s.errors[0].text, errorbox::Text(QString::fromUtf8("Nie można otworzyć mapy '%1': %2").arg(path, reason)));
        QVERIFY(s.form->Document().State() == before);
        QCOMPARE(s.form->Document().UndoStack().count(), steps);
        QCOMPARE(s.Find<QLineEdit>("LGX")->text(), QStringLiteral("5"));
        QCOMPARE(s.MapFile(), QByteArray());  // opening never writes
    }

    void largeFileIsReadInTheBackground_data()
    {
        QTest::addColumn<QString>("answer");  // return | number | escape
        QTest::addColumn<bool>("broken");     // the file's last level is cut short
        QTest::addColumn<int>("opened");      // the level opened, from 1; 0 none
        QTest::newRow("Return opens the last") << "return" << false << 16000;
        QTest::newRow("the number typed") << "number" << false << 777;
        QTest::newRow("question cancelled") << "escape" << false << 0;
        QTest::newRow("broken at the end") << "return" << true << 0;
    }

    // The reading is held while the window is used, then let go. The level opened is known by its
    // sector at (0, 0), and the edit made meanwhile by the sector at (1, 2).
    void largeFileIsReadInTheBackground()
    {
        QFETCH(QString, answer);
        QFETCH(bool, broken);
        QFETCH(int, opened);
        EditorSession s;
        s.Open();
        QByteArray bytes = ManyLevels(16000);
        if (broken)
            bytes.chop(2);  // the last empty line
        WriteFile(s.File("many.RBM"), bytes);
        // Created before Ctrl+O, so the reading cannot finish before the checks that need it in
        // progress.
        HeldReading held;
        int maximum = 0;
        LevelQuestion question([&](QInputDialog* dialog) {
            auto* number = dialog->findChild<QSpinBox*>();
            // With this many levels the question uses a number field instead of a list; -1 marks
            // that the field was not found and fails the comparison with 16000 below.
            maximum = number ? number->maximum() : -1;
            QVERIFY(number && number->value() == 16000);  // the last, as in the list
            if (answer == u"number") {
                // Selecting everything makes the typed 777 replace the 16000 already there instead
                // of being inserted into it.
                number->selectAll();
                QTest::keyClicks(number, QStringLiteral("777"));
            }
            QTest::keyClick(number, answer == u"escape" ? Qt::Key_Escape : Qt::Key_Return);
        });
        OpenAnswer file(s.File("many.RBM"));
        QTest::keyClick(s.form.get(), Qt::Key_O, Qt::ControlModifier);

        // Ctrl+O has returned while the file is still being read: the progress line shows, and
        // the window goes on working.
        QVERIFY(s.form->IsReadingMap());
        // Waiting with QTRY runs the event loop, which the background reading needs to report its
        // progress to the window.
        QTRY_VERIFY(held.Chunks() >= 1);
        QTRY_VERIFY(s.Find<QLabel>("OpenProgress")->text().startsWith(QString::fromUtf8("Wczytywanie: ")));
        QVERIFY(s.Find<QLabel>("OpenProgress")->isVisible());
        QVERIFY(s.Find<QPushButton>("BCancelOpen")->isVisible());
        QCOMPARE(s.Find<QPushButton>("BCancelOpen")->text(), QStringLiteral("Anuluj"));
        // An edit made during the reading must take effect at once. It also serves below to tell a
        // kept document from a replaced one.
        s.ChooseSector(9);
        s.PressBoard({45, 85});  // field (1, 2)
        QCOMPARE(s.form->Document().Record().Sectors[1][2], 9);
        // The question needs the number of levels, so it must not come before the whole file is
        // read.
        QCOMPARE(question.asked, 0);

        held.LetGo();
        QTRY_VERIFY(!s.form->IsReadingMap());
        QTRY_VERIFY(!s.Find<QLabel>("OpenProgress")->isVisible());
        QVERIFY(!s.Find<QPushButton>("BCancelOpen")->isVisible());
        // A fault in the last level alone must give one error and no question, even though 15999
        // levels before it were complete.
        if (broken) {
            QTRY_COMPARE(s.errors.size(), size_t(1));
            QCOMPARE(question.asked, 0);
            // A default record takes 26 lines with its closing empty line, so the line cut off is
            // number 416000.
            const int line = 16000 * 26;
            QCOMPARE(s.errors[0].text,
                     errorbox::Text(QString::fromUtf8("Nie można otworzyć mapy '%1': wiersz %2: oczekiwano pustego wiersza, "
                                                      "a plik się skończył")
                                        .arg(s.File("many.RBM"))
                                        .arg(line)));
        } else {
            QTRY_COMPARE(question.asked, 1);
            QCOMPARE(maximum, 16000);
            QVERIFY(s.errors.empty());
        }
        // The level chosen, or the one the user was editing.
        QTRY_COMPARE(s.form->Document().Record().Sectors[0][0], opened);
        // ManyLevels leaves this field at 0, so an opened level clears the 9 put there during the
        // reading. Without an opened level the 9 must still be there.
        QCOMPARE(s.form->Document().Record().Sectors[1][2], opened ? 0 : 9);
        QCOMPARE(s.MapFile(), QByteArray());  // opening never writes
    }

    void progressLineFits_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("longest");  // the line at 100 %
        QTest::newRow("Polish") << false << QString::fromUtf8("Wczytywanie: 100%");
        QTest::newRow("English") << true << QStringLiteral("Reading: 100%");
    }

    void progressLineFits()
    {
        QFETCH(bool, english);
        QFETCH(QString, longest);
        EditorSession s;
        s.Open();
        if (english)
            s.Click("BLANG");
        WriteFile(s.File("many.RBM"), ManyLevels(16000));
        // Held so that the progress line stays on screen while its size and place are measured.
        HeldReading held;
        s.form->OpenMapFile(s.File("many.RBM"));
        auto* line = s.Find<QLabel>("OpenProgress");
        auto* cancel = s.Find<QPushButton>("BCancelOpen");
        QTRY_VERIFY(line->isVisible());
        // The last four characters, "100%", are left out, since the percentage shown at this
        // moment is not known. For Polish the first 17 - 4 = 13 characters are compared.
        QCOMPARE(line->text().left(longest.size() - 4), longest.left(longest.size() - 4));
        QCOMPARE(cancel->text(), english ? QStringLiteral("Cancel") : QStringLiteral("Anuluj"));
        // The longest text is measured rather than the current one, which may have fewer digits
        // and would fit more easily.
        QVERIFY2(line->fontMetrics().horizontalAdvance(longest) <= line->width(),
                 qPrintable(QStringLiteral("%1: %2 px in %3").arg(longest).arg(line->fontMetrics().horizontalAdvance(longest)).arg(line->width())));
        // The 8 pixels leave room for the button's edges around its caption.
        QVERIFY(cancel->fontMetrics().horizontalAdvance(cancel->text()) + 8 <= cancel->width());
        // right() is the last pixel column inside a rectangle, so a strict comparison means that
        // the two do not share a column. From left to right come the line, the cancel button and
        // the language button.
        QVERIFY(line->geometry().right() < cancel->geometry().left());
        QVERIFY(cancel->geometry().right() < s.Find<QWidget>("BLANG")->geometry().left());
        // The reading is ended here, because nothing in this test would answer the level question
        // at its end.
        s.Click("BCancelOpen");
    }

    void readingCancelledChangesNothing_data()
    {
        QTest::addColumn<QString>("how");  // escape | button | newer
        QTest::newRow("Escape") << "escape";
        QTest::newRow("the cancel button") << "button";
        QTest::newRow("a newer open") << "newer";
    }

    void readingCancelledChangesNothing()
    {
        QFETCH(QString, how);
        EditorSession s;
        s.Open();
        s.Do("click LG_0; type LGX 5");
        WriteFile(s.File("many.RBM"), ManyLevels(16000));
        WriteFile(s.File("small.RBM"), Bytes(Level(3, 6, 0b0100, 0)));
        const int steps = s.form->Document().UndoStack().count();
        const LevelState before = s.form->Document().State();
        HeldReading held;
        // The question is expected never to come. Should it come, it is answered, so the test
        // fails on the count below instead of waiting for ever.
        LevelQuestion question([](QInputDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });

        s.form->OpenMapFile(s.File("many.RBM"));
        // On the map tab, whichever tab the user is on.
        auto* mapTab = s.Find<QWidget>("Panel1");
        // isVisibleTo() tells whether the label would show if the map tab were in front, so the
        // check does not depend on the current tab.
        QTRY_VERIFY(s.Find<QLabel>("OpenProgress")->isVisibleTo(mapTab));
        QVERIFY(s.Find<QPushButton>("BCancelOpen")->isVisibleTo(mapTab));
        if (how == u"escape")
            QTest::keyClick(s.form.get(), Qt::Key_Escape);
        else if (how == u"button")
            s.Click("BCancelOpen");  // shows the map tab first
        else
            s.form->OpenMapFile(s.File("small.RBM"));  // read at once: it opens before the large one
        // Checked without waiting: all three ways must end the reading before their call returns,
        // while the reader is still held.
        QVERIFY(!s.form->IsReadingMap());
        QVERIFY(!s.Find<QLabel>("OpenProgress")->isVisibleTo(mapTab));
        QVERIFY(!s.Find<QPushButton>("BCancelOpen")->isVisibleTo(mapTab));

        // Let go only after the cancel, so that the reader goes on with work nobody wants any more
        // and its late results can be seen to be dropped.
        held.LetGo();
        QTest::qWait(100);  // whatever the cancelled reading still sends must change nothing
        QCOMPARE(question.asked, 0);
        QVERIFY(s.errors.empty());
        // The newer file really opens, so here its mode 6 and its one laser, bit 2 of the mask,
        // are expected instead of the old state.
        if (how == u"newer") {
            QCOMPARE(s.Find<QComboBox>("ComboBox1")->currentIndex(), 6);
            QVERIFY(s.Find<QRadioButton>("LY_0")->isChecked());
        } else {
            QVERIFY(s.form->Document().State() == before);
            QCOMPARE(s.form->Document().UndoStack().count(), steps);
            QCOMPARE(s.Find<QLineEdit>("LGX")->text(), QStringLiteral("5"));
        }
        QCOMPARE(s.MapFile(), QByteArray());
    }

    void droppedFileOpens()
    {
        EditorSession s;
        s.Open();
        WriteFile(s.File("map.RBM.bak"), Bytes(Level(3, 6, 0b0100, 0)));
        // The events keep only a pointer to the mime data, so it has to live until the drop has
        // been handled.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(s.File("map.RBM.bak"))});
        QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.form.get(), &enter);
        // A drag that is not accepted on entering would never lead to a drop in real use, so this
        // is checked by itself.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.form.get(), &drop);
        // Waits, so the test holds whether the level opens within the drop event or shortly after
        // it.
        QTRY_COMPARE(s.Find<QComboBox>("ComboBox1")->currentIndex(), 6);
        QVERIFY(s.Find<QRadioButton>("LY_0")->isChecked());
        s.Click("BSave");
        QCOMPARE(s.MapFile(), Bytes(Level(3, 6, 0b0100, 0)));
    }

    void undoAndRedoWithTheKeyboard()
    {
        EditorSession s;
        s.Open();
        // An edit gets the real keyboard focus only in an active window, and the part about the
        // edit's own Ctrl+Z depends on that.
        QApplication::setActiveWindow(s.form.get());
        s.ChooseSector(9);
        s.PressBoard({45, 85});  // field (1, 2)
        s.Find<QListWidget>("ListBox1")->clearFocus();
        QCOMPARE(s.form->Document().Record().Sectors[1][2], 9);

        QTest::keyClick(s.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.form->Document().Record().Sectors[1][2], 0);
        // Ctrl+Shift+Z and Ctrl+Y must both redo; the second is tried after another undo.
        QTest::keyClick(s.form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.form->Document().Record().Sectors[1][2], 9);
        QTest::keyClick(s.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(s.form.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(s.form->Document().Record().Sectors[1][2], 9);

        // With the keyboard in an edit, Ctrl+Z belongs to the edit's own text.
        s.Do("click LG_0; type LGX 12");
        auto* edit = s.Find<QLineEdit>("LGX");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        // Neither the sector nor the laser may change: a key that reached the document's undo
        // would have taken a step back there.
        QCOMPARE(s.form->Document().Record().Sectors[1][2], 9);
        QVERIFY(s.form->Document().Record().Lasers[rb::Green].Present);

        // Undone in the window, the laser goes off and its panel with it; the board shows it all.
        edit->clearFocus();
        s.ShowTab(0);
        // Steps are undone until none is left, however many the edits above made, so each key
        // press has to reach the document's undo stack for the loop to end.
        while (s.form->Document().UndoStack().canUndo())
            QTest::keyClick(s.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!s.Find<QWidget>("PLG")->isEnabled());
        // LG_1 is the "absent" button of the pair, LG_0 the "present" one.
        QVERIFY(s.Find<QRadioButton>("LG_1")->isChecked());
        QCOMPARE(edit->text(), QString());
        s.Click("BSave");
        // With everything undone the document must equal a default record, leaving no trace of the
        // edits in the saved file.
        QCOMPARE(s.MapFile(), Bytes(rb::TMapRecord{}));
    }

    void previousLevelThatCannotBeKept_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder in the way") << "folder" << "to jest folder, nie plik";
        QTest::newRow("read-only backup") << "read-only" << "Permission denied";
        // A full disk: startUpFolderStates, on a disk of its own (a link to /dev/full at the
        // backup's name is replaced now, never written through).
    }

    void previousLevelThatCannotBeKept()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        if (obstacle == u"read-only" && geteuid() == 0)
            QSKIP("root may write any file, so a read-only backup cannot stop it; the map file tests "
                  "cover this case as an ordinary user");
        // Two records, as a run with two saves leaves them, so losing either would show.
        const QByteArray earlier = Bytes(Level(4, 9, 0b1111, 10)) + Bytes(Level(2, 1, 0, 0));
        // The session gets the previous map file up front and the obstacle is laid before Open(),
        // because start-up is when the old level is moved to the backup.
        EditorSession s(AssetTile(), earlier);
        if (obstacle == u"folder") {
            QVERIFY(QDir().mkdir(s.File("map.RBM.bak")));
        } else {
            WriteFile(s.File("map.RBM.bak"), "older");
            QFile::setPermissions(s.File("map.RBM.bak"), QFileDevice::ReadOwner);
        }
        s.Open();
        QCOMPARE(s.errors.size(), size_t(1));
        QCOMPARE(s.errors[0].text, QString::fromUtf8("Nie udało się zachować poprzedniej mapy jako 'map.RBM.bak': "
                                                     "%1. Pierwszy zapis zastąpi plik 'map.RBM'.").arg(reason));
        QVERIFY(s.form->isVisible());
        QCOMPARE(s.MapFile(), earlier);  // untouched until the user saves

        s.Click("BSave");
        // The earlier levels are replaced, as the error box announced. Appending here would mix
        // two runs in one file.
        QCOMPARE(s.MapFile(), Bytes(rb::TMapRecord{}));  // exactly this run's one level
        QCOMPARE(s.Find<QPushButton>("BSave")->text(),
                 QString::fromUtf8("Mapa zapisana (jako 'map.RBM'). Możesz wyjść z Raybencha***."));
        s.Click("BSave");
        QCOMPARE(s.MapFile(), Bytes(rb::TMapRecord{}) + Bytes(rb::TMapRecord{}));  // later saves append
        QCOMPARE(s.errors.size(), size_t(1));
    }

    // What start-up finds in the folder, what it leaves there and says, and what the first save
    // then does. The previous run's level is "earlier"; "older" is an older backup.
    void startUpFolderStates_data()
    {
        QTest::addColumn<QString>("map");     // as Lay takes it: "earlier", "<pipe>", "<dir>", "<link:T>"
        QTest::addColumn<QString>("backup");  // the same, "older", or "" for none
        QTest::addColumn<bool>("fullDisk");   // the folder is a small disk, full at start-up
        QTest::addColumn<QString>("message");  // what the error box says at start-up; "" nothing
        QTest::addColumn<QString>("mapAfter");  // as Describe gives it
        QTest::addColumn<QString>("backupAfter");
        QTest::addColumn<QString>("saveError");    // "" when the save works
        QTest::addColumn<QString>("mapAfterSave");  // "<level>": one record of this run

        // In these rows the link itself must give way to a regular file with the earlier level.
        // Writing through it would lose the level in the device or, in the row for map.RBM, write
        // the map over itself.
        QTest::newRow("backup a link to /dev/null") << "earlier" << "<link:/dev/null>" << false << "" << ""
                                                     << "earlier" << "" << "<level>";
        QTest::newRow("backup a link to /dev/zero") << "earlier" << "<link:/dev/zero>" << false << "" << ""
                                                     << "earlier" << "" << "<level>";
        QTest::newRow("backup a link to /dev/full") << "earlier" << "<link:/dev/full>" << false << "" << ""
                                                     << "earlier" << "" << "<level>";
        QTest::newRow("backup a link to the map file") << "earlier" << "<link:map.RBM>" << false << "" << ""
                                                        << "earlier" << "" << "<level>";
        const QString unusable = QString::fromUtf8("Mapy nie mogą być zapisywane do pliku 'map.RBM'");
        const QString notSaved = QString::fromUtf8("Nie udało się zapisać mapy do pliku 'map.RBM': ");
        // When the map name is unusable, start-up says so and leaves both names as they were. The
        // save then fails with its own message and again changes nothing, so the older backup
        // survives.
        QTest::newRow("map a link to /dev/zero")
            << "<link:/dev/zero>" << "older" << false << unusable + QString::fromUtf8(" (łącze do '/dev/zero'): to nie jest zwykły plik.")
            << "<link:/dev/zero>" << "older" << notSaved + QString::fromUtf8("to nie jest zwykły plik.") << "<link:/dev/zero>";
        QTest::newRow("map a pipe") << "<pipe>" << "" << false << unusable + QString::fromUtf8(": to nie jest zwykły plik.")
                                    << "<pipe>" << "" << notSaved + QString::fromUtf8("to nie jest zwykły plik.") << "<pipe>";
        QTest::newRow("map a folder") << "<dir>" << "older" << false << unusable + ": to jest folder, nie plik."
                                      << "<dir>" << "older" << notSaved + "to jest folder, nie plik." << "<dir>";
        // The map stays a link and its target is emptied, so the level has to be copied to the
        // backup. The first save then writes to the target through the link.
        QTest::newRow("map a link to a file elsewhere")
            << "<link:elsewhere.RBM>earlier" << "older" << false << "" << "<link:elsewhere.RBM>" << "earlier" << ""
            << "<link:elsewhere.RBM><level>";
        // The older backup's space is freed as the level takes its name, so the save fits again.
        QTest::newRow("full disk with an older backup") << "earlier" << "older" << true << "" << "" << "earlier"
                                                        << "" << "<level>";
        // Renaming needs no free space, so the backup succeeds without a message. No older backup
        // is there to give up its space, so the save is what fails.
        QTest::newRow("full disk") << "earlier" << "" << true << "" << "" << "earlier"
                                   << notSaved + "brak miejsca na dysku." << "";
        // Behind a link the content must be copied, which needs space. When that fails, the level
        // and the older backup both have to remain, also after the failed save.
        QTest::newRow("full disk, map a link: the copy fails")
            << "<link:elsewhere.RBM>earlier" << "older" << true
            << QString::fromUtf8("Nie udało się zachować poprzedniej mapy jako 'map.RBM.bak': brak miejsca "
                                 "na dysku. Pierwszy zapis zastąpi plik 'map.RBM'.")
            << "<link:elsewhere.RBM>earlier" << "older" << notSaved + "brak miejsca na dysku."
            << "<link:elsewhere.RBM>earlier";
    }

    void startUpFolderStates()
    {
        QFETCH(QString, map);
        QFETCH(QString, backup);
        QFETCH(bool, fullDisk);
        QFETCH(QString, message);
        QFETCH(QString, mapAfter);
        QFETCH(QString, backupAfter);
        QFETCH(QString, saveError);
        QFETCH(QString, mapAfterSave);
        const QByteArray earlier = Bytes(Level(4, 9, 0b1111, 10)) + Bytes(Level(2, 1, 0, 0));
        // Turns the short names of the rows into file bytes and leaves the rest alone:
        // "<link:elsewhere.RBM>earlier" keeps its link part and gets the two earlier records
        // behind it. Records hold no such words, so a replacement is not replaced again.
        const auto bytes = [&](QString text) {
            return text.replace(u"<level>"_s, QString::fromLatin1(Bytes(rb::TMapRecord{})))
                .replace(u"earlier"_s, QString::fromLatin1(earlier))
                .replace(u"older"_s, u"older\r\n"_s);
        };

        EditorSession s(std::nullopt);
        // Declared after the session, so the disk goes first and the session's folder is its own
        // again when the session ends.
        std::optional<SmallDisk> disk;
        if (fullDisk) {
            disk.emplace(s.Folder().toStdString(), 256 * 1024);
            if (!disk->ok())
                QSKIP(disk->why().c_str());
        }
        // The tile and the map files are written once the disk is there, so that they lie on it.
        WriteFile(s.File("Tile.bmp"), AssetTile());
        Lay(s.File("map.RBM"), bytes(map));
        if (!backup.isEmpty())
            Lay(s.File("map.RBM.bak"), bytes(backup));
        // Filled last: before this the map files still need room, afterwards start-up finds none
        // left.
        if (disk)
            QVERIFY(disk->Fill());

        s.Open();
        QCOMPARE(s.errors.size(), size_t(message.isEmpty() ? 0 : 1));
        if (!message.isEmpty())
            QCOMPARE(s.errors[0].text, message);
        QVERIFY(s.form->isVisible());
        QCOMPARE(Describe(s.File("map.RBM")), bytes(mapAfter));
        QCOMPARE(Describe(s.File("map.RBM.bak")), backupAfter.isEmpty() ? u"<none>"_s : bytes(backupAfter));
        // QDir::System is needed for pipes and links that lead nowhere, which a plain listing
        // leaves out.
        const QStringList left = QDir(s.Folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        // A name with ".new-" would be a half-finished file left behind, whether start-up
        // succeeded or failed.
        QVERIFY2(left.filter(u".new-"_s).isEmpty(), qPrintable(left.join(u' ')));

        // Start-up may already have shown an error, so the save is judged by what it adds to the
        // count.
        const size_t before = s.errors.size();
        s.Click("BSave");
        QCOMPARE(s.errors.size(), before + (saveError.isEmpty() ? 0 : 1));
        if (!saveError.isEmpty())
            QCOMPARE(s.errors.back().text, saveError);
        // The caption tells of a saved map only when the save worked; after a failure it still
        // asks for one.
        QCOMPARE(s.Find<QPushButton>("BSave")->text(),
                 saveError.isEmpty() ? QString::fromUtf8("Mapa zapisana (jako 'map.RBM'). Możesz wyjść z Raybencha***.")
                                     : QString::fromUtf8("Zapisz mapę!"));
        // An empty mapAfterSave stands for "as before the save": in the full disk row the map file
        // stays empty.
        QCOMPARE(Describe(s.File("map.RBM")), bytes(mapAfterSave.isEmpty() ? mapAfter : mapAfterSave));
    }

    void refusedNumberPutsTheKeyboardInItsEdit_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("tab");
        QTest::newRow("laser edit") << "click LG_0; type LGX 1; type LGY 2; type LGS 3; type LGXE 4; type LGYE x"
                                    << "BSave" << "LGYE" << 1;
        QTest::newRow("empty laser edit") << "click LB_0" << "BSave" << "LBX" << 1;
        // Both counts are bad here; the one reported and focused must be RBU.
        QTest::newRow("reflection count") << "mode 2; type RBU 2a; type GBU g" << "BSave" << "RBU" << 2;
        QTest::newRow("mirror limit") << "mode 6; type LimiLeft 1; type LimiRight \\" << "BSave" << "LimiRight" << 2;
        QTest::newRow("object row") << "type RedX 1; type RedY y; type RedType 1" << "BAcc" << "RedY" << 2;
    }

    void refusedNumberPutsTheKeyboardInItsEdit()
    {
        QFETCH(QString, script);
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(int, tab);
        EditorSession s;
        s.Open();
        QApplication::setActiveWindow(s.form.get());
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus check below needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(s.form.get()));
        s.Click("BSave");  // a first save, so its caption is on the button
        s.Do(script);
        // Read before the click, as the message must quote the text as it stood; in the row with
        // the empty edit it quotes nothing.
        const QString text = s.Find<QLineEdit>(edit)->text();
        s.ShowTab(0);  // the user is elsewhere when pressing Return on the button
        // The button's own click() is used, so the test itself neither changes the tab nor moves
        // the focus; both must be done by the window.
        QMetaObject::invokeMethod(s.Find<QPushButton>(button), "click");

        QCOMPARE(s.errors.size(), size_t(1));
        QCOMPARE(s.errors[0].text, QStringLiteral("'%1' is not a valid integer value.").arg(text));
        QCOMPARE(s.Find<QTabWidget>("TabControl1")->currentIndex(), tab);
        QCOMPARE(QApplication::focusWidget(), s.Find<QLineEdit>(edit));
        // The whole refused text is selected, so that typing replaces it.
        QCOMPARE(s.Find<QLineEdit>(edit)->selectedText(), text);
        // The first save changed the caption, so seeing the request to save again proves that the
        // refused save took it back. BAcc saves nothing, so its row is left out.
        if (button == u"BSave")
            QCOMPARE(s.Find<QPushButton>("BSave")->text(), QString::fromUtf8("Zapisz mapę!"));
        QCOMPARE(s.MapFile(), Bytes(rb::TMapRecord{}));  // only the first save
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included after it;
// without that the test would not link.
QTEST_MAIN(DocumentWindowTest)
#include "document_window_test.moc"
