// The level being edited, as one document: the map record and the texts typed into the 26 value
// edits (they belong to the level, although they become numbers only when it is saved). Every
// change is one step on the undo stack, and every change is announced, so the window only ever
// shows the document.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <array>
#include <stdexcept>

#include "maprecord.h"
#include "rules.h"

// The value edits, numbered in one fixed order: five per laser in colour order (X, Y, direction,
// exit X, exit Y), the four reflection counts in colour order, the '/' and the '\' mirror limits.
namespace edits {
inline constexpr int kPerLaser = 5;
inline constexpr int kLaserX = 0, kLaserY = 1, kDirection = 2, kExitX = 3, kExitY = 4;
constexpr int Laser(int colour, int field) { return colour * kPerLaser + field; }
constexpr int Bounces(int colour) { return rb::kLaserCount * kPerLaser + colour; }
inline constexpr int kMirrorsSlash = Bounces(rb::kLaserCount);
inline constexpr int kMirrorsBackslash = kMirrorsSlash + 1;
inline constexpr int kCount = kMirrorsBackslash + 1;
}  // namespace edits

// Everything one undo step restores.
struct LevelState {
    rb::TMapRecord record;
    std::array<QString, edits::kCount> texts;
    // The last mode chosen that decides the value panels; modes 0, 4 and -1 leave them as they were.
    int32_t panelsMode = 0;
    // The item shown in the mode list: -1 (none) until a mode is chosen or opened.
    int32_t modeItem = -1;

    LevelState();  // a new level: the reflection counts read "0", everything else empty
    bool operator==(const LevelState&) const = default;
};

// A text that does not hold a number stopped the save; what() is the conversion message.
class EditTextError : public std::runtime_error {
public:
    EditTextError(int edit, const std::string& message) : std::runtime_error(message), edit(edit) {}
    int edit;
};

// The record as it is saved: the texts of the present lasers' edits, then the reflection counts
// (blue, yellow, red, green) when the mode has them, then the mirror limits ('\', then '/') when the
// mode has them, converted in that order. Throws EditTextError for the first text that fails.
rb::TMapRecord SaveRecord(const LevelState& state);

// The level as play sees it now: every value edit that holds a number is read into the record; a
// present laser with an edit that does not is marked unreadable.
rb::Level PlayLevel(const LevelState& state, rb::SectorRule sectors);

// Whether the mode decides which value panels are shown.
bool ModeSetsPanels(int32_t mode);

class LevelDocument : public QObject {
    Q_OBJECT
public:
    explicit LevelDocument(QObject* parent = nullptr);

    const LevelState& State() const { return state_; }
    const rb::TMapRecord& Record() const { return state_.record; }
    QUndoStack& UndoStack() { return undo_; }

    // Each of these is one undo step; a change that changes nothing is none.
    void PaintSector(int column, int row, int32_t sector);
    void SetSize(int32_t size);
    void SetLaserPresent(rb::LaserColour colour, bool present);
    void SetMode(int32_t mode);
    void AcceptObject(const rb::TStartObject& object);  // the caller checks there is room
    void SetText(int edit, const QString& text);         // typing on into one edit merges into one step
    void Open(const rb::TMapRecord& record);             // shows a saved level

signals:
    void changed();

private:
    friend class LevelCommand;
    void Change(const LevelState& after, int mergeId = -1);
    void Apply(const LevelState& state);

    LevelState state_;
    QUndoStack undo_;
};
