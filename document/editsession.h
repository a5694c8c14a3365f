// The level being edited together with the pack it belongs to: which row it stands for, whether it
// differs from what that row holds, and the steps that change both at once (a row opened, a new
// level). No widgets: the Levels tab shows it and words its answers; the rules live here.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "leveldocument.h"
#include "levelpack.h"
#include "levelsettings.h"

class EditSession {
public:
    // A new level and a pack that is not read yet; workingMap is the file the editor saves to
    // (map.RBM), the pack's file until another is opened. The pack's steps share the level's
    // undo history, so one undo takes back whichever came last.
    explicit EditSession(const QString& workingMap);

    LevelDocument& Document() { return document_; }
    const LevelDocument& Document() const { return document_; }
    LevelPack& Pack() { return pack_; }
    const LevelPack& Pack() const { return pack_; }

    // The file the editor saves to, and the backup start-up makes of it.
    const QString& WorkingMap() const { return workingMap_; }
    QString BackupPath() const;
    // The pack is the working map file (only there do the plain save and the backup apply).
    bool PackIsWorkingMap() const;

    // The level being edited stands for a row of the pack (else it is a new one, not saved yet).
    bool EditsRow() const;
    // The level's number as the designer sees it: its row's from 1, or the next after the last.
    int EditedNumber() const;
    // The level being edited is not what its place in the pack holds: other bytes, another rule, a
    // text that is no number; a level outside the pack differs when it is not the empty one.
    bool LevelDiffers() const;
    // The settings the level being edited is saved with: its row's, with the level's own rule.
    LevelSettings EditedSettings() const;

    // What leaving the level being edited needs: nothing, or the designer's word on its changes.
    enum class Leaving { Free, AskToSave };
    Leaving Leave() const { return LevelDiffers() ? Leaving::AskToSave : Leaving::Free; }

    // Marks the row and shows its level under its rule, as one step named stepName; false (and no
    // step) for a row that is not in the pack or holds no single level.
    bool OpenRow(int row, const QString& stepName);
    // A new, empty level put in before row and shown, as one step named stepName. When the pack
    // cannot take it nothing changes and no step is left; the result says why.
    PackResult NewLevel(int row, const QString& stepName);
    // The level as the bytes given goes to its row, or, when it is a new one, to the end of the
    // pack as a step named appendName; with the level's settings either way.
    PackResult SaveLevel(const QByteArray& bytes, const QString& appendName);
    // The level's sector rule: a level of the pack keeps it beside the map file at once, as one step
    // named stepName with the level's; a new level takes it with it when it is saved.
    PackResult ChooseSectorRule(rb::SectorRule rule, const QString& stepName);

private:
    QString workingMap_;
    LevelDocument document_;
    LevelPack pack_;  // after the document: it uses the document's history
};
