// The Levels tab through its real widgets: keys on the list, its buttons, the questions before an
// unsaved level is left, and the map file's bytes after each change, its undo and its redo.
#include <QDrag>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUndoStack>

#include "dialogs.h"
#include "editor_session.h"
#include "file_size_limit.h"
#include "held_reading.h"
#include "levelpack.h"
#include "mapfile.h"
#include "generator.h"
#include "checks.h"
#include "grader.h"
#include "mapreader.h"
#include "mapreading.h"
#include "packfile.h"
#include "packitemdelegate.h"
#include "packlistmodel.h"
#include "packlistview.h"
#include "packprint.h"

namespace {

// Levels named by letters, each with bytes of its own.
rb::TMapRecord RecordNamed(QChar letter)
{
    rb::TMapRecord record;
    const int n = letter.unicode() - u'A';
    record.Size = 2 + n % 3;
    record.Sectors[0][0] = n + 1;
    record.Mode = n % 2 == 0 ? 0 : 1;
    return record;
}

QByteArray LevelNamed(QChar letter)
{
    return QByteArray::fromStdString(rb::FormatMapRecord(RecordNamed(letter)));
}

QByteArray Pack(const QString& letters)
{
    QByteArray bytes;
    for (QChar letter : letters)
        bytes += letter == u'0' ? QByteArray::fromStdString(rb::FormatMapRecord(rb::TMapRecord{})) : LevelNamed(letter);
    return bytes;
}

// A pack past the size read at once: count 8x8 levels, level k (from 1) with sector k at the field
// (0, 0), so the one shown says which it is. brokenLevel (from 1), if any, ends in a line that is
// not a number.
rb::TMapRecord BigPackLevel(int k)
{
    rb::TMapRecord r;
    r.Size = 4;
    r.Sectors[0][0] = k;
    r.Mode = k % 2;
    return r;
}

QByteArray BigPack(int count = 6000, int brokenLevel = 0)
{
    std::string bytes;
    for (int k = 1; k <= count; ++k) {
        bytes += rb::FormatMapRecord(BigPackLevel(k));
        if (k == brokenLevel)
            bytes.replace(bytes.size() - 5, 1, "x");  // the mode's line
    }
    if (bytes.size() <= size_t{MapReading::kReadAtOnceBytes})
        qFatal("too few levels to be read in the background");
    return QByteArray::fromStdString(bytes);
}

// A session with the pack "pack.RBM" of levels A to E open, level 1 loaded.
struct PackSession : EditorSession {
    // mapBefore: what map.RBM held before start-up (it is then in map.RBM.bak).
    explicit PackSession(std::optional<QByteArray> mapBefore = std::nullopt) : EditorSession(AssetTile(), mapBefore)
    {
        WriteFile(File("pack.RBM"), Pack(QStringLiteral("ABCDE")));
        dialogs::SetQuestionAnswer([this](const QString& text, QMessageBox::StandardButtons) {
            questions.push_back(text);
            return answer;
        });
        Open();
        OpenPack(File("pack.RBM"));
    }
    ~PackSession() { dialogs::SetOpenFileAnswer({}); dialogs::SetQuestionAnswer({}); }

    void OpenPack(const QString& path)
    {
        dialogs::SetOpenFileAnswer([path](const QString&, const QStringList&) { return path; });
        Click("BPackOpen");
    }
    PackListView* List() { return Find<PackListView>("PackList"); }
    // Selects rows as a user would: a click on the first, Ctrl+clicks on the others.
    void Select(const QList<int>& rows)
    {
        PackListView* list = List();
        ShowTabOf(list);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QModelIndex index = list->model()->index(rows[i], 0);
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              list->visualRect(index).center());
        }
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(List(), Qt::Key(key), modifiers); }
    QByteArray PackFile() const { return ReadFile(File("pack.RBM")); }
    QByteArray PackLevels() const { return pack::Join(form->Pack().Levels()); }
    // The pack's reading, as the Levels tab shows it.
    bool ProgressShown() { return Find<QLabel>("PackProgress")->isVisible(); }
    QString ProgressText() { return Find<QLabel>("PackProgress")->text(); }
    rb::TMapRecord Shown() { return form->Document().Record(); }

    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
};

// Levels whose grades are known: made by the generator for a grade, and one that cannot be solved.
QByteArray GeneratedLevel(rb::Grade grade, int mode, int lasers, int objects)
{
    rb::GeneratorSettings settings;
    settings.size = 2;
    settings.mode = mode;
    settings.lasers = lasers;
    settings.objects = objects;
    settings.grade = grade;
    settings.seed = 1;
    const rb::GenerateResult made = rb::GenerateLevel(settings);
    if (made.status != rb::GenerateStatus::Made)
        qFatal("the generator made no level");
    return QByteArray::fromStdString(rb::FormatMapRecord(made.record));
}

QByteArray UnsolvableLevel()
{
    // The beam meets a block at once.
    rb::TMapRecord r;
    r.Mode = 3;
    r.ObjectCount = 1;
    r.Objects[0] = {0, 0, 3};
    r.Lasers[rb::Green] = {true, -1, 0, 4, 0, 1};
    return QByteArray::fromStdString(rb::FormatMapRecord(r));
}

}  // namespace

class PackWindowTest : public QObject {
    Q_OBJECT
private slots:
    void operationThroughTheTabAndItsUndo_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("after");

