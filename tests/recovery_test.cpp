// Unsaved work outlives the program: the level being edited is kept a moment after each change,
// offered at the next start (before the map file is emptied), and restored as it was, even after
// the editor was killed; a second window in the same folder keeps its own and never takes another's.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRegularExpression>

#include "dialogs.h"
#include "editor_session.h"
#include "levelpack.h"
#include "mapfile.h"

extern char** environ;

namespace {

const QString kRecovery1 = QStringLiteral("raybench2-recovery-1.json");
const QString kRecovery2 = QStringLiteral("raybench2-recovery-2.json");

// The editor started as its own process in folder, killed with SIGKILL once it says its edits
// are made; returns what it printed (the level's bytes, base64, and its rule).
QStringList RunAndKill(const QString& folder, const QString& script)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QByteArray program = RB_VICTIM;
    QByteArray where = folder.toLocal8Bit();
    QByteArray what = script.toLocal8Bit();
    char* argv[] = {program.data(), where.data(), what.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    QByteArray printed;
    char buffer[4096];
    while (started && !printed.contains("ready\n")) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        printed.append(buffer, n);
    }
    close(out[0]);
    if (started) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return QString::fromLatin1(printed).split(u'\n', Qt::SkipEmptyParts);
}

QByteArray LevelBytes(TForm1& form)
{
    return QByteArray::fromStdString(rb::FormatMapRecord(SaveRecord(form.Document().State())));
}

}  // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { dialogs::SetQuestionAnswer({}); }

    void killedEditorsLevelIsRestored_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("pack");     // the pack's file in the question
        QTest::addColumn<int>("number");       // the level's number in the question
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("stateAfterRestore");  // what the Levels tab says of the level then
        QTest::addColumn<QString>("stateAfterBackup");   // and after "Przywróć poprzednią mapę"

        const QString notInPack = QStringLiteral("Edytowany poziom nie należy do pakietu: niezapisany");
        const QString unsaved1 = QStringLiteral("Edytowany poziom 1: niezapisane zmiany");
        QTest::newRow("new level, restored") << "new level" << "map.RBM" << 1 << true << notInPack << notInPack;
        QTest::newRow("saved level edited on, restored")
            << "saved level, edited on" << "map.RBM" << 1 << true << notInPack << unsaved1;
        QTest::newRow("level of another pack, restored")
            << "level of another pack" << "other.RBM" << 1 << true << unsaved1 << "";
        QTest::newRow("new level, discarded") << "new level" << "map.RBM" << 1 << false << "" << "";
    }
    void killedEditorsLevelIsRestored()
    {
        QFETCH(QString, script);
        QFETCH(QString, pack);
        QFETCH(int, number);
        QFETCH(bool, restore);
        QFETCH(QString, stateAfterRestore);
        QFETCH(QString, stateAfterBackup);
        EditorSession s;
        rb::TMapRecord other;
        other.Mode = 1;
        WriteFile(s.File("other.RBM"), QByteArray::fromStdString(rb::FormatMapRecord(other) + rb::FormatMapRecord(other)));
        const QStringList printed = RunAndKill(s.Folder(), script);
        QCOMPARE(printed.size(), 3);
        const QByteArray bytes = QByteArray::fromBase64(printed[0].toLatin1());
        const int rule = printed[1].toInt();
        QVERIFY(QFile::exists(s.File(kRecovery1)));
        const QByteArray mapBeforeStart = s.MapFile();

        QStringList asked;
        QByteArray mapWhenAsked;
        dialogs::SetQuestionAnswer([&](const QString& text, QMessageBox::StandardButtons) {
            asked << text;
            mapWhenAsked = s.MapFile();
            return restore ? QMessageBox::Yes : QMessageBox::No;
        });
        s.Open();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^Przywrócić niezapisany poziom z \\d\\d:\\d\\d \\(poziom %1 pakietu "
                                                   "'%2'\\)\\?$")
                                        .arg(number)
                                        .arg(QRegularExpression::escape(pack)))
                     .match(asked[0])
                     .hasMatch(),
                 qPrintable(asked[0]));
        QCOMPARE(mapWhenAsked, mapBeforeStart);  // asked before the map file is emptied
        QVERIFY(s.errors.empty());
        if (!restore) {
            QCOMPARE(s.form->Document().State(), LevelState());
            QVERIFY(!QFile::exists(s.File(kRecovery1)));
            return;
        }
        QCOMPARE(LevelBytes(*s.form), bytes);
        QCOMPARE(int(s.form->Document().State().sectorRule), rule);
        QCOMPARE(s.Find<QComboBox>("PreviewSectors")->currentIndex(), rule);
        // Unsaved, and kept again by this window.
        QCOMPARE(s.Find<QLabel>("PackState")->text(), stateAfterRestore);
        QCOMPARE(QFileInfo(s.form->Pack().Path()).fileName(), pack);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(s.File(kRecovery1)), 3000);

        // The previous run's levels come back from the backup, and the level takes its place among them.
        if (s.Find<QPushButton>("BPackRestore")->isEnabled()) {
            s.Click("BPackRestore");
            QTRY_COMPARE(s.Find<QLabel>("PackState")->text(), stateAfterBackup);
            QCOMPARE(LevelBytes(*s.form), bytes);
        }
        // Saved, nothing is left to recover.
        s.Click("BLevelSave");
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(s.File(kRecovery1)), 3000);
    }

    void secondWindowKeepsItsOwnAndNeverTakesTheOthers()
    {
        EditorSession s;
        s.Open();
        s.Do("mode 2; type GBU 5");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(s.File(kRecovery1)), 3000);
        const QByteArray first = ReadFile(s.File(kRecovery1));

        int asked = 0;
        dialogs::SetQuestionAnswer([&](const QString&, QMessageBox::StandardButtons) {
            ++asked;
            return QMessageBox::Yes;
        });
        std::unique_ptr<TForm1> second = StartEditor(s.Folder());
        QCOMPARE(asked, 0);
        QCOMPARE(second->Document().State(), LevelState());
        second->Document().SetText(edits::kMirrorsSlash, QStringLiteral("7"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(s.File(kRecovery2)), 3000);
        QCOMPARE(ReadFile(s.File(kRecovery1)), first);
        second.reset();
        QVERIFY(!QFile::exists(s.File(kRecovery2)));
        QCOMPARE(ReadFile(s.File(kRecovery1)), first);
    }

    // The file follows the unsaved work: made a moment after a change, gone once nothing is unsaved.
    void recoveryFileFollowsUnsavedWork_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QMessageBox::StandardButton>("answer");  // to "save changes?"
        QTest::addColumn<bool>("kept");

        QTest::newRow("nothing changed") << "" << QMessageBox::Cancel << false;
        QTest::newRow("changed") << "mode 2; type GBU 5" << QMessageBox::Cancel << true;
        QTest::newRow("changed, saved") << "mode 2; type GBU 5; click BLevelSave" << QMessageBox::Cancel << false;
        QTest::newRow("saved, changed and changed back")
            << "mode 2; click BLevelSave; type GBU 5; type GBU 0" << QMessageBox::Cancel << false;
        QTest::newRow("changed, new level, discarded") << "mode 2; type GBU 5; click BLevelNew" << QMessageBox::Discard << false;
        QTest::newRow("changed, new level, cancelled") << "mode 2; type GBU 5; click BLevelNew" << QMessageBox::Cancel << true;
    }
    void recoveryFileFollowsUnsavedWork()
    {
        QFETCH(QString, script);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, kept);
        dialogs::SetQuestionAnswer([&](const QString&, QMessageBox::StandardButtons) { return answer; });
        EditorSession s;
        s.Open();
        s.Do(script);
        QTest::qWait(2 * TForm1::kRecoveryDelayMs + 200);
        QCOMPARE(QFile::exists(s.File(kRecovery1)), kept);
        // Closed cleanly (the question answered with discard), nothing is left.
        dialogs::SetQuestionAnswer([&](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Discard; });
        QVERIFY(s.form->close());
        QVERIFY(!QFile::exists(s.File(kRecovery1)));
    }

    void unreadableRecoveryFileIsNamedAndKept()
    {
        EditorSession s;
        const QByteArray broken = "{\"format\": \"raybench2-recovery\", ";
        WriteFile(s.File(kRecovery1), broken);
        int asked = 0;
        dialogs::SetQuestionAnswer([&](const QString&, QMessageBox::StandardButtons) {
            ++asked;
            return QMessageBox::Yes;
        });
        s.Open();
        QCOMPARE(asked, 0);
        QCOMPARE(s.errors.size(), size_t(1));
        QVERIFY2(s.errors[0].text.startsWith(QStringLiteral("Nie można odczytać pliku przywracania '%1")
                                                 .arg(QDir::toNativeSeparators(s.File(kRecovery1)))),
                 qPrintable(s.errors[0].text));
        QCOMPARE(ReadFile(s.File(kRecovery1)), broken);
        // This window keeps its own work elsewhere.
        s.Do("mode 2; type GBU 5");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(s.File(kRecovery2)), 3000);
        QCOMPARE(ReadFile(s.File(kRecovery1)), broken);
    }
};

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
