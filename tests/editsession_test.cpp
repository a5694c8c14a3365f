// The level being edited and its pack together, without a window: whether the level differs from
// its row, what leaving it needs, and the steps that change both (a row opened, a new level, a
// save, a rule chosen), each checked against the pack's file and the undo history.
#include <QFile>
#include <QTest>
#include <QUndoStack>

#include "editsession.h"
#include "file_bytes.h"
#include "mapfile.h"
#include "tempdir.h"

namespace {

QByteArray BytesOf(const rb::TMapRecord& record)
{
    return QByteArray::fromStdString(rb::FormatMapRecord(record));
}

// Levels A, B, C, each with bytes and a size of its own.
QByteArray LevelNamed(char letter)
{
    rb::TMapRecord record;
    const int n = letter - 'A';
    record.Size = 2 + n;
    record.Sectors[0][0] = n + 1;
    record.Mode = 1;
    return BytesOf(record);
}

const QByteArray kPack = LevelNamed('A') + LevelNamed('B') + LevelNamed('C');

}  // namespace

class EditSessionTest : public QObject {
    Q_OBJECT
private slots:
    // A pack of A, B, C; B is named and played by exactly one per sector.
    void init()
    {
        dir_ = std::make_unique<TempDir>();
        path_ = QString::fromStdString(dir_->File("map.RBM"));
        WriteAll(path_, kPack);
        session_ = std::make_unique<EditSession>(path_);
        QVERIFY(Pack().Open(path_));
        QVERIFY(Pack().SetSettings(1, {rb::SectorRule::ExactlyOne, QStringLiteral("Bee"), {}}, QStringLiteral("set")).ok());
        Undo().clear();
    }
    void cleanup()
    {
        session_.reset();
        dir_.reset();
    }

    // Steps a designer takes, one word each, and what leaving the level needs afterwards.
    void differsFromItsRow_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("differs");
        QTest::addColumn<int>("number");  // the level's number as the tab shows it

