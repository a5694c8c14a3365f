// The level being edited, as one document: the level's layout (size, sectors, mode, start objects,
// which lasers are present) and the texts typed into the 26 value edits, which are the only place
// the typed values live. The level those texts make is read once per change, by the same strict
// reading the save uses, so play, checks, the solver and the save all see one level. Every change
// is one step on the undo stack, and every change is announced, so the window only ever shows the
// document.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// Everything the designer has laid out and typed: what one undo step restores.
struct LevelState {
    // Size, sectors, mode, start objects and which lasers are present. The values typed into edits
    // (laser fields, reflection counts, mirror limits) are not kept here: they are always 0, so no
    // one can read an old number from it.
    rb::TMapRecord layout;
    std::array<QString, edits::kCount> texts;
    // The last mode chosen that decides the value panels; modes 0, 4 and -1 leave them as they were.
    int32_t panelsMode = 0;
    // The item shown in the mode list: -1 (none) until a mode is chosen or opened.
    int32_t modeItem = -1;
    // The sector rule the level is played by: the level's own setting, kept by the pack beside the
    // map file, not in it.
    rb::SectorRule sectorRule = rb::SectorRule::None;

    LevelState();  // a new level: the reflection counts read "0", everything else empty
    bool operator==(const LevelState&) const = default;
};

// An edit whose text the level needs and is not a number.
struct UnreadableEdit {
    int edit = 0;
    std::string message;  // the conversion's message, as the user sees it
    bool operator==(const UnreadableEdit&) const = default;
};

// The level the texts make, read once.
struct LevelReading {
    // The layout with every value the file carries read in: a present laser's five fields, the
    // reflection counts when the mode has them, the mirror limits when it has them. A value whose
    // text is not a number is unknown to the level (and 0 in its record); values the file does not
    // carry are 0. The sector rule is the level's setting.
    rb::Level level;
    // The edits that are not numbers, in the order the save reads them: present lasers' five
    // fields in colour order, then the counts blue to green, then the '\' limit and the '/' one.
    std::vector<UnreadableEdit> unreadable;
};

// The one reading of the texts into the level; every value is read with rb::ReadIntField.
LevelReading ReadLevelTexts(const LevelState& state);

// A text that does not hold a number stopped the save; what() is the conversion message.
class EditTextError : public std::runtime_error {
public:
    EditTextError(int edit, const std::string& message) : std::runtime_error(message), edit(edit) {}
    int edit;
};

// The record as it is saved: the level read from the texts, or EditTextError for the first edit,
// in reading order, that is not a number.
rb::TMapRecord SaveRecord(const LevelReading& reading);
rb::TMapRecord SaveRecord(const LevelState& state);

// The level as play sees it, under the chosen sector rule.
rb::Level PlayLevel(const LevelState& state, rb::SectorRule sectors);

// Sectors of some fields, each as column * rb::kSectorsCapacity + row with its number.
using SectorList = std::vector<std::pair<int, int32_t>>;

class LevelDocument : public QObject {
    Q_OBJECT
public:
    // A document with an undo history of its own.
    explicit LevelDocument(QObject* parent = nullptr);
    // A document whose steps go on a history it shares with others (a pack of levels pushes its
    // own steps there too); the history must outlive the document.
    explicit LevelDocument(QUndoStack& history, QObject* parent = nullptr);
    ~LevelDocument() override;

    const LevelState& State() const { return state_; }
    // The level as the texts make it now, under its sector rule, read when it last changed.
    const rb::Level& Level() const { return reading_.level; }
    const LevelReading& Reading() const { return reading_; }
    // The level's record with the values typed now; a value that is not a number reads 0.
    const rb::TMapRecord& Record() const { return reading_.level.record; }
    QUndoStack& UndoStack() { return *undo_; }

    // Each of these is one undo step; a change that changes nothing is none.
    void PaintSector(int column, int row, int32_t sector);
    void SetSize(int32_t size);
    void SetLaserPresent(rb::LaserColour colour, bool present);
    void SetMode(int32_t mode);
    void AcceptObject(const rb::TStartObject& object);  // the caller checks there is room
    // A laser's presence and its five texts (X, Y, direction, exit X, exit Y) at once: a laser put
    // down, moved, turned or its exit moved on the board is one step, however many texts it changes.
    void SetLaser(rb::LaserColour colour, bool present, const std::array<QString, edits::kPerLaser>& texts);
    // The accepted start objects as a whole, for a change that is not an append (one taken away, one
    // of another type on the same field). Slots from count on are emptied.
    void SetObjects(const std::vector<rb::TStartObject>& objects);
    // Painting by dragging: every field painted with the same stroke number, one after another, is
    // one step. NewStroke gives a number no earlier stroke of this document had.
    int NewStroke() { return ++strokes_; }
    void PaintSector(int column, int row, int32_t sector, int stroke);
    void SetText(int edit, const QString& text);         // typing on into one edit merges into one step
    void SetSectorRule(rb::SectorRule rule);
    // Shows a saved level, played by its rule.
    void Open(const rb::TMapRecord& record, rb::SectorRule rule = rb::SectorRule::None);
    void Restore(const LevelState& state);               // a level kept for recovery, as one step
    void StartNew();                                     // a new level, as at start-up

signals:
    // Another level took this one's place (opened, started, or such a step undone or redone);
    // sent before changed(). What belonged to the old level only (trial play) goes with it.
    void replaced();
    void changed();

private:
    template <typename Value>
    friend class LevelStepCommand;
    // One step that puts `after` in place of `before` through `put`; none when they are equal.
    template <typename Value>
    void Push(void (*put)(LevelState&, int where, const Value&), int where, const Value& before, const Value& after,
              int mergeId = -1, bool replacesLevel = false);
    void Replace(const LevelState& level);
    void Apply(bool replacesLevel);  // reads the level from the changed state and announces it

    LevelState state_;
    LevelReading reading_;
    std::unique_ptr<QUndoStack> ownHistory_;  // empty when the history is shared
    QUndoStack* undo_;
    int strokes_ = 0;
    // The stroke painted last: each field it reached (column * kSectorsCapacity + row) with its
    // sector before the stroke, and after.
    int stroke_ = 0;
    SectorList strokeBefore_;
    SectorList strokeAfter_;
};
