// The level pack on disk: every change gives the expected bytes, undo and redo write them back,
// a failed write or a file changed behind the pack changes nothing.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <atomic>

#include "file_size_limit.h"
#include "letter_levels.h"
#include "levelpack.h"
#include "mapfile.h"
#include "mapreader.h"
#include "packfile.h"
#include "tempdir.h"

// Checks the pack's changes against a real file in a temporary folder, with levels named by single
// letters so that an expected order reads as a word such as "ABXDE". A case makes its changes
// through LevelPack and then compares what must stay in step: the bytes on disk, the list in
// memory, the edited row and the undo history. Undo and redo go through the shared QUndoStack,
// which returns nothing, so their failures are caught from the stepFailed signal. Qt Test runs
// init() before and cleanup() after every data row, so no row sees the files or history of
// another.
class LevelPackTest : public QObject {
    Q_OBJECT
private slots:
    // Every case starts from a pack of A to E; X is a level that comes from elsewhere.
    void init()
    {
        // The order matters: the folder gives the path, the file has to be there before Open()
        // reads it, and the pack takes a reference to the history, which therefore has to exist
        // first.
        dir_ = std::make_unique<TempDir>();
        path_ = QString::fromStdString(dir_->File("map.RBM"));
        WriteAll(path_, Pack(QStringLiteral("ABCDE")));
        undo_ = std::make_unique<QUndoStack>();
        pack_ = std::make_unique<LevelPack>(*undo_);
        QVERIFY(pack_->Open(path_));
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(): the pack refers to the history and works on a
        // file in the folder, so it goes before both.
        pack_.reset();
        undo_.reset();
        dir_.reset();
    }

    // Rows are counted from 0 in the pack as it was before the operation. What "argument" means
    // depends on the operation: a row to insert at, a distance to shift by, or a row to drop
    // before.
    void operationGivesBytesAndUndoRedoWritesThemBack_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("argument");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("editedBefore");
        // The edited row follows its level and not its number, so most rows here place it where
        // the change has to move it; -1 means that no level of the pack is being edited.
        QTest::addColumn<int>("editedAfter");

