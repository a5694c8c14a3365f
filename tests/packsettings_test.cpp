// What a pack keeps for each level beside the map file: each change of the pack carries the
// levels' settings along and writes them with the map file, undo takes both back, another
// program's edits keep the settings of the levels it left alone, and a settings file that cannot
// be used is never written over until the designer changes a setting.
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUndoStack>

#include "file_size_limit.h"
#include "letter_levels.h"
#include "levelpack.h"
#include "levelsettings.h"
#include "mapfile.h"
#include "tempdir.h"

namespace {

// A level's settings as one letter: its name (the level's letter in lower case), '-' for none.
// The rule says which: every named level is played by "exactly one".
LevelSettings Named(QChar name)
{
    return {rb::SectorRule::ExactlyOne, QString(name), QStringLiteral("notes of %1").arg(name)};
}

QString Names(const QList<LevelSettings>& settings)
{
    QString names;
    for (const LevelSettings& s : settings) {
        if (s.IsDefault())
            names += u'-';
        else if (s == Named(s.name.front()))
            names += s.name;
        else
            names += u'?';
    }
    return names;
}

}  // namespace

class PackSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<TempDir>();
        path_ = QString::fromStdString(dir_->File("map.RBM"));
        settingsPath_ = levelsettings::SettingsPath(path_);
        WriteAll(path_, Pack(QStringLiteral("ABCDE")));
        undo_ = std::make_unique<QUndoStack>();
        pack_ = std::make_unique<LevelPack>(*undo_);
        QVERIFY(pack_->Open(path_));
    }
    void cleanup()
    {
        pack_.reset();
        undo_.reset();
        dir_.reset();
    }

    void settingsGoWithTheirLevels_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("argument");
        QTest::addColumn<QString>("after");  // the names of the rows after the change, as Names says

        QTest::newRow("save in place keeps them") << "replace" << QList<int>{1} << 0 << "abc-e";
        QTest::newRow("new level has none") << "insert" << QList<int>{} << 2 << "ab-c-e";
        QTest::newRow("duplicate copies them") << "duplicate" << QList<int>{1} << 0 << "abbc-e";
        QTest::newRow("delete takes them away") << "remove" << QList<int>{0, 3} << 0 << "bce";
        QTest::newRow("move up") << "shift" << QList<int>{2} << -1 << "acb-e";
        QTest::newRow("drag two to the end") << "drag" << QList<int>{0, 2} << 5 << "b-eac";
        QTest::newRow("renamed") << "name" << QList<int>{3} << 0 << "abcde";
    }
    void settingsGoWithTheirLevels()
    {
        QFETCH(QString, operation);
        QFETCH(QList<int>, rows);
        QFETCH(int, argument);
        QFETCH(QString, after);
        // Every level but D has settings of its own; giving them is one step each.
        for (int row : {0, 1, 2, 4})
            QVERIFY(pack_->SetSettings(row, Named(QChar(u'a' + row)), QStringLiteral("name")).ok());
        undo_->clear();
        const QString before = QStringLiteral("abc-e");
        QCOMPARE(Names(pack_->AllSettings()), before);

        PackResult result;
        const QByteArray x = LevelNamed(u'X');
        if (operation == u"replace")
            result = pack_->Replace(rows.front(), x);
        else if (operation == u"insert")
            result = pack_->Insert(argument, {x}, QStringLiteral("new"));
        else if (operation == u"duplicate")
            result = pack_->Insert(rows.front() + 1, {pack_->LevelBytes(rows.front())}, QStringLiteral("duplicate"), false,
                                   {pack_->Settings(rows.front())});
        else if (operation == u"remove")
            result = pack_->Remove(rows);
        else if (operation == u"shift")
            result = pack_->Shift(rows, argument);
        else if (operation == u"drag")
            result = pack_->MoveBefore(rows, argument);
        else if (operation == u"name")
            result = pack_->SetSettings(rows.front(), Named(u'd'), QStringLiteral("name"));
        QVERIFY(result.ok());
        QCOMPARE(Names(pack_->AllSettings()), after);
        QCOMPARE(undo_->count(), 1);
        // The file beside holds them: a pack that reads the files again finds the same.
        QCOMPARE(Names(Reopened()), after);

        undo_->undo();
        QCOMPARE(Names(pack_->AllSettings()), before);
        QCOMPARE(Names(Reopened()), before);
        undo_->redo();
        QCOMPARE(Names(Reopened()), after);
    }

    // The plain save appends the level with its settings, also when another program added levels
    // to the file since the pack last read it (the pack reads it again and finds the level).
    void plainSaveKeepsTheLevelsSettings_data()
    {
        QTest::addColumn<QString>("addedBehind");  // levels another program appended first
        QTest::addColumn<QString>("after");
        QTest::newRow("file as the pack knows it") << "" << "abc-e-x";
        QTest::newRow("file grown behind the pack") << "F" << "abc-e--x";
    }
    void plainSaveKeepsTheLevelsSettings()
    {
        QFETCH(QString, addedBehind);
        QFETCH(QString, after);
        for (int row : {0, 1, 2, 4})
            QVERIFY(pack_->SetSettings(row, Named(QChar(u'a' + row)), QStringLiteral("name")).ok());
        QVERIFY(pack_->SaveAppended(LevelNamed(u'F'), false).ok());  // a level without settings first
        if (!addedBehind.isEmpty()) {
            QFile file(path_);
            QVERIFY(file.open(QIODevice::Append));
            file.write(Pack(addedBehind));
        }
        QVERIFY(pack_->SaveAppended(LevelNamed(u'X'), false, Named(u'x')).ok());
        QCOMPARE(Names(pack_->AllSettings()), after);
        QCOMPARE(pack_->EditedRow(), int(after.size()) - 1);
        QCOMPARE(Names(Reopened()), after);
    }

    // A map file that cannot be written (a full disk) leaves the settings file as it was too, so
    // no level loses its settings to a change that did not happen; undo and redo likewise.
    void failedMapWriteLeavesTheSettingsAsTheyWere_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("delete") << "remove";
        QTest::newRow("save in place") << "replace";
        QTest::newRow("undo of a delete") << "undo";
        QTest::newRow("redo of a delete") << "redo";
    }
    void failedMapWriteLeavesTheSettingsAsTheyWere()
    {
        QFETCH(QString, operation);
        // Levels without settings after A to E, so that the map file is the larger of the two.
        WriteAll(path_, Pack(QStringLiteral("ABCDE") + QString(40, u'F')));
        QVERIFY(pack_->Open(path_));
        for (int row : {0, 1, 2, 4})
            QVERIFY(pack_->SetSettings(row, Named(QChar(u'a' + row)), QStringLiteral("name")).ok());
        if (operation == u"undo" || operation == u"redo") {
            QVERIFY(pack_->Remove({1}).ok());
            if (operation == u"redo")
                undo_->undo();
        }
        const QByteArray mapBefore = ReadAll(path_);
        const QByteArray settingsBefore = ReadAll(settingsPath_);
        const QString namesBefore = Names(pack_->AllSettings());
        const int index = undo_->index();
        {
            // Room for the new settings file, none for the map file.
            const FileSizeLimit limit(settingsBefore.size() + 64);
            QVERIFY2(mapBefore.size() > settingsBefore.size() + 64, "the map file must not fit under the limit");
            PackResult result;
            if (operation == u"remove")
                result = pack_->Remove({1});
            else if (operation == u"replace")
                result = pack_->Replace(1, LevelNamed(u'X'));
            else if (operation == u"undo")
                undo_->undo();
            else
                undo_->redo();
            if (operation == u"remove" || operation == u"replace")
                QCOMPARE(result.problem, PackResult::WriteFailed);
        }
        QCOMPARE(undo_->index(), index);
        QCOMPARE(ReadAll(path_), mapBefore);
        QCOMPARE(ReadAll(settingsPath_), settingsBefore);
        QCOMPARE(Names(pack_->AllSettings()), namesBefore);
        QCOMPARE(Names(Reopened()), namesBefore);
        QCOMPARE(QDir(dir_->Path().c_str()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no new file left
    }

    // Another program rewrote the map file: levels it left alone keep their settings wherever they
    // went, a level it changed loses them, two copies of one level keep theirs in their order.
    void anotherProgramsEditKeepsTheSettingsOfUnchangedLevels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("names");

        QTest::newRow("unchanged") << "ABCDE" << "abcde";
        QTest::newRow("one level changed") << "AXCDE" << "a-cde";
        QTest::newRow("a level put in front") << "XABCDE" << "-abcde";
        QTest::newRow("reversed") << "EDCBA" << "edcba";
        QTest::newRow("a level taken out") << "ABDE" << "abde";
        QTest::newRow("a level twice") << "ABCDEB" << "abcde-";
    }
    void anotherProgramsEditKeepsTheSettingsOfUnchangedLevels()
    {
        QFETCH(QString, file);
        QFETCH(QString, names);
        for (int row = 0; row < 5; ++row)
            QVERIFY(pack_->SetSettings(row, Named(QChar(u'a' + row)), QStringLiteral("name")).ok());
        WriteAll(path_, Pack(file));
        QVERIFY(pack_->Reload());
        QCOMPARE(Names(pack_->AllSettings()), names);
    }

    void settingsFileThatCannotBeUsedIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("problem");

        QTest::newRow("not JSON") << QByteArray("{\"format\": ") << int(levelsettings::Problem::NotJson);
        QTest::newRow("another program's JSON") << QByteArray("{\"levels\": []}") << int(levelsettings::Problem::Foreign);
        QTest::newRow("a newer version")
            << QByteArray("{\"format\": \"raybench2-level-settings\", \"version\": 9, \"levels\": []}")
            << int(levelsettings::Problem::Foreign);
        QTest::newRow("a list, not an object") << QByteArray("[1, 2]") << int(levelsettings::Problem::Foreign);
    }
    void settingsFileThatCannotBeUsedIsKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, problem);
        WriteAll(settingsPath_, content);
        QVERIFY(pack_->Reload());
        QCOMPARE(int(pack_->SettingsRead().problem), problem);
        QCOMPARE(Names(pack_->AllSettings()), QStringLiteral("-----"));

        // The pack's own changes leave it alone...
        QVERIFY(pack_->Shift({0}, 1).ok());
        QVERIFY(pack_->Remove({4}).ok());
        QCOMPARE(ReadAll(path_), Pack(QStringLiteral("BACD")));
        QCOMPARE(ReadAll(settingsPath_), content);
        // ...until the designer changes a setting: then the file is the pack's.
        QVERIFY(pack_->SetSettings(1, Named(u'a'), QStringLiteral("name")).ok());
        QCOMPARE(Names(Reopened()), QStringLiteral("-a--"));
    }

    void packWithoutSettingsMakesNoFile()
    {
        QVERIFY(pack_->Shift({0}, 1).ok());
        QVERIFY(pack_->Insert(0, {LevelNamed(u'X')}, QStringLiteral("new")).ok());
        QVERIFY(!QFile::exists(settingsPath_));
    }

    // A settings file written by hand: entries this version cannot use are passed over.
    void entriesThatCannotBeUsedArePassedOver_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("names");

        const QByteArray key = levelsettings::LevelKey(LevelNamed(u'B'));
        QTest::newRow("good") << "{\"level\": 2, \"sha1\": \"" + key + "\", \"sectors\": \"exactly-one\", \"name\": \"b\", \"notes\": \"notes of b\"}"
                              << "-b---";
        QTest::newRow("no place") << "{\"sha1\": \"" + key + "\", \"name\": \"b\"}" << "-----";
        QTest::newRow("short hash") << QByteArray("{\"level\": 2, \"sha1\": \"abc\", \"name\": \"b\"}") << "-----";
        QTest::newRow("a number") << QByteArray("7") << "-----";
        QTest::newRow("unknown rule") << "{\"level\": 2, \"sha1\": \"" + key + "\", \"sectors\": \"two\", \"name\": \"b\", \"notes\": \"notes of b\"}"
                                      << "-?---";
    }
    void entriesThatCannotBeUsedArePassedOver()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, names);
        WriteAll(settingsPath_, "{\"format\": \"raybench2-level-settings\", \"version\": 1, \"levels\": [" + entry + "]}");
        QVERIFY(pack_->Reload());
        QCOMPARE(int(pack_->SettingsRead().problem), int(levelsettings::Problem::None));
        QCOMPARE(Names(pack_->AllSettings()), names);
    }

private:
    QList<LevelSettings> Reopened()
    {
        QUndoStack undo;
        LevelPack pack(undo);
        if (!pack.Open(path_))
            return {};
        return pack.AllSettings();
    }

    std::unique_ptr<TempDir> dir_;
    QString path_;
    QString settingsPath_;
    std::unique_ptr<QUndoStack> undo_;
    std::unique_ptr<LevelPack> pack_;
};

QTEST_GUILESS_MAIN(PackSettingsTest)
#include "packsettings_test.moc"
