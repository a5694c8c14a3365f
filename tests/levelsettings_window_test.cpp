// A level's own settings in the window: the preview plays the level by its rule and changing it is
// one step written beside the pack; the Levels tab judges each level by its rule and names it (F2);
// a level with errors shows their count instead of a verdict, in the list and in the preview.
#include <QSignalSpy>
#include <QUndoStack>

#include "dialogs.h"
#include "editor_session.h"
#include "levelpack.h"
#include "levelsettings.h"
#include "mapfile.h"
#include "packitemdelegate.h"
#include "packlistmodel.h"
#include "packlistview.h"
#include "previewpanel.h"
#include "solver.h"

namespace {

// One laser beside a 4x4 board, all of it sector 1: under "exactly one mirror per sector" only
// the single '\' at (1, 0) solves it; with no rule a detour of three mirrors does too.
rb::TMapRecord UniqueUnderExactlyOne()
{
    rb::TMapRecord record;
    record.Size = 2;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            record.Sectors[x][y] = 1;
    record.Mode = 1;
    record.Lasers[rb::Green] = {true, -1, 0, 1, 4, 1};
    return record;
}

// A level with an error: no laser at all.
rb::TMapRecord NoLaser()
{
    rb::TMapRecord record;
    record.Mode = 1;
    return record;
}

QByteArray Bytes(const rb::TMapRecord& record)
{
    return QByteArray::fromStdString(rb::FormatMapRecord(record));
}

struct SettingsSession : EditorSession {
    SettingsSession()
    {
        dialogs::SetQuestionAnswer([](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Discard; });
        Open();
    }
    ~SettingsSession()
    {
        dialogs::SetOpenFileAnswer({});
        dialogs::SetQuestionAnswer({});
    }
    // Makes pack.RBM (with a settings file beside it when given) the pack.
    void OpenPack(const QList<QByteArray>& levels, const QList<LevelSettings>& settings = {})
    {
        QByteArray bytes;
        for (const QByteArray& level : levels)
            bytes += level;
        WriteFile(File("pack.RBM"), bytes);
        if (!settings.isEmpty())
            WriteFile(File("pack.RBM.levels.json"), levelsettings::Format(levels, settings));
        dialogs::SetOpenFileAnswer([this](const QString&, const QStringList&) { return File("pack.RBM"); });
        Click("BPackOpen");
    }
    PackListView* List() { return Find<PackListView>("PackList"); }
    // What the list shows in a row, once the solver has judged it.
    QStringList Row(int row)
    {
        auto* delegate = qobject_cast<PackItemDelegate*>(List()->itemDelegate());
        const QModelIndex index = List()->model()->index(row, 0);
        for (int tries = 0; tries < 2; ++tries) {
            (void)index.data(PackListModel::VerdictRole);
            form->PackModel().WaitForVerdicts();
        }
        return delegate->ColumnTexts(index);
    }
    LevelSettings Kept(int row)
    {
        const levelsettings::ReadResult read = levelsettings::Read(File("pack.RBM.levels.json"));
        const QList<LevelSettings> settings = levelsettings::Match(read.entries, form->Pack().Levels());
        return row < settings.size() ? settings[row] : LevelSettings();
    }
    void WaitForVerdict()
    {
        QSignalSpy shown(&form->Preview(), &PreviewPanel::verdictShown);
        QVERIFY(shown.wait(10000));
    }
};

}  // namespace

class LevelSettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The list judges each level under its own rule, as its preview does.
    void levelIsListedUnderItsOwnRule_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("verdict");

        QTest::newRow("exactly one") << int(rb::SectorRule::ExactlyOne) << "jedno rozwiązanie";
        QTest::newRow("none") << int(rb::SectorRule::None) << "kilka rozwiązań";
    }
    void levelIsListedUnderItsOwnRule()
    {
        QFETCH(int, rule);
        QFETCH(QString, verdict);
        SettingsSession s;
        const QByteArray level = Bytes(UniqueUnderExactlyOne());
        s.OpenPack({level, level}, {{rb::SectorRule(rule), QStringLiteral("Schody"), QStringLiteral("Dla początkujących")}, {}});
        QCOMPARE(s.Row(0)[3], verdict);
        QCOMPARE(s.Row(1)[3], QStringLiteral("kilka rozwiązań"));  // the same bytes, no rule of its own
        QCOMPARE(s.List()->model()->index(0, 0).data(PackListModel::NameRole).toString(), QStringLiteral("Schody"));
        QCOMPARE(s.List()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Dla początkujących"));
        QVERIFY(!s.List()->model()->index(1, 0).data(Qt::ToolTipRole).isValid());
        // Opened, the level plays by its rule.
        QCOMPARE(s.Find<QComboBox>("PreviewSectors")->currentIndex(), rule);
        QCOMPARE(s.form->Document().Level().sectors, rb::SectorRule(rule));
    }

    // The preview's list names the rules in the window's language, and the switch neither changes
    // the level's rule nor makes a step of it.
    void ruleListSpeaksTheWindowsLanguage()
    {
        SettingsSession s;
        s.OpenPack({Bytes(UniqueUnderExactlyOne())}, {{rb::SectorRule::AtMostOne, {}, {}}});
        auto* rules = s.Find<QComboBox>("PreviewSectors");
        const auto items = [rules] {
            QStringList texts;
            for (int i = 0; i < rules->count(); ++i)
                texts << rules->itemText(i);
            return texts;
        };
        QCOMPARE(items(), (QStringList{QStringLiteral("brak"), QStringLiteral("najwyżej jedno lustro w sektorze"),
                                       QStringLiteral("dokładnie jedno lustro w sektorze")}));
        const int steps = s.form->Document().UndoStack().count();
        s.Click("BLANG");
        QCOMPARE(items(), (QStringList{QStringLiteral("none"), QStringLiteral("at most one mirror per sector"),
                                       QStringLiteral("exactly one mirror per sector")}));
        QCOMPARE(rules->currentIndex(), int(rb::SectorRule::AtMostOne));
        QCOMPARE(s.form->Document().Level().sectors, rb::SectorRule::AtMostOne);
        QCOMPARE(s.form->Document().UndoStack().count(), steps);
    }

    // Choosing a rule in the preview is one step, written beside the pack at once; undo takes it back.
    void rulePickedInThePreviewIsTheLevelsOwn()
    {
        SettingsSession s;
        s.OpenPack({Bytes(UniqueUnderExactlyOne())});
        QCOMPARE(s.Row(0)[3], QStringLiteral("kilka rozwiązań"));
        auto* rules = s.Find<QComboBox>("PreviewSectors");
        s.ShowTabOf(rules);
        QUndoStack& undo = s.form->Document().UndoStack();
        const int steps = undo.count();
        rules->setCurrentIndex(int(rb::SectorRule::ExactlyOne));
        QCOMPARE(undo.count(), steps + 1);
        QCOMPARE(s.Kept(0).sectors, rb::SectorRule::ExactlyOne);
        QCOMPARE(s.Row(0)[3], QStringLiteral("jedno rozwiązanie"));
        QCOMPARE(s.Find<QLabel>("PackState")->text(), QStringLiteral("Edytowany poziom 1: zapisany"));
        s.WaitForVerdict();
        QVERIFY2(s.Find<QLabel>("PreviewVerdict")->text().contains(QStringLiteral("Trudność")),
                 qPrintable(s.Find<QLabel>("PreviewVerdict")->text()));

        QTest::keyClick(s.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rules->currentIndex(), int(rb::SectorRule::None));
        QCOMPARE(s.Kept(0).sectors, rb::SectorRule::None);
        QCOMPARE(s.Row(0)[3], QStringLiteral("kilka rozwiązań"));
    }

    // F2 names the current level: one step, kept beside the pack, shown in the list.
    void levelIsNamedInPlace()
    {
        SettingsSession s;
        s.OpenPack({Bytes(UniqueUnderExactlyOne()), Bytes(NoLaser())});
        PackListView* list = s.List();
        s.ShowTabOf(list);
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_F2);
        auto* editor = list->findChild<QLineEdit*>();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("Pusty"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(s.Kept(1).name, QStringLiteral("Pusty"));
        QCOMPARE(s.form->Pack().EditedRow(), 0);  // the Return that ended the name loaded nothing
        QCOMPARE(list->model()->index(1, 0).data(PackListModel::NameRole).toString(), QStringLiteral("Pusty"));
        QTest::keyClick(s.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.Kept(1).name, QString());
    }

    // The previous run's levels go to the backup with their settings, and come back with them.
    void previousLevelsComeBackWithTheirSettings()
    {
        const QByteArray level = Bytes(UniqueUnderExactlyOne());
        EditorSession s(AssetTile(), level);
        WriteFile(s.File("map.RBM.levels.json"),
                  levelsettings::Format({level}, {{rb::SectorRule::ExactlyOne, QStringLiteral("Schody"), {}}}));
        dialogs::SetQuestionAnswer([](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Yes; });
        s.Open();
        QVERIFY(s.errors.empty());
        QVERIFY(QFile::exists(s.File("map.RBM.bak.levels.json")));
        QCOMPARE(s.form->Pack().Count(), 0);
        s.Click("BPackRestore");
        QTRY_COMPARE(s.form->Pack().Count(), 1);
        QCOMPARE(s.form->Pack().Settings(0), (LevelSettings{rb::SectorRule::ExactlyOne, QStringLiteral("Schody"), {}}));
        // ...and map.RBM keeps them beside it from now on.
        const levelsettings::ReadResult kept = levelsettings::Read(s.File("map.RBM.levels.json"));
        QCOMPARE(levelsettings::Match(kept.entries, {level}).front().name, QStringLiteral("Schody"));
        dialogs::SetQuestionAnswer({});
    }

    // A settings file that cannot be used: the pack opens, the error box says why, the file stays.
    void unusableSettingsFileIsNamedAndKept()
    {
        SettingsSession s;
        WriteFile(s.File("pack.RBM.levels.json"), "not json");
        s.OpenPack({Bytes(UniqueUnderExactlyOne())});
        QCOMPARE(s.form->Pack().Count(), 1);
        QCOMPARE(s.errors.size(), size_t(1));
        QVERIFY2(s.errors[0].text.startsWith(QStringLiteral("Ustawień poziomów z pliku 'pack.RBM.levels.json' nie wczytano")),
                 qPrintable(s.errors[0].text));
        QCOMPARE(s.Find<QComboBox>("PreviewSectors")->currentIndex(), int(rb::SectorRule::None));
        QCOMPARE(ReadFile(s.File("pack.RBM.levels.json")), QByteArray("not json"));
    }

    // A level with errors is never called solved: the list and the preview give the errors' count.
    void levelWithErrorsShowsTheirCount()
    {
        SettingsSession s;
        s.OpenPack({Bytes(NoLaser())});
        const QStringList row = s.Row(0);
        QCOMPARE(row[3], QStringLiteral("błędy: 1"));
        QCOMPARE(row[4], QStringLiteral("—"));
        s.ShowTabOf(s.Find<QLabel>("PreviewVerdict"));
        QTRY_COMPARE_WITH_TIMEOUT(s.Find<QLabel>("PreviewVerdict")->text(), QStringLiteral("Poziom ma błędy: 1."), 10000);
    }
};

QTEST_MAIN(LevelSettingsWindowTest)
#include "levelsettings_window_test.moc"