        // Saving into a row makes it the edited one: row 0 was edited before, row 2 is afterwards,
        // and undo has to bring back 0.
        QTest::newRow("save in place") << "replace" << QList<int>{2} << 0 << "ABXDE" << 0 << 2;
        // X goes in at row 2, so the edited D moves from row 3 to row 4. In the next row X goes in
        // behind D, which stays at 3.
        QTest::newRow("new after the selected") << "insert" << QList<int>{} << 2 << "ABXCDE" << 3 << 4;
        QTest::newRow("new at the end") << "insert" << QList<int>{} << 5 << "ABCDEX" << 3 << 3;
        QTest::newRow("duplicate") << "duplicate" << QList<int>{1} << 0 << "ABBCDE" << 1 << 1;
        QTest::newRow("delete one") << "remove" << QList<int>{0} << 0 << "BCDE" << 3 << 2;
        // The rows come unsorted and both count in the old pack: D and B go. Removing them one by
        // one from the top without sorting could hit a wrong level. The edited E loses two rows
        // before it, 4 to 2.
        QTest::newRow("delete several") << "remove" << QList<int>{3, 1} << 0 << "ACE" << 4 << 2;
        // With its level gone there is no edited row, but undo brings back both the level and the
        // mark at row 2.
        QTest::newRow("delete the edited level") << "remove" << QList<int>{2} << 0 << "ABDE" << 2 << -1;
        QTest::newRow("move up") << "shift" << QList<int>{2} << -1 << "ACBDE" << 2 << 1;
        // Rows that do not touch move each on their own: A changes places with B, and C with D.
        // The edited B is not selected, yet it is pushed from row 1 to row 0.
        QTest::newRow("move down, two apart") << "shift" << QList<int>{0, 2} << 1 << "BADCE" << 1 << 0;
        // Adjacent rows move as one block: D jumps over B and C together, so the edited row goes
        // from 3 to 1, not to 2.
        QTest::newRow("move a block down") << "shift" << QList<int>{1, 2} << 1 << "ADBCE" << 3 << 1;
        QTest::newRow("drag to the top") << "drag" << QList<int>{3} << 0 << "DABCE" << 0 << 1;
        // The target counts rows before anything is taken out, so 5 means behind the last of five
        // levels. A and C keep their order there, and the edited C goes from 2 to 4.
        QTest::newRow("drag two to the end") << "drag" << QList<int>{0, 2} << 5 << "BDEAC" << 2 << 4;
        QTest::newRow("drag into the middle") << "drag" << QList<int>{4} << 2 << "ABECD" << 4 << 2;
        QTest::newRow("append from file") << "append" << QList<int>{} << 0 << "ABCDEXX" << 4 << 4;
        QTest::newRow("restore at the top") << "restore" << QList<int>{} << 0 << "XXABCDE" << 4 << 6;
        // The list names the old row for each new place: old row 4 comes first, then 2, 0, 3 and
        // 1, which gives ECADB. The edited A was row 0 and now stands at 2.
        QTest::newRow("reorder all") << "reorder" << QList<int>{4, 2, 0, 3, 1} << 0 << "ECADB" << 0 << 2;
        QTest::newRow("reorder, the edited level last") << "reorder" << QList<int>{1, 2, 3, 4, 0} << 0 << "BCDEA" << 0 << 4;
        QTest::newRow("reorder with no edited level") << "reorder" << QList<int>{1, 0, 2, 3, 4} << 0 << "BACDE" << -1 << -1;
    }
    void operationGivesBytesAndUndoRedoWritesThemBack()
    {
        QFETCH(QString, operation);
        QFETCH(QList<int>, rows);
        QFETCH(int, argument);
        QFETCH(QString, after);
        QFETCH(int, editedBefore);
        QFETCH(int, editedAfter);
        // Marked before the operation, since the step has to carry the edited row from before the
        // change for undo to restore it.
        pack_->MarkEditedRow(editedBefore);

        PackResult result;
        const QByteArray x = LevelNamed(u'X');
        if (operation == u"replace")
            result = pack_->Replace(rows.front(), x);
        else if (operation == u"insert")
            result = pack_->Insert(argument, {x}, QStringLiteral("new"));
        else if (operation == u"duplicate")
            result = pack_->Insert(rows.front() + 1, {pack_->LevelBytes(rows.front())}, QStringLiteral("duplicate"));
        else if (operation == u"remove")
            result = pack_->Remove(rows);
        else if (operation == u"shift")
            result = pack_->Shift(rows, argument);
        else if (operation == u"drag")
            result = pack_->MoveBefore(rows, argument);
        else if (operation == u"append")
            result = pack_->Insert(pack_->Count(), {x, x}, QStringLiteral("append"));
        else if (operation == u"restore")
            result = pack_->Insert(0, {x, x}, QStringLiteral("restore"));
        else if (operation == u"reorder")
            result = pack_->Reorder(rows, QStringLiteral("sort"));
        // The operation has to report success itself; the file and the list are checked separately
        // below.
        QVERIFY(result.ok());

        const QByteArray before = Pack(QStringLiteral("ABCDE"));
        QCOMPARE(ReadAll(path_), Pack(after));
        QCOMPARE(pack_->Levels(), Levels(after));
        QCOMPARE(pack_->EditedRow(), editedAfter);
        // One call is one step, even when it moves, deletes or inserts several levels, so a single
        // undo takes the whole of it back.
        QCOMPARE(undo_->count(), 1);

        undo_->undo();
        QCOMPARE(ReadAll(path_), before);
        QCOMPARE(pack_->Levels(), Levels(QStringLiteral("ABCDE")));
        QCOMPARE(pack_->EditedRow(), editedBefore);

        // Redo has to restore the edited row as well as the bytes, though nothing marks a row
        // between the undo and this point.
        undo_->redo();
        QCOMPARE(ReadAll(path_), Pack(after));
        QCOMPARE(pack_->EditedRow(), editedAfter);
    }

    void changeThatChangesNothingIsNoStep_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("save of an unchanged level") << "replace";
        QTest::newRow("move the top row up") << "up";
        QTest::newRow("move the last row down") << "down";
        // Dropping rows 1 and 2 before row 2 aims inside the block being moved, so B and C come
        // back to where they were.
        QTest::newRow("drop rows where they are") << "drop";
        QTest::newRow("delete a row past the end") << "remove";
        QTest::newRow("reorder into the same order") << "same order";
        // A reorder has to name each row exactly once. This list has the right length, five, but
        // names row 1 twice and row 2 not at all.
        QTest::newRow("reorder with a row twice") << "row twice";
        // Six entries for five rows: checking only that no row is missing would let this through
        // and write A twice.
        QTest::newRow("reorder with a row twice, every row there") << "row twice, all there";
        QTest::newRow("reorder with a row missing") << "row missing";
        // Five different rows, so neither the length nor a search for repeats refuses it; row 5 is
        // past the end and row 0 is missing.
        QTest::newRow("reorder past the end") << "past the end";
    }
    void changeThatChangesNothingIsNoStep()
    {
        QFETCH(QString, operation);
        // Writing the same bytes again would leave the content equal, so the file's time is
        // compared too.
        const QDateTime written = QFileInfo(path_).lastModified();
        if (operation == u"replace")
            pack_->Replace(1, LevelNamed(u'B'));
        else if (operation == u"up")
            pack_->Shift({0}, -1);
        else if (operation == u"down")
            pack_->Shift({4}, 1);
        else if (operation == u"drop")
            pack_->MoveBefore({1, 2}, 2);
        else if (operation == u"remove")
            pack_->Remove({5});
        else if (operation == u"same order")
            QVERIFY(pack_->Reorder({0, 1, 2, 3, 4}, QStringLiteral("sort")).ok());
        else if (operation == u"row twice")
            QVERIFY(!pack_->Reorder({0, 1, 1, 3, 4}, QStringLiteral("sort")).ok());
        else if (operation == u"row twice, all there")
            QVERIFY(!pack_->Reorder({0, 0, 1, 2, 3, 4}, QStringLiteral("sort")).ok());
        else if (operation == u"row missing")
            QVERIFY(!pack_->Reorder({4, 3, 2, 1}, QStringLiteral("sort")).ok());
        else if (operation == u"past the end")
            QVERIFY(!pack_->Reorder({1, 2, 3, 4, 5}, QStringLiteral("sort")).ok());
        QCOMPARE(undo_->count(), 0);
        QCOMPARE(ReadAll(path_), Pack(QStringLiteral("ABCDE")));
        QCOMPARE(QFileInfo(path_).lastModified(), written);
    }

    // A write that fails keeps the old file and the list, says why, and pushes no step.
    void failedWriteKeepsFileAndList()
    {
        PackResult result;
        {
            // The limit holds only while this object lives. The inner block ends it before the
            // checks, and before any later write that has to succeed.
            const FileSizeLimit limit(10);
            result = pack_->Remove({0});
        }
        QCOMPARE(result.problem, PackResult::WriteFailed);
        QCOMPARE(rb::EnglishText(result.fileError), std::string("File too large"));
        QCOMPARE(ReadAll(path_), Pack(QStringLiteral("ABCDE")));
        QCOMPARE(pack_->Levels(), Levels(QStringLiteral("ABCDE")));
        QCOMPARE(undo_->count(), 0);
        for (const QString& name : QDir(QString::fromStdString(dir_->Path().string())).entryList(QDir::Files))
            QVERIFY2(!name.contains(QStringLiteral(".new-")), qPrintable(name));  // no new file left behind
    }

    // An undo whose write fails leaves the list as the file holds it and says so.
    void failedUndoKeepsFileAndList()
    {
        // Done before the limit is set, so that the history holds a step whose undo then has to
        // write five levels.
        QVERIFY(pack_->Remove({0}).ok());
        QList<PackResult> failures;
        connect(pack_.get(), &LevelPack::stepFailed, this, [&](const PackResult& r) { failures.push_back(r); });
        {
            const FileSizeLimit limit(10);
            undo_->undo();
        }
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.front().problem, PackResult::WriteFailed);
        QCOMPARE(ReadAll(path_), Pack(QStringLiteral("BCDE")));
        QCOMPARE(pack_->Levels(), Levels(QStringLiteral("BCDE")));
    }

    // An undo or redo that cannot write changes nothing, the history included: once the file can
    // be written again the same step is the one taken back or done again.
    void failedStepStaysWhereItWas_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("redo");
        QTest::addColumn<QString>("afterRetry");
        // The two deletes leave ADE. Undoing the later one puts B back: ABDE.
        QTest::newRow("undo on a full disk") << "full disk" << false << "ABDE";  // the later delete undone
        QTest::newRow("undo of a file changed behind") << "changed" << false << "ABDE";
        // Here both deletes were undone first, so the pack is ABCDE and the next redo takes out
        // row 2, the C. That gives ABDE as well, by the other way.
        QTest::newRow("redo on a full disk") << "full disk" << true << "ABDE";  // the earlier delete redone
        QTest::newRow("redo of a file changed behind") << "changed" << true << "ABDE";
    }
    void failedStepStaysWhereItWas()
    {
        QFETCH(QString, failure);
        QFETCH(bool, redo);
        QFETCH(QString, afterRetry);
        QVERIFY(pack_->Remove({2}).ok());  // ABDE
        QVERIFY(pack_->Remove({1}).ok());  // ADE
        if (redo) {
            undo_->undo();
            undo_->undo();
        }
        const QByteArray before = ReadAll(path_);
        // QUndoStack moves its index when a command is undone or redone, whether or not the
        // command managed to write. The index is 2 for the undo rows and 0 for the redo rows, and
        // has to be the same after the failure.
        const int index = undo_->index();
        QList<PackResult> failures;
        connect(pack_.get(), &LevelPack::stepFailed, this, [&](const PackResult& r) { failures.push_back(r); });

        if (failure == u"full disk") {
            const FileSizeLimit limit(10);
            redo ? undo_->redo() : undo_->undo();
        } else {
            WriteAll(path_, Pack(QStringLiteral("XY")));
            redo ? undo_->redo() : undo_->undo();
            WriteAll(path_, before);  // put back as it was: the pack may write it again
        }
        QCOMPARE(failures.size(), 1);
        QCOMPARE(undo_->index(), index);
        QCOMPARE(ReadAll(path_), before);

        // The same call again, now that the file can be written. If the failed try had used up the
        // step, this would take the neighbouring one or none.
        redo ? undo_->redo() : undo_->undo();
        QCOMPARE(ReadAll(path_), Pack(afterRetry));
        QCOMPARE(pack_->Levels(), Levels(afterRetry));
        // Still the one failure from before: the retry may not report another.
        QCOMPARE(failures.size(), 1);
    }

    // A step that failed is still there after a new change is made on top of it.
    void failedUndoIsNotDroppedByTheNextChange()
    {
        QVERIFY(pack_->Remove({2}).ok());  // ABDE
        QVERIFY(pack_->Remove({0}).ok());  // BDE
        {
            const FileSizeLimit limit(10);
            undo_->undo();
        }
        // Pushing a command drops the steps above the index. Had the failed undo lowered it to 1,
        // this push would have thrown away the delete of A.
        QVERIFY(pack_->Insert(3, {LevelNamed(u'X')}, QStringLiteral("new")).ok());  // BDEX
        // The first undo takes X out again and the second puts A back. The delete of C is older
        // and stays done, hence ABDE.
        undo_->undo();
        undo_->undo();
        QCOMPARE(ReadAll(path_), Pack(QStringLiteral("ABDE")));
    }

    // Whatever the pack writes the editor and the tools read back: a change that would take the
    // file past the reader's limit is refused before anything is written.
    void changePastTheReadersLimitIsRefused_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("insert") << "insert";
        QTest::newRow("save in place") << "replace";
        QTest::newRow("undo of a delete") << "undo";
    }
    void changePastTheReadersLimitIsRefused()
    {
        QFETCH(QString, operation);
        // Not a level, but the pack keeps bytes as they are; only the size matters here.
        const QByteArray huge(static_cast<qsizetype>(rb::kMaxMapFileBytes) - Pack(QStringLiteral("ABCD")).size(), 'x');
        QList<PackResult> failures;
        connect(pack_.get(), &LevelPack::stepFailed, this, [&](const PackResult& r) { failures.push_back(r); });
        PackResult result;
        if (operation == u"insert") {
            // The pack still holds A to E, while the block was sized to fill the file next to A to
            // D, so the result would be too large by the size of E.
            result = pack_->Insert(0, {huge}, QStringLiteral("new"));
        } else if (operation == u"replace") {
            QVERIFY(pack_->Replace(0, huge.left(huge.size() - LevelNamed(u'E').size())).ok());  // at the limit
            result = pack_->Replace(0, huge);
        } else {
            // With E gone, the bytes appended below bring the file to the limit less the size of E
            // plus one byte. That still fits, but putting E back would end one byte past the
            // limit.
            QVERIFY(pack_->Remove({4}).ok());  // ABCD
            // The plain save appends past the history: the delete's undo would now pass the limit.
            const QByteArray rest = huge.left(huge.size() - LevelNamed(u'E').size() + 1);
            // With false the level is added at the end; with true it takes the place of the whole
            // file. Neither is a step, so the undo that follows takes back the delete.
            QVERIFY(pack_->SaveAppended(rest, false).ok());
            undo_->undo();
            // value() gives a default result when no failure was reported, so the comparison below
            // fails instead of reading past the end of the list.
            result = failures.value(0);
        }
        const QByteArray onDisk = ReadAll(path_);
        QCOMPARE(result.problem, PackResult::WriteFailed);
        QCOMPARE(result.fileError, rb::FileError::Of(rb::FileProblem::WouldBeTooLarge));
        QCOMPARE(ReadAll(path_), onDisk);
        QVERIFY(QFileInfo(path_).size() <= qint64(rb::kMaxMapFileBytes));
        // The list in memory has to match the file after the refusal too, not only the file
        // itself.
        QCOMPARE(pack::Join(pack_->Levels()), onDisk);
    }

    // A pack's file reached through a link stays a link: every write goes to the file it leads to.
    void linkedFileIsWrittenThrough_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("after");
        QTest::newRow("delete") << "delete" << "BCDE";
        QTest::newRow("undo of a delete") << "undo" << "ABCDE";
        QTest::newRow("plain save appending") << "append" << "ABCDEX";
        QTest::newRow("plain save replacing the file") << "replace whole" << "X";
    }
    void linkedFileIsWrittenThrough()
    {
        QFETCH(QString, operation);
        QFETCH(QString, after);
        QVERIFY(QDir(QString::fromStdString(dir_->Path().string())).mkdir(QStringLiteral("real")));
        const QString real = QString::fromStdString(dir_->File("real/levels.RBM"));
        QVERIFY(QFile::rename(path_, real));
        // The target is relative and counts from the folder the link lies in, not from the folder
        // the test runs in.
        QVERIFY(QFile::link(QStringLiteral("real/levels.RBM"), path_));
        // init() opened this path while it was still a plain file, so the pack has to open it
        // again as a link.
        QVERIFY(pack_->Open(path_));

        if (operation == u"delete" || operation == u"undo")
            QVERIFY(pack_->Remove({0}).ok());
        if (operation == u"undo")
            undo_->undo();
        if (operation == u"append" || operation == u"replace whole")
            QVERIFY(pack_->SaveAppended(LevelNamed(u'X'), operation == u"replace whole").ok());

        // A write that renamed a new file over the path would replace the link by a plain file and
        // leave the real one old. This line catches the first, the next one the second.
        QCOMPARE(QFileInfo(path_).symLinkTarget(), QFileInfo(real).absoluteFilePath());
        QCOMPARE(ReadAll(real), Pack(after));
        QCOMPARE(pack_->Levels(), Levels(after));
        QVERIFY(!pack_->ChangedOnDisk());
    }

    void fileChangedBehindThePackIsNotWrittenOver_data()
    {
        QTest::addColumn<QByteArray>("theirs");
        QTest::newRow("a level added") << Pack(QStringLiteral("ABCDEX"));
        // D and E change places, so the size tells nothing and only the bytes show the change.
        QTest::newRow("same size, other bytes") << Pack(QStringLiteral("ABCED"));
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("not a map any more") << QByteArray("hello\n");
        // A marker and not content: the test removes the file when it meets it.
        QTest::newRow("removed") << QByteArray("<remove>");
    }
    void fileChangedBehindThePackIsNotWrittenOver()
    {
        QFETCH(QByteArray, theirs);
        QVERIFY(pack_->Remove({4}).ok());  // one step to undo later
        if (theirs == "<remove>")
            QFile::remove(path_);
        else
            WriteAll(path_, theirs);
        const QByteArray onDisk = QFile::exists(path_) ? ReadAll(path_) : QByteArray("<none>");
        QVERIFY(pack_->ChangedOnDisk());

        QCOMPARE(pack_->Remove({0}).problem, PackResult::ChangedOnDisk);
        QCOMPARE(pack_->Replace(1, LevelNamed(u'X')).problem, PackResult::ChangedOnDisk);
        QList<PackResult> failures;
        connect(pack_.get(), &LevelPack::stepFailed, this, [&](const PackResult& r) { failures.push_back(r); });
        undo_->undo();
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.front().problem, PackResult::ChangedOnDisk);
        QCOMPARE(QFile::exists(path_) ? ReadAll(path_) : QByteArray("<none>"), onDisk);
        // The refusal does not take in the other content either: the list stays as the pack last
        // wrote it until it is read again.
        QCOMPARE(pack_->Levels(), Levels(QStringLiteral("ABCD")));
    }

    // A touch that changes no byte is no change: the bytes decide, not the time.
    void touchedFileIsNotAChange()
    {
        QFile file(path_);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // An hour ahead, so the time differs for certain even where file times are coarse.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(!pack_->ChangedOnDisk());
        QVERIFY(pack_->Remove({0}).ok());
    }

    // After reading again the pack shows the other writer's file; older steps no longer touch it.
    void reloadShowsTheirFileAndOldStepsDoNothing()
    {
        QVERIFY(pack_->Remove({0}).ok());
        WriteAll(path_, Pack(QStringLiteral("XY")));
        QVERIFY(pack_->Reload());
        QCOMPARE(pack_->Levels(), Levels(QStringLiteral("XY")));
        // This step would put A back in front of the levels it knew. After Reload() those are
        // gone, so writing it would destroy the other file.
        undo_->undo();
        QCOMPARE(ReadAll(path_), Pack(QStringLiteral("XY")));
        QCOMPARE(pack_->Levels(), Levels(QStringLiteral("XY")));
    }

    void brokenFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("text") << QByteArray("hello\r\n") << "wiersz 1";
        // The first level is whole and the second lacks its last five bytes. One broken level
        // makes the whole file refused; A is not taken alone.
        QTest::newRow("a level cut short") << Pack(QStringLiteral("AB")).chopped(5) << "wiersz";
        QTest::newRow("a folder") << QByteArray("<folder>") << "";
    }
    void brokenFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString other = QString::fromStdString(dir_->File("other.RBM"));
        if (bytes == "<folder>")
            QDir().mkdir(other);
        else
            WriteAll(other, bytes);
        // Marked so that a failed Open() which had already reset the edited row would be noticed.
        pack_->MarkEditedRow(2);
        QString why;
        QVERIFY(!pack_->Open(other, &why));
        // The data row gives only a part of the message, while some message has to be there for
        // every row.
        QVERIFY2(why.contains(error) && !why.isEmpty(), qPrintable(why));
        QCOMPARE(pack_->Path(), path_);
        QCOMPARE(pack_->Levels(), Levels(QStringLiteral("ABCDE")));
        QCOMPARE(pack_->EditedRow(), 2);
        QVERIFY(pack_->Remove({0}).ok());  // and it still works on its own file
    }

    // Reading a file as levels reports its progress and can be stopped from another thread between
    // two chunks; a stopped reading gives nothing, and the pack does not take it.
    void readingIsWatchedAndStopped_data()
    {
        QTest::addColumn<int>("stopAfterChunks");  // 0: never
        QTest::newRow("read whole") << 0;
        QTest::newRow("stopped after the first chunk") << 1;
        QTest::newRow("stopped after three chunks") << 3;
    }
    void readingIsWatchedAndStopped()
    {
        QFETCH(int, stopAfterChunks);
        const QString other = QString::fromStdString(dir_->File("other.RBM"));
        QString letters;
        // 120 levels, so that the file spans more than the three chunks of 1000 bytes that the
        // longest stopped row needs.
        for (int i = 0; i < 40; ++i)
            letters += QStringLiteral("XYZ");
        WriteAll(other, Pack(letters));
        // The control keeps only a pointer to this flag, so the flag has to outlive the reading.
        // It is atomic because a stop may come from another thread, though here the progress call
        // sets it.
        std::atomic<bool> stop = false;
        QList<uint64_t> done;
        rb::MapScanControl control;
        control.chunkBytes = 1000;
        control.cancel = &stop;
        control.progress = [&](uint64_t bytes, uint64_t total) {
            QCOMPARE(total, uint64_t(Pack(letters).size()));
            done << bytes;
            // The report is stored before the comparison, so the size is at least 1 here and 0
            // never stops. With 3 the flag is set during the third report, and no fourth may
            // follow.
            if (done.size() == stopAfterChunks)
                stop = true;
        };
        const pack::ReadResult read = pack::ReadLevels(other, control);
        QVERIFY(std::is_sorted(done.begin(), done.end()));
        // Being stopped is not an error: the text stays empty in both cases, and a caller tells
        // them apart by "cancelled" and ok().
        QVERIFY(read.error.isEmpty());
        if (stopAfterChunks == 0) {
            QVERIFY(read.ok());
            QCOMPARE(done.back(), uint64_t(Pack(letters).size()));
            QCOMPARE(read.levels, Levels(letters));
            // Adopt() takes a reading that is already done, so the reading and the change of the
            // pack are two separate steps.
            QVERIFY(pack_->Adopt(other, read));
            QCOMPARE(pack_->Levels(), Levels(letters));
            return;
        }
        QCOMPARE(done.size(), stopAfterChunks);
        QVERIFY(read.cancelled);
        QVERIFY(!read.ok());
        QVERIFY(read.levels.isEmpty());
        // Refused before anything is changed: the pack keeps its path and its levels.
        QVERIFY(!pack_->Adopt(other, read));
        QCOMPARE(pack_->Path(), path_);
        QCOMPARE(pack_->Levels(), Levels(QStringLiteral("ABCDE")));
    }

    // The plain save appends behind the pack's back; the pack takes the level as its last.
    void appendedLevelJoinsThePack()
    {
        // Leaves a step in the history from before the append, to be undone after it.
        QVERIFY(pack_->Remove({0}).ok());
        QFile file(path_);
        QVERIFY(file.open(QIODevice::Append));
        file.write(LevelNamed(u'X'));
        file.close();
        // Called after the bytes are in the file. Without it the pack would take the longer file
        // for another writer's change and refuse to write.
        pack_->NoteAppended(LevelNamed(u'X'));
        QCOMPARE(pack_->Levels(), Levels(QStringLiteral("BCDEX")));
        // The appended level becomes the edited one: X is the last of BCDEX, row 4.
        QCOMPARE(pack_->EditedRow(), 4);
        QVERIFY(!pack_->ChangedOnDisk());
        undo_->undo();  // the delete comes back; the appended level stays
        QCOMPARE(ReadAll(path_), Pack(QStringLiteral("ABCDEX")));
    }

    // A pack whose file does not exist yet is empty and the first change creates it.
    void missingFileIsAnEmptyPack()
    {
        const QString fresh = QString::fromStdString(dir_->File("fresh.RBM"));
        QVERIFY(pack_->Open(fresh));
        QCOMPARE(pack_->Count(), 0);
        QVERIFY(pack_->Insert(0, {LevelNamed(u'A')}, QStringLiteral("new")).ok());
        QCOMPARE(ReadAll(fresh), Pack(QStringLiteral("A")));
        // Taking back the first change leads to a pack with no levels, so the file has to end up
        // without any bytes.
        undo_->undo();
        QCOMPARE(ReadAll(fresh), QByteArray());
    }

private:
    // Declared first and so destroyed last, after the pack and the history, if cleanup() has not
    // emptied it already.
    std::unique_ptr<TempDir> dir_;
    QString path_;
    // Held by pointer, like the pack, so that init() can build a new one for each case and
    // cleanup() can choose the order in which they go.
    std::unique_ptr<QUndoStack> undo_;
    std::unique_ptr<LevelPack> pack_;
};

QTEST_GUILESS_MAIN(LevelPackTest)
#include "levelpack_test.moc"