        QTest::newRow("Delete key") << "delete" << QList<int>{1} << "ACDE";
        QTest::newRow("Delete key, two rows") << "delete" << QList<int>{1, 3} << "ACE";
        QTest::newRow("Delete button") << "click BLevelDelete" << QList<int>{4} << "ABCD";
        QTest::newRow("Ctrl+Down") << "down" << QList<int>{0} << "BACDE";
        QTest::newRow("Ctrl+Up, two rows") << "up" << QList<int>{2, 4} << "ACBED";
        QTest::newRow("Ctrl+D") << "duplicate" << QList<int>{2} << "ABCCDE";
        QTest::newRow("Duplicate button, two rows") << "click BLevelDuplicate" << QList<int>{0, 1} << "ABABCDE";
        QTest::newRow("New button") << "click BLevelNew" << QList<int>{2} << "ABC0DE";
        QTest::newRow("drag to the end") << "drag 5" << QList<int>{0, 1} << "CDEAB";
        QTest::newRow("drag to the top") << "drag 0" << QList<int>{3} << "DABCE";
        QTest::newRow("Append from file") << "append" << QList<int>{} << "ABCDEXY";
        QTest::newRow("Ctrl+S after an edit") << "save" << QList<int>{} << "XBCDE";
    }
    void operationThroughTheTabAndItsUndo()
    {
        QFETCH(QString, action);
        QFETCH(QList<int>, selected);
        QFETCH(QString, after);
        PackSession s;
        const QByteArray before = s.PackFile();
        QCOMPARE(before, Pack(QStringLiteral("ABCDE")));
        if (action == u"save")
            s.form->Document().Open(RecordNamed(u'X'));  // the level on the other tabs changed
        s.Select(selected);

        if (action == u"delete") {
            s.Key(Qt::Key_Delete);
        } else if (action == u"down" || action == u"up") {
            s.Key(action == u"up" ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
        } else if (action == u"duplicate") {
            s.Key(Qt::Key_D, Qt::ControlModifier);
        } else if (action.startsWith(u"click ")) {
            s.Click(action.section(u' ', 1));
        } else if (action.startsWith(u"drag ")) {
            QAbstractItemModel* model = s.List()->model();
            QModelIndexList indexes;
            for (int row : selected)
                indexes << model->index(row, 0);
            std::unique_ptr<QMimeData> data(model->mimeData(indexes));
            model->dropMimeData(data.get(), Qt::MoveAction, action.section(u' ', 1).toInt(), 0, {});
            QTest::qWait(0);
        } else if (action == u"append") {
            WriteFile(s.File("more.RBM"), Pack(QStringLiteral("XY")));
            dialogs::SetOpenFileAnswer([&](const QString&, const QStringList&) { return s.File("more.RBM"); });
            s.Click("BPackAppend");
        } else if (action == u"save") {
            QTest::keyClick(s.List(), Qt::Key_S, Qt::ControlModifier);
        }
        QCOMPARE(s.PackFile(), Pack(after));
        QCOMPARE(s.List()->model()->rowCount(), after.size());
        QVERIFY(s.errors.empty());

        s.List()->setFocus();
        QTest::keyClick(s.List(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.PackFile(), before);
        QCOMPARE(s.List()->model()->rowCount(), 5);
        QTest::keyClick(s.List(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.PackFile(), Pack(after));
    }

    // Return and a double click load the row into the editor as one step; the row is marked.
    void returnLoadsTheLevel_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Return") << false;
        QTest::newRow("double click") << true;
    }
    void returnLoadsTheLevel()
    {
        QFETCH(bool, doubleClick);
        PackSession s;
        QCOMPARE(s.Shown(), RecordNamed(u'A'));  // opening the pack showed its first level
        s.Select({2});
        if (doubleClick) {
            const QRect row = s.List()->visualRect(s.List()->model()->index(2, 0));
            QTest::mouseDClick(s.List()->viewport(), Qt::LeftButton, {}, row.center());
        } else {
            s.Key(Qt::Key_Return);
        }
        QCOMPARE(s.Shown(), RecordNamed(u'C'));
        QCOMPARE(s.form->Pack().EditedRow(), 2);
        QVERIFY(s.List()->model()->index(2, 0).data(PackListModel::EditedRole).toBool());
        QCOMPARE(s.Find<QPushButton>("BLevelSave")->text(), QStringLiteral("Zapisz poziom 3"));
        QCOMPARE(s.Find<QRadioButton>("RadioGroup1_2")->isChecked(), true);  // C is 8x8, on the map tab

        QTest::keyClick(s.List(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.Shown(), RecordNamed(u'A'));
        QCOMPARE(s.form->Pack().EditedRow(), 0);
        QVERIFY(s.questions.isEmpty());
    }

    // Leaving a changed level asks first, whichever way it is left.
    void unsavedLevelIsAskedAbout_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::addColumn<bool>("left");

        const QByteArray saved = Pack(QStringLiteral("XBCDE"));
        const QByteArray unsaved = Pack(QStringLiteral("ABCDE"));
        for (const char* leaving : {"load another row", "open another pack", "close the window"}) {
            QTest::addRow("%s, save", leaving) << leaving << int(QMessageBox::Save) << saved << true;
            QTest::addRow("%s, discard", leaving) << leaving << int(QMessageBox::Discard) << unsaved << true;
            QTest::addRow("%s, cancel", leaving) << leaving << int(QMessageBox::Cancel) << unsaved << false;
        }
    }
    void unsavedLevelIsAskedAbout()
    {
        QFETCH(QString, leaving);
        QFETCH(int, answer);
        QFETCH(QByteArray, fileAfter);
        QFETCH(bool, left);
        PackSession s;
        WriteFile(s.File("other.RBM"), Pack(QStringLiteral("Y")));
        s.form->Document().Open(RecordNamed(u'X'));
        s.answer = QMessageBox::StandardButton(answer);

        bool closed = false;
        if (leaving == u"load another row") {
            s.Select({3});
            s.Key(Qt::Key_Return);
        } else if (leaving == u"open another pack") {
            s.OpenPack(s.File("other.RBM"));
        } else {
            closed = s.form->close();
        }
        QCOMPARE(s.questions, QStringList{QStringLiteral("Zapisać zmiany w poziomie 1?")});
        QCOMPARE(s.PackFile(), fileAfter);
        if (leaving == u"close the window")
            QCOMPARE(closed, left);
        else if (leaving == u"load another row")
            QCOMPARE(s.Shown(), left ? RecordNamed(u'D') : RecordNamed(u'X'));
        else
            QCOMPARE(QFileInfo(s.form->Pack().Path()).fileName(), left ? QStringLiteral("other.RBM") : QStringLiteral("pack.RBM"));
    }

    // An unchanged level is left without a question.
    void unchangedLevelIsLeftSilently()
    {
        PackSession s;
        s.Select({1});
        s.Key(Qt::Key_Return);
        s.OpenPack(s.File("pack.RBM"));
        QVERIFY(s.form->close());
        QVERIFY(s.questions.isEmpty());
    }

    void failedWriteKeepsFileAndList()
    {
        PackSession s;
        s.Select({0});
        {
            const FileSizeLimit limit(10);
            s.Key(Qt::Key_Delete);
        }
        QCOMPARE(s.PackFile(), Pack(QStringLiteral("ABCDE")));
        QCOMPARE(s.List()->model()->rowCount(), 5);
        QCOMPARE(s.errors.size(), size_t(1));
        QVERIFY2(s.errors.front().text.contains(QString::fromUtf8("plik byłby za duży")), qPrintable(s.errors.front().text));
    }

    // Another program wrote the file: nothing is written over it; reading it again shows theirs.
    void fileChangedBehindTheEditor_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("read it again") << int(QMessageBox::Yes) << 2;
        QTest::newRow("leave it") << int(QMessageBox::No) << 5;
    }
    void fileChangedBehindTheEditor()
    {
        QFETCH(int, answer);
        QFETCH(int, rowsAfter);
        PackSession s;
        const QByteArray theirs = Pack(QStringLiteral("XY"));
        WriteFile(s.File("pack.RBM"), theirs);
        s.answer = QMessageBox::StandardButton(answer);
        s.Select({0});
        s.Key(Qt::Key_Delete);
        QCOMPARE(s.questions.size(), 1);
        QVERIFY(s.questions.front().contains(QStringLiteral("zmieniony przez inny program")));
        QCOMPARE(s.PackFile(), theirs);
        QCOMPARE(s.List()->model()->rowCount(), rowsAfter);
    }

    // "Drukuj pakiet..." prints the selected levels in the pack's order, or all of them when none is
    // selected; one level a page, so the booklet's pages count the levels (with the title page).
    void printPackPrintsTheSelectedLevels_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("take");  // the user's choice of levels: -1 as offered, 0 the selected, 1 all
        QTest::newRow("none selected: the whole pack") << QList<int>{} << 5 << -1;
        QTest::newRow("two selected") << QList<int>{3, 1} << 2 << -1;
        // After a level is opened one row is always selected: all is offered first.
        QTest::newRow("one selected: the whole pack") << QList<int>{2} << 5 << -1;
        QTest::newRow("one selected, the selected taken") << QList<int>{2} << 1 << 0;
        QTest::newRow("two selected, all taken") << QList<int>{3, 1} << 5 << 1;
    }

    void printPackPrintsTheSelectedLevels()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, levels);
        QFETCH(int, take);
        PackSession s;
        const QString pdf = s.File("pack.pdf");
        dialogs::BookletChoice offered;
        dialogs::SetBookletChoiceAnswer([&](const dialogs::BookletChoice& initial) {
            offered = initial;
            dialogs::BookletChoice choice = initial;
            if (take >= 0)
                choice.all = take == 1;
            choice.perPage = 1;
            choice.solutions = false;
            choice.toPdf = true;
            return std::optional(choice);
        });
        dialogs::SetSaveFileAnswer([&](const QString&, const QStringList&) { return pdf; });
        if (selected.isEmpty())
            s.List()->clearSelection();
        else
            s.Select(selected);
        QSignalSpy done(s.form->findChild<PackPrint*>(QStringLiteral("PackPrint")), &PackPrint::finished);
        s.Click("BPackPrint");
        QTRY_COMPARE(done.size(), 1);
        dialogs::SetBookletChoiceAnswer({});
        dialogs::SetSaveFileAnswer({});
        QVERIFY2(s.errors.empty(), s.errors.empty() ? "" : qPrintable(s.errors.front().text));
        QCOMPARE(done.front().front().toBool(), true);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const int pages = int(QString::fromLatin1(file.readAll())
                                  .count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
        QCOMPARE(pages, levels + 1);
        QCOMPARE(offered.levels, 5);
        QCOMPARE(offered.selected, int(selected.size()));
    }

    void brokenPackChangesNothing()
    {
        PackSession s;
        WriteFile(s.File("broken.RBM"), "not a map\r\n");
        s.OpenPack(s.File("broken.RBM"));
        QCOMPARE(s.errors.size(), size_t(1));
        QVERIFY2(s.errors.front().text.startsWith(QString::fromUtf8("Nie można otworzyć pakietu 'broken.RBM': wiersz 1")),
                 qPrintable(s.errors.front().text));
        QCOMPARE(QFileInfo(s.form->Pack().Path()).fileName(), QStringLiteral("pack.RBM"));
        QCOMPARE(s.List()->model()->rowCount(), 5);
        QCOMPARE(s.Shown(), RecordNamed(u'A'));
    }

    // The plain save appends to the pack as before; the list shows the new last level.
    void plainSaveAppendsToThePack()
    {
        EditorSession s;
        s.Open();
        s.Do("click RadioGroup1_1; click BSave; click RadioGroup1_2; click BSave");
        rb::TMapRecord six, eight;
        six.Size = 3;
        eight.Size = 4;
        QCOMPARE(s.MapFile(), QByteArray::fromStdString(rb::FormatMapRecord(six) + rb::FormatMapRecord(eight)));
        QCOMPARE(s.Find<PackListView>("PackList")->model()->rowCount(), 2);
        QCOMPARE(s.form->Pack().EditedRow(), 1);
    }

    // The previous run's levels come back in front of this run's, as one step; the backup stays.
    void restorePreviousMap()
    {
        const QByteArray previous = Pack(QStringLiteral("AB"));
        EditorSession s(AssetTile(), previous);
        s.Open();
        QCOMPARE(s.MapFile(), QByteArray());
        s.Do("click BSave");
        const QByteArray saved = s.MapFile();
        QVERIFY(s.Find<QPushButton>("BPackRestore")->isEnabled());
        s.Click("BPackRestore");
        QCOMPARE(s.MapFile(), previous + saved);
        QCOMPARE(ReadFile(s.File("map.RBM.bak")), previous);
        s.form->Document().UndoStack().undo();
        QCOMPARE(s.MapFile(), saved);
    }

    // A map.RBM that is the designer's link to their levels stays that link: every change of the
    // pack goes to the file it leads to, as start-up's emptying and the plain save do.
    void linkedMapFileStaysALink_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("after");  // the levels behind the link, "s": the level saved first
        QTest::newRow("Przywróć poprzednią mapę") << "restore" << "ABs";
        QTest::newRow("Delete") << "delete" << "Bs";
        QTest::newRow("Ctrl+Down") << "down" << "BAs";
        QTest::newRow("Ctrl+S") << "save" << "ABX";
        QTest::newRow("Ctrl+Z") << "undo" << "s";
    }
    void linkedMapFileStaysALink()
    {
        QFETCH(QString, action);
        QFETCH(QString, after);
        EditorSession s;
        QVERIFY(QDir(s.Folder()).mkdir(QStringLiteral("real")));
        const QString real = s.File("real/levels.RBM");
        WriteFile(real, Pack(QStringLiteral("AB")));
        QVERIFY(QFile::link(QStringLiteral("real/levels.RBM"), s.File("map.RBM")));
        s.Open();
        QVERIFY(s.errors.empty());
        QCOMPARE(ReadFile(real), QByteArray());
        s.Do("click BSave");
        const QByteArray saved = ReadFile(real);
        QVERIFY(!saved.isEmpty());

        s.Click("BPackRestore");
        QTRY_COMPARE(s.form->Pack().Count(), 3);
        auto* list = s.Find<PackListView>("PackList");
        const auto select = [&](int row) {
            list->setFocus();
            list->setCurrentIndex(list->model()->index(row, 0));
        };
        if (action == u"delete") {
            select(0);
            QTest::keyClick(list, Qt::Key_Delete);
        } else if (action == u"down") {
            select(0);
            QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        } else if (action == u"save") {
            s.form->Document().Open(RecordNamed(u'X'));
            QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
        } else if (action == u"undo") {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        }

        QVERIFY2(s.errors.empty(), s.errors.empty() ? "" : qPrintable(s.errors.front().text));
        QByteArray expected;
        for (QChar level : after)
            expected += level == u's' ? saved : LevelNamed(level);
        QVERIFY(QFileInfo(s.File("map.RBM")).isSymLink());
        QCOMPARE(ReadFile(real), expected);
        QCOMPARE(pack::Join(s.form->Pack().Levels()), expected);
    }

    // A map.RBM that leads to map.RBM.bak, or loops, is named at start-up and nothing is written
    // through it: the backup keeps every level.
    void mapFileLeadingToItsBackupIsNamedAndKept_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("reason");
        QTest::newRow("to the backup") << "map.RBM.bak" << QString::fromUtf8("łącze do własnej kopii zapasowej");
        QTest::newRow("in a loop") << "loop.RBM" << QString::fromUtf8("za dużo dowiązań");
    }
    void mapFileLeadingToItsBackupIsNamedAndKept()
    {
        QFETCH(QString, link);
        QFETCH(QString, reason);
        EditorSession s;
        const QByteArray backup = Pack(QStringLiteral("ABCDEFGHIJ"));
        WriteFile(s.File("map.RBM.bak"), backup);
        QVERIFY(QFile::link(link, s.File("map.RBM")));
        if (link == u"loop.RBM")
            QVERIFY(QFile::link(QStringLiteral("map.RBM"), s.File("loop.RBM")));
        s.Open();
        QCOMPARE(s.errors.size(), size_t(1));
        QVERIFY2(s.errors.front().text.contains(QStringLiteral("'map.RBM'")) && s.errors.front().text.contains(reason),
                 qPrintable(s.errors.front().text));

        s.Do("click BSave");
        QCOMPARE(s.errors.size(), size_t(2));
        QVERIFY2(s.errors.back().text.contains(reason), qPrintable(s.errors.back().text));
        QCOMPARE(s.Find<QPushButton>("BSave")->text(), QString::fromUtf8("Zapisz mapę!"));
        if (s.form->Pack().Count() > 0) {  // read through the link: no change of it is written
            auto* list = s.Find<PackListView>("PackList");
            list->setFocus();
            list->setCurrentIndex(list->model()->index(0, 0));
            QTest::keyClick(list, Qt::Key_Delete);
            QCOMPARE(s.errors.size(), size_t(3));
        }
        QVERIFY(QFileInfo(s.File("map.RBM")).isSymLink());
        QCOMPARE(ReadFile(s.File("map.RBM.bak")), backup);

        // Nor at the next start.
        s.form.reset();
        s.Open();
        QCOMPARE(ReadFile(s.File("map.RBM.bak")), backup);
    }

    // An undo whose write fails leaves the history where it was: once the file can be written, the
    // same Ctrl+Z takes back the latest change.
    void failedUndoKeepsTheHistory_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("full disk") << "full disk";
        QTest::newRow("changed by another program, not read again") << "changed";
    }
    void failedUndoKeepsTheHistory()
    {
        QFETCH(QString, failure);
        PackSession s;
        s.answer = QMessageBox::No;
        s.Select({2});
        s.Key(Qt::Key_Delete);  // ABDE
        s.Select({0});
        s.Key(Qt::Key_Delete);  // BDE
        QCOMPARE(s.PackFile(), Pack(QStringLiteral("BDE")));
        if (failure == u"full disk") {
            const FileSizeLimit limit(10);
            s.Key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(s.errors.size(), size_t(1));
        } else {
            WriteFile(s.File("pack.RBM"), Pack(QStringLiteral("XY")));
            s.Key(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(s.questions.size(), 1);
            WriteFile(s.File("pack.RBM"), Pack(QStringLiteral("BDE")));
        }
        QCOMPARE(s.PackFile(), Pack(QStringLiteral("BDE")));
        QCOMPARE(s.List()->model()->rowCount(), 3);

        s.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.PackFile(), Pack(QStringLiteral("ABDE")));
        s.Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.PackFile(), Pack(QStringLiteral("ABCDE")));
    }

    // A restore that would take map.RBM past what the editor and the tools read is refused with
    // a message before anything is written.
    void restorePastTheReadersLimitIsRefused()
    {
        const QByteArray level = QByteArray::fromStdString(rb::FormatMapRecord(BigPackLevel(1)));
        const QByteArray previous = level.repeated(static_cast<qsizetype>(rb::kMaxMapFileBytes / 2 / level.size()) + 1);
        EditorSession s(AssetTile(), previous);
        s.Open();
        s.Click("BPackRestore");
        QTRY_VERIFY_WITH_TIMEOUT(!s.form->IsReadingPack() && s.form->Pack().Count() > 0, 60000);
        QCOMPARE(s.MapFile().size(), previous.size());
        QVERIFY(s.errors.empty());

        s.Click("BPackRestore");
        QTRY_VERIFY_WITH_TIMEOUT(!s.errors.empty(), 60000);
        QVERIFY2(s.errors.front().text.contains(QStringLiteral("64 MiB")), qPrintable(s.errors.front().text));
        QCOMPARE(s.MapFile().size(), previous.size());
        QCOMPARE(s.form->Pack().Count(), previous.size() / level.size());
    }

    // Opening the backup as the pack offers the restore instead of working in it.
    void openingTheBackupOffersRestore()
    {
        const QByteArray previous = Pack(QStringLiteral("AB"));
        EditorSession s(AssetTile(), previous);
        QStringList questions;
        dialogs::SetQuestionAnswer([&](const QString& text, QMessageBox::StandardButtons) {
            questions << text;
            return QMessageBox::Yes;
        });
        s.Open();
        dialogs::SetOpenFileAnswer([&](const QString&, const QStringList&) { return s.File("map.RBM.bak"); });
        s.Click("BPackOpen");
        dialogs::SetOpenFileAnswer({});
        dialogs::SetQuestionAnswer({});
        QCOMPARE(questions.size(), 1);
        QCOMPARE(QFileInfo(s.form->Pack().Path()).fileName(), QStringLiteral("map.RBM"));
        QCOMPARE(s.MapFile(), previous);
    }

    // "Sortuj według trudności": by grade, then score, the levels with no grade last; one undo step.
    void sortPutsTheLevelsByDifficultyInOneStep()
    {
        const QByteArray easy = GeneratedLevel(rb::Grade::Easy, 2, 2, 0);
        const QByteArray medium = GeneratedLevel(rb::Grade::Medium, 5, 2, 6);
        const QByteArray hard = GeneratedLevel(rb::Grade::Hard, 9, 2, 6);
        const QByteArray unsolvable = UnsolvableLevel();
        PackSession s;
        WriteFile(s.File("graded.RBM"), hard + unsolvable + easy + medium);
        s.OpenPack(s.File("graded.RBM"));
        QCOMPARE(s.form->Pack().Count(), 4);
        QUndoStack& undo = s.form->Document().UndoStack();
        const int steps = undo.count();
        s.Click("BPackSort");
        QTRY_COMPARE_WITH_TIMEOUT(s.PackLevels(), easy + medium + hard + unsolvable, 20000);
        QCOMPARE(ReadFile(s.File("graded.RBM")), easy + medium + hard + unsolvable);
        QVERIFY(s.Find<QPushButton>("BPackSort")->isEnabled());
        QCOMPARE(undo.count(), steps + 1);
        undo.undo();
        QCOMPARE(s.PackLevels(), hard + unsolvable + easy + medium);
        QCOMPARE(ReadFile(s.File("graded.RBM")), hard + unsolvable + easy + medium);
        // Sorted already: no step.
        undo.redo();
        s.Click("BPackSort");
        QTRY_VERIFY(s.Find<QPushButton>("BPackSort")->isEnabled());
        QCOMPARE(undo.count(), steps + 1);
    }

    // "Generuj pakiet...": the levels made are appended, easiest first, as one undo step, each with
    // the sector rule it was made under, kept beside the pack.
    void generatedPackIsAppendedInOneStep()
    {
        const rb::TMapRecord first = rb::ParseMapFile(GeneratedLevel(rb::Grade::Easy, 2, 2, 0).toStdString()).records[0];
        const rb::TMapRecord second = rb::ParseMapFile(GeneratedLevel(rb::Grade::Medium, 5, 2, 6).toStdString()).records[0];
        PackSession s;
        const QByteArray before = s.PackFile();
        int asked = 0;
        dialogs::SetGeneratePackAnswer([&](QWidget*) {
            ++asked;
            return std::optional<std::vector<dialogs::GeneratedLevel>>(
                {{first, rb::SectorRule::AtMostOne}, {second, rb::SectorRule::None}});
        });
        QUndoStack& undo = s.form->Document().UndoStack();
        const int steps = undo.count();
        s.Click("BPackGenerate");
        dialogs::SetGeneratePackAnswer([](QWidget*) { return std::optional<std::vector<dialogs::GeneratedLevel>>(); });
        s.Click("BPackGenerate");  // closed: nothing changes
        dialogs::SetGeneratePackAnswer({});
        QCOMPARE(asked, 1);
        const QByteArray added = QByteArray::fromStdString(rb::FormatMapRecord(first) + rb::FormatMapRecord(second));
        QCOMPARE(s.PackFile(), before + added);
        QCOMPARE(undo.count(), steps + 1);
        QCOMPARE(s.List()->SelectedRows(), (QList<int>{5, 6}));
        QCOMPARE(int(s.form->Pack().Settings(5).sectors), int(rb::SectorRule::AtMostOne));
        QCOMPARE(int(s.form->Pack().Settings(6).sectors), int(rb::SectorRule::None));
        QVERIFY(ReadFile(s.File("pack.RBM.levels.json")).contains("at-most-one"));
        undo.undo();
        QCOMPARE(s.PackFile(), before);
        QCOMPARE(s.form->Pack().AllSettings().size(), 5);
    }

    // Every row shows its thumbnail whole, and the longest word each column can hold fits it, in
    // either language, in the bold face of the level being edited: the list needs no sideways scroll.
    void rowShowsItsThumbnailWholeAndEveryWordFits_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Polish") << false;
        QTest::newRow("English") << true;
    }
    void rowShowsItsThumbnailWholeAndEveryWordFits()
    {
        QFETCH(bool, english);
        PackSession s;
        if (english)
            s.Click("BLANG");
        PackListView* list = s.List();
        s.ShowTabOf(list);
        s.form->PackModel().WaitForVerdicts();
        QCoreApplication::processEvents();
        auto* delegate = qobject_cast<PackItemDelegate*>(list->itemDelegate());
        QVERIFY(delegate);
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const PackItemDelegate::RowLayout layout = PackItemDelegate::Layout(row);
        QVERIFY(row.contains(layout.thumbnail));
        QCOMPARE(layout.thumbnail.size(), PackListModel::kThumbnailSize);
        QVERIFY(list->viewport()->rect().contains(row.topLeft()));
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        // The widest word of each column: what any level of a pack can show there.
        QStringList verdicts{delegate->VerdictText(PackListModel::kPendingVerdict), QCoreApplication::translate("PackItemDelegate", "uszkodzony"),
                             QCoreApplication::translate("PackItemDelegate", "błędy: %1").arg(99)};
        for (rb::Verdict v : {rb::Verdict::Unsolvable, rb::Verdict::Unique, rb::Verdict::Several, rb::Verdict::Unknown})
            verdicts << delegate->VerdictText(int(v));
        QStringList grades;
        for (int g = 0; g < 4; ++g)
            grades << delegate->GradeText(g);
        const QList<QStringList> words{{QStringLiteral("8x8")},
                                       {QCoreApplication::translate("PackItemDelegate", "tryb %1").arg(9)},
                                       {QCoreApplication::translate("PackItemDelegate", "lasery: %1").arg(4)},
                                       verdicts,
                                       grades,
                                       {QCoreApplication::translate("PackItemDelegate", "wynik %1").arg(999999)}};
        QFont bold = list->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        for (qsizetype column = 0; column < words.size(); ++column)
            for (const QString& word : words[column])
                QVERIFY2(metrics.horizontalAdvance(word) <= layout.columns[size_t(column)].width(),
                         qPrintable(QStringLiteral("'%1' in %2 px").arg(word).arg(layout.columns[size_t(column)].width())));
        for (const QRect& column : layout.columns)
            QVERIFY(row.contains(column));
        QVERIFY(english == (delegate->GradeText(0) == QStringLiteral("easy")));
    }

    // A row's columns: size, mode, lasers, the verdict once the solver has it, the grade and its score.
    void rowShowsTheLevelsFacts()
    {
        PackSession s;
        auto* delegate = qobject_cast<PackItemDelegate*>(s.List()->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex second = s.List()->model()->index(1, 0);
        s.form->PackModel().WaitForVerdicts();
        (void)second.data(PackListModel::VerdictRole);  // asks for it, if the paint has not
        s.form->PackModel().WaitForVerdicts();
        // B: 6x6, mode 1, no laser. A level without a laser has an error, so the list gives the
        // errors' count where a level with none has its verdict and grade.
        const auto checks = rb::CheckLevel(rb::Level{RecordNamed(u'B')});
        const auto errors = std::count_if(checks.begin(), checks.end(),
                                          [](const rb::Check& c) { return c.severity == rb::Severity::Error; });
        QVERIFY(errors > 0);
        QCOMPARE(delegate->ColumnTexts(second),
                 (QStringList{QStringLiteral("6x6"), QStringLiteral("tryb 1"), QStringLiteral("lasery: 0"),
                              QStringLiteral("błędy: %1").arg(errors), QStringLiteral("—"), QString()}));
        QVERIFY(delegate->ColumnTexts(second)[3] != delegate->VerdictText(PackListModel::kPendingVerdict));
    }

    // A file past the size read at once is read on a worker thread: the Levels tab shows how far,
    // the window goes on working on the pack it has (a change is written to that pack's file at
    // once), and what the reading gives is what reading the file at once gives.
    void bigFileIsReadInTheBackground_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("reading");      // the file in the progress line
        QTest::addColumn<QString>("packAfter");    // the pack's file when the reading is done
        QTest::addColumn<QByteArray>("levelsAfter");
        QTest::addColumn<int>("questions");  // the backup's, and about the level before "Nowy"

        const QByteArray big = BigPack();
        const QByteArray withNew = Pack(QStringLiteral("A0BCDE"));  // "Nowy" while the file was read
        QTest::newRow("Otwórz pakiet...") << "open" << "big.RBM" << "big.RBM" << big << 0;
        QTest::newRow("Dołącz z pliku...") << "append" << "big.RBM" << "pack.RBM" << withNew + big << 0;
        QTest::newRow("Przywróć poprzednią mapę") << "restore" << "map.RBM.bak" << "map.RBM" << big + Pack("0") << 1;
        QTest::newRow("opening map.RBM.bak") << "open backup" << "map.RBM.bak" << "map.RBM" << big + Pack("0") << 2;
    }
    void bigFileIsReadInTheBackground()
    {
        QFETCH(QString, use);
        QFETCH(QString, reading);
        QFETCH(QString, packAfter);
        QFETCH(QByteArray, levelsAfter);
        QFETCH(int, questions);
        const QByteArray big = BigPack();
        PackSession s(big);  // the previous run's levels, now in map.RBM.bak, are the big pack too
        HeldPackReading held;
        s.answer = QMessageBox::Yes;
        WriteFile(s.File("big.RBM"), big);
        if (use == u"open") {
            s.OpenPack(s.File("big.RBM"));
        } else if (use == u"append") {
            dialogs::SetOpenFileAnswer([&](const QString&, const QStringList&) { return s.File("big.RBM"); });
            s.Click("BPackAppend");
        } else if (use == u"restore") {
            s.OpenPack(s.File("map.RBM"));
            s.Click("BPackRestore");
        } else {
            s.OpenPack(s.File("map.RBM.bak"));
        }

        QTRY_VERIFY(held.Chunks() > 0);
        QVERIFY(s.form->IsReadingPack());
        QVERIFY(s.ProgressShown());
        QVERIFY(s.Find<QPushButton>("BCancelPackReading")->isVisible());
        QVERIFY(!s.Find<QLabel>("PackState")->isVisible());
        const QRegularExpression progress(QStringLiteral("^Wczytywanie pliku '%1': \\d+%$").arg(QRegularExpression::escape(reading)));
        QVERIFY2(progress.match(s.ProgressText()).hasMatch(), qPrintable(s.ProgressText()));

        const QString packBefore = s.form->Pack().Path();
        const int rowsBefore = s.List()->model()->rowCount();
        s.answer = QMessageBox::Discard;  // level A, not in map.RBM, is given up for the new one
        s.Click("BLevelNew");
        QCOMPARE(s.List()->model()->rowCount(), rowsBefore + 1);
        QCOMPARE(ReadFile(packBefore), s.PackLevels());

        held.LetGo();
        QTRY_VERIFY(!s.form->IsReadingPack());
        QVERIFY(!s.ProgressShown());
        QVERIFY(!s.Find<QPushButton>("BCancelPackReading")->isVisible());
        QVERIFY(s.Find<QLabel>("PackState")->isVisible());
        QVERIFY2(s.errors.empty(), s.errors.empty() ? "" : qPrintable(s.errors.front().text));
        QCOMPARE(s.questions.size(), questions);
        QCOMPARE(QFileInfo(s.form->Pack().Path()).fileName(), packAfter);
        QCOMPARE(s.PackLevels(), levelsAfter);
        QCOMPARE(ReadFile(s.form->Pack().Path()), levelsAfter);
        QCOMPARE(s.List()->model()->rowCount(), s.form->Pack().Count());
        QCOMPARE(ReadFile(s.File("map.RBM.bak")), big);
        if (use == u"open") {
            QCOMPARE(s.Shown(), BigPackLevel(1));
            QCOMPARE(s.form->Pack().EditedRow(), 0);
            QCOMPARE(s.PackFile(), Pack(QStringLiteral("A0BCDE")));  // the pack before keeps its change
        }
    }

    // Escape or the cancel button stop the reading: the pack, its file and the level shown stay as
    // they were, and what the worker still finds is dropped.
    void cancelledReadingChangesNothing_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("how");
        for (const char* use : {"open", "append"})
            for (const char* how : {"Escape", "Anuluj"})
                QTest::addRow("%s, %s", use, how) << use << how;
    }
    void cancelledReadingChangesNothing()
    {
        QFETCH(QString, use);
        QFETCH(QString, how);
        PackSession s;
        HeldPackReading held;
        WriteFile(s.File("big.RBM"), BigPack());
        if (use == u"open") {
            s.OpenPack(s.File("big.RBM"));
        } else {
            dialogs::SetOpenFileAnswer([&](const QString&, const QStringList&) { return s.File("big.RBM"); });
            s.Click("BPackAppend");
        }
        QTRY_VERIFY(held.Chunks() > 0);
        QVERIFY(s.form->IsReadingPack());
        if (how == u"Escape")
            QTest::keyClick(s.List(), Qt::Key_Escape);
        else
            s.Click("BCancelPackReading");
        QVERIFY(!s.form->IsReadingPack());
        QVERIFY(!s.ProgressShown());
        QVERIFY(s.Find<QLabel>("PackState")->isVisible());

        held.LetGo();
        QTRY_COMPARE(held.Finished(), 1);
        QTest::qWait(20);  // anything the worker sent has arrived
        QVERIFY(s.errors.empty());
        QCOMPARE(QFileInfo(s.form->Pack().Path()).fileName(), QStringLiteral("pack.RBM"));
        QCOMPARE(s.PackLevels(), Pack(QStringLiteral("ABCDE")));
        QCOMPARE(s.PackFile(), Pack(QStringLiteral("ABCDE")));
        QCOMPARE(s.List()->model()->rowCount(), 5);
        QCOMPARE(s.Shown(), RecordNamed(u'A'));
    }

    // A large file that is not a map file is refused with the reader's words, as a small one is,
    // and nothing changes.
    void brokenBigFileChangesNothing_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("message");  // %1 the file as named, %2 the reader's words
        QTest::addColumn<bool>("namedByPath");
        QTest::newRow("Otwórz pakiet...") << "open" << QString::fromUtf8("Nie można otworzyć pakietu '%1': %2") << false;
        QTest::newRow("Dołącz z pliku...") << "append" << QString::fromUtf8("Nie można otworzyć mapy '%1': %2") << true;
    }
    void brokenBigFileChangesNothing()
    {
        QFETCH(QString, use);
        QFETCH(QString, message);
        QFETCH(bool, namedByPath);
        PackSession s;
        const QString path = s.File("broken.RBM");
        WriteFile(path, BigPack(6000, 5000));
        const QString words = pack::ReadLevels(path).error;  // the reader's, read at once
        QVERIFY2(words.startsWith(QStringLiteral("wiersz ")), qPrintable(words));
        if (use == u"open") {
            s.OpenPack(path);
        } else {
            dialogs::SetOpenFileAnswer([&](const QString&, const QStringList&) { return path; });
            s.Click("BPackAppend");
        }
        QVERIFY(s.form->IsReadingPack());
        QTRY_COMPARE(s.errors.size(), size_t(1));
        QCOMPARE(s.errors.front().text, message.arg(namedByPath ? path : QStringLiteral("broken.RBM"), words));
        QVERIFY(!s.form->IsReadingPack());
        QCOMPARE(QFileInfo(s.form->Pack().Path()).fileName(), QStringLiteral("pack.RBM"));
        QCOMPARE(s.PackLevels(), Pack(QStringLiteral("ABCDE")));
        QCOMPARE(s.PackFile(), Pack(QStringLiteral("ABCDE")));
        QCOMPARE(s.Shown(), RecordNamed(u'A'));
    }

    // The level was asked about before the reading started; changed while the file was read, it is
    // asked about again before the new pack takes its place.
    void levelChangedWhileReadingIsAskedAboutAgain_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("packAfter");
        QTest::addColumn<QByteArray>("oldFileAfter");
        QTest::newRow("save") << int(QMessageBox::Save) << "big.RBM" << Pack(QStringLiteral("XBCDE"));
        QTest::newRow("discard") << int(QMessageBox::Discard) << "big.RBM" << Pack(QStringLiteral("ABCDE"));
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << "pack.RBM" << Pack(QStringLiteral("ABCDE"));
    }
    void levelChangedWhileReadingIsAskedAboutAgain()
    {
        QFETCH(int, answer);
        QFETCH(QString, packAfter);
        QFETCH(QByteArray, oldFileAfter);
        PackSession s;
        HeldPackReading held;
        WriteFile(s.File("big.RBM"), BigPack());
        s.OpenPack(s.File("big.RBM"));
        QTRY_VERIFY(held.Chunks() > 0);
        s.form->Document().Open(RecordNamed(u'X'));
        s.answer = QMessageBox::StandardButton(answer);
        held.LetGo();
        QTRY_VERIFY(!s.form->IsReadingPack());
        QCOMPARE(s.questions, QStringList{QStringLiteral("Zapisać zmiany w poziomie 1?")});
        QCOMPARE(QFileInfo(s.form->Pack().Path()).fileName(), packAfter);
        QCOMPARE(s.PackFile(), oldFileAfter);
        QCOMPARE(s.Shown(), packAfter == u"big.RBM" ? BigPackLevel(1) : RecordNamed(u'X'));
    }

    // Rows dragged with the mouse move on disk. The view starts its drag from the press and the
    // move; the offscreen platform ends every drag at once without delivering it (its QDrag::exec
    // returns IgnoreAction), so the drop a window system would deliver to the viewport is sent
    // here, with the drag's own data, to the same viewport.
    void mouseDragMovesTheRows_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("dropBefore");  // the row whose top edge the rows are dropped on; 5: below the last
        QTest::addColumn<QString>("after");
        QTest::newRow("one row down") << QList<int>{0} << 3 << "BCADE";
        QTest::newRow("two rows to the top") << QList<int>{2, 3} << 0 << "CDABE";
        QTest::newRow("rows apart, to the end") << QList<int>{0, 2} << 5 << "BDEAC";
        QTest::newRow("onto itself") << QList<int>{1} << 1 << "ABCDE";
    }
    void mouseDragMovesTheRows()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, dropBefore);
        QFETCH(QString, after);
        PackSession s;
        PackListView* list = s.List();
        QWidget* viewport = list->viewport();
        s.Select(selected);
        const QPoint from = list->visualRect(list->model()->index(selected.front(), 0)).center();
        QPoint to;
        if (dropBefore < list->model()->rowCount()) {
            const QRect row = list->visualRect(list->model()->index(dropBefore, 0));
            to = QPoint(row.center().x(), row.top() + 1);
        } else {
            const QRect last = list->visualRect(list->model()->index(dropBefore - 1, 0));
            to = QPoint(last.center().x(), last.bottom() + 10);
            QVERIFY(viewport->rect().contains(to));
        }

        // The first move makes the view ready to drag, one past the drag distance starts the drag.
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(0, 1));
        QTest::mouseMove(viewport, from + QPoint(0, QApplication::startDragDistance() + 2));
        auto* drag = list->findChild<QDrag*>();
        QVERIFY2(drag && drag->mimeData(), "the view started no drag");
        const QMimeData* data = drag->mimeData();
        QDragEnterEvent enter(to, Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(to, Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(to), Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);

        QTRY_COMPARE(s.PackFile(), Pack(after));
        QCOMPARE(s.List()->model()->rowCount(), 5);
        QVERIFY(s.errors.empty());
        if (after != u"ABCDE") {
            s.form->Document().UndoStack().undo();
            QCOMPARE(s.PackFile(), Pack(QStringLiteral("ABCDE")));
        }
    }
};

QTEST_MAIN(PackWindowTest)
#include "pack_window_test.moc"