        QTest::newRow("new window, untouched") << "" << false << 4;
        QTest::newRow("new window, a sector painted") << "paint" << true << 4;
        QTest::newRow("row opened, untouched") << "open1" << false << 2;
        QTest::newRow("row opened, size changed") << "open1 size" << true << 2;
        QTest::newRow("row opened, same bytes made again") << "open0 size sizeback" << false << 1;
        QTest::newRow("row opened, another rule") << "open1 rule" << true << 2;
        QTest::newRow("row opened, rule set back") << "open1 rule ruleback" << false << 2;
        QTest::newRow("row opened, a laser text not a number") << "open0 laser junk" << true << 1;
        QTest::newRow("row opened, changed and saved") << "open1 size save" << false << 2;
        QTest::newRow("new window, changed and saved") << "paint save" << false << 4;
        QTest::newRow("new level") << "open0 new" << false << 2;
        QTest::newRow("new level in front, painted") << "new paint" << true << 1;
        QTest::newRow("opening undone") << "open2 undo" << false << 4;
        QTest::newRow("row opened over a change") << "paint open2" << false << 3;
    }
    void differsFromItsRow()
    {
        QFETCH(QString, script);
        QFETCH(bool, differs);
        QFETCH(int, number);
        LevelDocument& document = session_->Document();
        for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
            const int32_t size = document.State().layout.Size;
            if (word.startsWith(u"open"))
                QVERIFY(session_->OpenRow(word.mid(4).toInt(), QStringLiteral("open")));
            else if (word == u"paint")
                document.PaintSector(0, 0, 7);
            else if (word == u"size")
                document.SetSize(size == 2 ? 3 : 2);
            else if (word == u"sizeback")
                document.SetSize(size == 2 ? 3 : 2);
            else if (word == u"rule")
                document.SetSectorRule(rb::SectorRule::AtMostOne);
            else if (word == u"ruleback")
                document.SetSectorRule(Pack().Settings(Pack().EditedRow()).sectors);
            else if (word == u"laser")
                document.SetLaserPresent(rb::Green, true);
            else if (word == u"junk")
                document.SetText(edits::Laser(rb::Green, edits::kLaserX), QStringLiteral("x"));
            else if (word == u"save")
                QVERIFY(session_->SaveLevel(BytesOf(SaveRecord(document.State())), QStringLiteral("save")).ok());
            else if (word == u"new")
                QVERIFY(session_->NewLevel(Pack().EditedRow() + 1, QStringLiteral("new")).ok());
            else if (word == u"undo")
                Undo().undo();
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + word));
        }
        QCOMPARE(session_->LevelDiffers(), differs);
        QCOMPARE(session_->Leave(), differs ? EditSession::Leaving::AskToSave : EditSession::Leaving::Free);
        QCOMPARE(session_->EditedNumber(), number);
    }

    // A row opened shows its level under its rule, marked, as one step; undo takes both back.
    void openRowShowsItsLevelAndRule_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rule");
        QTest::newRow("first") << 0 << int(rb::SectorRule::None);
        QTest::newRow("with a rule of its own") << 1 << int(rb::SectorRule::ExactlyOne);
        QTest::newRow("last") << 2 << int(rb::SectorRule::None);
    }
    void openRowShowsItsLevelAndRule()
    {
        QFETCH(int, row);
        QFETCH(int, rule);
        LevelDocument& document = session_->Document();
        QVERIFY(session_->OpenRow(row, QStringLiteral("open")));
        QCOMPARE(Pack().EditedRow(), row);
        QCOMPARE(BytesOf(SaveRecord(document.State())), Pack().LevelBytes(row));
        QCOMPARE(int(document.State().sectorRule), rule);
        QCOMPARE(Undo().count(), 1);
        Undo().undo();
        QCOMPARE(Pack().EditedRow(), -1);
        QVERIFY(document.State() == LevelState());
    }
    void openRowOutsideThePackDoesNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("before the first") << -1;
        QTest::newRow("after the last") << 3;
    }
    void openRowOutsideThePackDoesNothing()
    {
        QFETCH(int, row);
        QVERIFY(!session_->OpenRow(row, QStringLiteral("open")));
        QCOMPARE(Pack().EditedRow(), -1);
        QCOMPARE(Undo().count(), 0);
    }

    // A new level goes into the file where asked and is the one edited, as one step; a pack that
    // cannot take it leaves the file, the level and the history as they were.
    void newLevel_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("changedBehind");
        QTest::newRow("at the front") << 0 << false;
        QTest::newRow("between") << 2 << false;
        QTest::newRow("at the end") << 3 << false;
        QTest::newRow("file changed by another program") << 1 << true;
    }
    void newLevel()
    {
        QFETCH(int, row);
        QFETCH(bool, changedBehind);
        LevelDocument& document = session_->Document();
        QVERIFY(session_->OpenRow(1, QStringLiteral("open")));
        const LevelState before = document.State();
        const QByteArray other = LevelNamed('A') + LevelNamed('A');
        if (changedBehind)
            WriteAll(path_, other);
        const PackResult result = session_->NewLevel(row, QStringLiteral("new"));
        if (changedBehind) {
            QCOMPARE(result.problem, PackResult::ChangedOnDisk);
            QCOMPARE(ReadAll(path_), other);
            QCOMPARE(Pack().EditedRow(), 1);
            QVERIFY(document.State() == before);
            QCOMPARE(Undo().index(), 1);
            return;
        }
        QVERIFY(result.ok());
        QList<QByteArray> levels = {LevelNamed('A'), LevelNamed('B'), LevelNamed('C')};
        levels.insert(row, BytesOf(rb::TMapRecord()));
        QCOMPARE(ReadAll(path_), levels.join());
        QCOMPARE(Pack().EditedRow(), row);
        QCOMPARE(BytesOf(SaveRecord(document.State())), BytesOf(rb::TMapRecord()));
        QVERIFY(!session_->LevelDiffers());
        QCOMPARE(Undo().count(), 2);
        Undo().undo();
        QCOMPARE(ReadAll(path_), kPack);
        QCOMPARE(Pack().EditedRow(), 1);
        QVERIFY(document.State() == before);
    }

    // The settings a level is saved with: its row's name and notes, with the rule it has now.
    void editedSettings_data()
    {
        QTest::addColumn<int>("row");  // -1: a new level
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("name");
        QTest::newRow("row as it was") << 1 << int(rb::SectorRule::ExactlyOne) << "Bee";
        QTest::newRow("row with a rule chosen") << 1 << int(rb::SectorRule::AtMostOne) << "Bee";
        QTest::newRow("row without settings") << 0 << int(rb::SectorRule::AtMostOne) << "";
        QTest::newRow("new level") << -1 << int(rb::SectorRule::ExactlyOne) << "";
    }
    void editedSettings()
    {
        QFETCH(int, row);
        QFETCH(int, rule);
        QFETCH(QString, name);
        if (row >= 0)
            QVERIFY(session_->OpenRow(row, QStringLiteral("open")));
        session_->Document().SetSectorRule(rb::SectorRule(rule));
        const LevelSettings settings = session_->EditedSettings();
        QCOMPARE(int(settings.sectors), rule);
        QCOMPARE(settings.name, name);
    }

    // A save puts the level in its row, or a new one at the end (which then is the row edited).
    void saveLevel_data()
    {
        QTest::addColumn<int>("row");  // -1: a new level
        QTest::addColumn<int>("savedRow");
        QTest::newRow("in its row") << 1 << 1;
        QTest::newRow("new level at the end") << -1 << 3;
    }
    void saveLevel()
    {
        QFETCH(int, row);
        QFETCH(int, savedRow);
        LevelDocument& document = session_->Document();
        if (row >= 0)
            QVERIFY(session_->OpenRow(row, QStringLiteral("open")));
        document.PaintSector(1, 1, 9);
        document.SetSectorRule(rb::SectorRule::AtMostOne);
        const QByteArray bytes = BytesOf(SaveRecord(document.State()));
        QVERIFY(session_->SaveLevel(bytes, QStringLiteral("save")).ok());
        QCOMPARE(Pack().EditedRow(), savedRow);
        QCOMPARE(Pack().LevelBytes(savedRow), bytes);
        QCOMPARE(Pack().Settings(savedRow).sectors, rb::SectorRule::AtMostOne);
        QCOMPARE(ReadAll(path_).count(bytes), 1);
        QVERIFY(!session_->LevelDiffers());
    }

    // A rule chosen for a level of the pack is kept beside the file at once, as one step with the
    // level's; a new level only takes it.
    void chooseSectorRule_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("settingsWritten");
        QTest::newRow("level of the pack") << 0 << 2 << true;
        QTest::newRow("new level") << -1 << 1 << false;
    }
    void chooseSectorRule()
    {
        QFETCH(int, row);
        QFETCH(int, steps);
        QFETCH(bool, settingsWritten);
        if (row >= 0)
            QVERIFY(session_->OpenRow(row, QStringLiteral("open")));
        QVERIFY(session_->ChooseSectorRule(rb::SectorRule::AtMostOne, QStringLiteral("rule")).ok());
        QCOMPARE(session_->Document().State().sectorRule, rb::SectorRule::AtMostOne);
        QCOMPARE(Undo().count(), steps);
        const QByteArray settingsFile = ReadAll(levelsettings::SettingsPath(path_));
        QCOMPARE(settingsFile.contains("at-most-one"), settingsWritten);
        QVERIFY(!session_->LevelDiffers() || row < 0);
        Undo().undo();
        QCOMPARE(session_->Document().State().sectorRule, rb::SectorRule::None);
        QVERIFY(!ReadAll(levelsettings::SettingsPath(path_)).contains("at-most-one"));
    }

    void workingMapAndBackup()
    {
        QVERIFY(session_->PackIsWorkingMap());
        QCOMPARE(session_->BackupPath(), path_ + QStringLiteral(".bak"));
        const QString other = QString::fromStdString(dir_->File("other.RBM"));
        WriteAll(other, LevelNamed('C'));
        QVERIFY(Pack().Open(other));
        QVERIFY(!session_->PackIsWorkingMap());
        QCOMPARE(session_->WorkingMap(), path_);
    }

private:
    LevelPack& Pack() { return session_->Pack(); }
    QUndoStack& Undo() { return session_->Document().UndoStack(); }

    std::unique_ptr<TempDir> dir_;
    QString path_;
    std::unique_ptr<EditSession> session_;
};

QTEST_GUILESS_MAIN(EditSessionTest)
#include "editsession_test.moc"
