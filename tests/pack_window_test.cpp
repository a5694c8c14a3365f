// The Levels tab through its real widgets: keys on the list, its buttons, the questions before an
// unsaved level is left, and the map file's bytes after each change, its undo and its redo.
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUndoStack>
#include <csignal>

#include <sys/resource.h>

#include "dialogs.h"
#include "editor_session.h"
#include "levelpack.h"
#include "mapfile.h"
#include "grader.h"
#include "mapreader.h"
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

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

// A session with the pack "pack.RBM" of levels A to E open, level 1 loaded.
struct PackSession : EditorSession {
    PackSession()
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
    rb::TMapRecord Shown() { return form->Document().Record(); }

    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
};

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
        QTest::newRow("none selected: the whole pack") << QList<int>{} << 5;
        QTest::newRow("two selected") << QList<int>{3, 1} << 2;
    }

    void printPackPrintsTheSelectedLevels()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, levels);
        PackSession s;
        const QString pdf = s.File("pack.pdf");
        dialogs::SetBookletChoiceAnswer([](const dialogs::BookletChoice& initial) {
            dialogs::BookletChoice choice = initial;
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

    // A row's columns: size, mode, lasers, the verdict once the solver has it, and a slot for the grade.
    void rowShowsTheLevelsFacts()
    {
        PackSession s;
        auto* delegate = qobject_cast<PackItemDelegate*>(s.List()->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex second = s.List()->model()->index(1, 0);
        s.form->PackModel().WaitForVerdicts();
        (void)second.data(PackListModel::VerdictRole);  // asks for it, if the paint has not
        s.form->PackModel().WaitForVerdicts();
        // B: 6x6, mode 1, no laser; the verdict and grade are those the rules library gives.
        const rb::Assessment assessment = rb::Assess(rb::Level{RecordNamed(u'B')});
        QCOMPARE(delegate->ColumnTexts(second),
                 (QStringList{QStringLiteral("6x6"), QStringLiteral("tryb 1"), QStringLiteral("lasery: 0"),
                              delegate->VerdictText(int(assessment.solve.verdict)),
                              assessment.graded ? delegate->GradeText(int(assessment.grade.grade)) : QStringLiteral("—")}));
        QVERIFY(delegate->ColumnTexts(second)[3] != delegate->VerdictText(PackListModel::kPendingVerdict));
    }
};

QTEST_MAIN(PackWindowTest)
#include "pack_window_test.moc"
