#include "editsession.h"

#include <QFileInfo>
#include <QUndoStack>
#include <string_view>

#include "mapfile.h"
#include "mapreader.h"

namespace {

QByteArray LevelBytesOf(const rb::TMapRecord& record)
{
    return QByteArray::fromStdString(rb::FormatMapRecord(record));
}

// A change of the pack and the level's part of it as one undo step named name: the level's part
// is made only when the pack took its change, and a step the pack refused leaves nothing behind.
template <typename PackStep, typename LevelStep>
PackResult StepWithLevel(QUndoStack& undo, const QString& name, PackStep packStep, LevelStep levelStep)
{
    undo.beginMacro(name);
    const PackResult result = packStep();
    if (result.ok())
        levelStep();
    undo.endMacro();
    if (!result.ok())
        undo.undo();  // the step is empty; taken back, the next change drops it
    return result;
}

}  // namespace

EditSession::EditSession(const QString& workingMap)
    : workingMap_(workingMap), pack_(document_.UndoStack())
{
}

QString EditSession::BackupPath() const
{
    return workingMap_ + QString::fromStdString(rb::kBackupSuffix);
}

bool EditSession::PackIsWorkingMap() const
{
    return QFileInfo(pack_.Path()) == QFileInfo(workingMap_);
}

bool EditSession::EditsRow() const
{
    const int row = pack_.EditedRow();
    return row >= 0 && row < pack_.Count();
}

int EditSession::EditedNumber() const
{
    return EditsRow() ? pack_.EditedRow() + 1 : pack_.Count() + 1;
}

bool EditSession::LevelDiffers() const
{
    if (!EditsRow())
        return !(document_.State() == LevelState());
    const int row = pack_.EditedRow();
    if (document_.State().sectorRule != pack_.Settings(row).sectors)
        return true;
    try {
        return LevelBytesOf(SaveRecord(document_.State())) != pack_.LevelBytes(row);
    } catch (const EditTextError&) {
        return true;  // a text that is no number is a change the pack does not hold
    }
}

LevelSettings EditSession::EditedSettings() const
{
    LevelSettings settings = EditsRow() ? pack_.Settings(pack_.EditedRow()) : LevelSettings();
    settings.sectors = document_.State().sectorRule;
    return settings;
}

bool EditSession::OpenRow(int row, const QString& stepName)
{
    if (row < 0 || row >= pack_.Count())
        return false;
    const QByteArray& level = pack_.LevelBytes(row);
    const rb::MapReadResult read = rb::ParseMapFile(std::string_view(level.constData(), static_cast<size_t>(level.size())));
    if (!read.ok() || read.records.size() != 1)
        return false;  // never: the pack holds only levels the reader accepted
    // The row marked and the level shown are one step: undo goes back to the level before.
    QUndoStack& undo = document_.UndoStack();
    undo.beginMacro(stepName);
    pack_.SetEditedRow(row);
    document_.Open(read.records.front(), pack_.Settings(row).sectors);
    undo.endMacro();
    return true;
}

PackResult EditSession::NewLevel(int row, const QString& stepName)
{
    const rb::TMapRecord empty;
    return StepWithLevel(
        document_.UndoStack(), stepName, [&] { return pack_.Insert(row, {LevelBytesOf(empty)}, stepName, true); },
        [&] { document_.Open(empty); });
}

PackResult EditSession::SaveLevel(const QByteArray& bytes, const QString& appendName)
{
    if (EditsRow())
        return pack_.Replace(pack_.EditedRow(), bytes, EditedSettings());
    // A level that is not in the pack joins it at the end.
    return pack_.Insert(pack_.Count(), {bytes}, appendName, true, {EditedSettings()});
}

PackResult EditSession::ChooseSectorRule(rb::SectorRule rule, const QString& stepName)
{
    if (!EditsRow()) {
        document_.SetSectorRule(rule);  // goes into the pack with the level when it is saved
        return {};
    }
    LevelSettings settings = pack_.Settings(pack_.EditedRow());
    settings.sectors = rule;
    return StepWithLevel(
        document_.UndoStack(), stepName, [&] { return pack_.SetSettings(pack_.EditedRow(), settings, stepName); },
        [&] { document_.SetSectorRule(rule); });
}
