#include "leveldocument.h"

#include <algorithm>

#include "intfield.h"

namespace {

// Text steps carry this id, so that typing on merges; mergeWith still checks that the other step
// is typing into the same edit of the same document, since a shared history holds other steps.
constexpr int kTextStepId = 0x52420001;
// Strokes of painting merge the same way, each stroke a step of its own.
constexpr int kStrokeStepId = 0x52420002;

int32_t& LaserField(rb::TLaserRecord& laser, int field)
{
    switch (field) {
    case edits::kLaserX: return laser.X;
    case edits::kLaserY: return laser.Y;
    case edits::kDirection: return laser.Direction;
    case edits::kExitX: return laser.ExitX;
    default: return laser.ExitY;
    }
}

// The record without the values that live in the edits' texts.
rb::TMapRecord Layout(const rb::TMapRecord& record)
{
    rb::TMapRecord layout = record;
    for (rb::TLaserRecord& laser : layout.Lasers)
        laser = {laser.Present, 0, 0, 0, 0, 0};
    std::fill(std::begin(layout.Bounces), std::end(layout.Bounces), 0);
    layout.MirrorsSlash = 0;
    layout.MirrorsBackslash = 0;
    return layout;
}

// The parts of a level one step changes. Each is a value with a function that puts it in place,
// so a step keeps what changed (a few bytes) rather than the whole level.
struct ModeChoice {
    int32_t mode = 0;
    int32_t item = -1;
    int32_t panels = 0;
    bool operator==(const ModeChoice&) const = default;
};

struct ObjectSlot {
    rb::TStartObject object;
    int32_t count = 0;
    bool operator==(const ObjectSlot&) const = default;
};

struct LaserSlot {
    bool present = false;
    std::array<QString, edits::kPerLaser> texts;
    bool operator==(const LaserSlot&) const = default;
};

struct ObjectList {
    std::array<rb::TStartObject, rb::kMaxStartObjects> objects{};
    int32_t count = 0;
    bool operator==(const ObjectList&) const = default;
};

LaserSlot LaserOf(const LevelState& state, int colour)
{
    LaserSlot slot{bool(state.layout.Lasers[colour].Present), {}};
    for (int field = 0; field < edits::kPerLaser; ++field)
        slot.texts[field] = state.texts[edits::Laser(colour, field)];
    return slot;
}

ObjectList ObjectsOf(const LevelState& state)
{
    ObjectList list;
    std::copy(std::begin(state.layout.Objects), std::end(state.layout.Objects), list.objects.begin());
    list.count = state.layout.ObjectCount;
    return list;
}

ModeChoice ModeChoiceOf(const LevelState& state)
{
    return {state.layout.Mode, state.modeItem, state.panelsMode};
}

// Where a sector lives, as one number: column * kSectorsCapacity + row.
void SetSector(LevelState& s, int field, const int32_t& v)
{
    s.layout.Sectors[field / rb::kSectorsCapacity][field % rb::kSectorsCapacity] = v;
}
void SetSizeOf(LevelState& s, int, const int32_t& v) { s.layout.Size = v; }
void SetPresent(LevelState& s, int colour, const bool& v) { s.layout.Lasers[colour].Present = v; }
void SetModeChoice(LevelState& s, int, const ModeChoice& v)
{
    s.layout.Mode = v.mode;
    s.modeItem = v.item;
    s.panelsMode = v.panels;
}
void SetObjectSlot(LevelState& s, int slot, const ObjectSlot& v)
{
    s.layout.Objects[slot] = v.object;
    s.layout.ObjectCount = v.count;
}
void SetLaserSlot(LevelState& s, int colour, const LaserSlot& v)
{
    s.layout.Lasers[colour].Present = v.present;
    for (int field = 0; field < edits::kPerLaser; ++field)
        s.texts[edits::Laser(colour, field)] = v.texts[field];
}
void SetObjectList(LevelState& s, int, const ObjectList& v)
{
    std::copy(v.objects.begin(), v.objects.end(), std::begin(s.layout.Objects));
    s.layout.ObjectCount = v.count;
}
void SetSectorList(LevelState& s, int, const SectorList& v)
{
    for (const auto& [field, sector] : v)
        SetSector(s, field, sector);
}
void SetTextOf(LevelState& s, int edit, const QString& v) { s.texts[edit] = v; }
void SetRuleOf(LevelState& s, int, const rb::SectorRule& v) { s.sectorRule = v; }
void SetWhole(LevelState& s, int, const LevelState& v) { s = v; }

// When steps merge, the later one's `after` stands. A stroke's `before` grows with every field it
// reaches, so the later one's stands too; for every other step the first `before` is the one to
// go back to.
template <typename Value>
void MergeBefore(Value&, const Value&)
{
}
void MergeBefore(SectorList& mine, const SectorList& next)
{
    mine = next;
}

}  // namespace

// One step: one part of the level before and after, and the function that puts a value of that
// part in place. One class for every kind of edit, told apart by the part they change: the kinds
// differ only in that part, and restoring through the same function that set it cannot miss one.
template <typename Value>
class LevelStepCommand : public QUndoCommand {
public:
    using Put = void (*)(LevelState&, int where, const Value&);

    LevelStepCommand(LevelDocument* document, Put put, int where, Value before, Value after, int mergeId,
                     bool replaces)
        : document_(document), put_(put), before_(std::move(before)), after_(std::move(after)), where_(where),
          mergeId_(mergeId), replaces_(replaces)
    {
    }
    void undo() override { Show(before_); }
    void redo() override { Show(after_); }
    int id() const override { return mergeId_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = dynamic_cast<const LevelStepCommand*>(other);
        if (!next || next->document_ != document_ || next->put_ != put_ || next->where_ != where_)
            return false;
        after_ = next->after_;
        MergeBefore(before_, next->before_);
        setObsolete(after_ == before_);  // typed and deleted again: no step at all
        return true;
    }

private:
    void Show(const Value& value)
    {
        put_(document_->state_, where_, value);
        document_->Apply(replaces_);
    }

    LevelDocument* document_;
    Put put_;
    Value before_;
    Value after_;
    int where_;
    int mergeId_;
    bool replaces_;
};

LevelState::LevelState()
{
    for (int colour = 0; colour < rb::kLaserCount; ++colour)
        texts[edits::Bounces(colour)] = QStringLiteral("0");
}

LevelReading ReadLevelTexts(const LevelState& state)
{
    LevelReading reading;
    rb::Level& level = reading.level;
    rb::TMapRecord& record = level.record;
    record = state.layout;
    level.sectors = state.sectorRule;
    // Every value the file carries, in the save's order: that order decides which edit a refused
    // save names when several hold bad text.
    const auto read = [&](int edit, int32_t& value) {
        try {
            value = rb::ReadIntField(state.texts[edit].toStdString());
            return true;
        } catch (const rb::IntFieldError& e) {
            value = 0;
            reading.unreadable.push_back({edit, e.what()});
            return false;
        }
    };
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        rb::TLaserRecord& laser = record.Lasers[colour];
        if (!laser.Present)
            continue;  // an absent laser's edits mean nothing
        for (int field = 0; field < edits::kPerLaser; ++field)
            if (!read(edits::Laser(colour, field), LaserField(laser, field)))
                level.unknownLaser[colour] = true;
    }
    if (record.HasBounces())
        for (int colour = rb::kLaserCount - 1; colour >= 0; --colour)
            level.unknownBounces[colour] = !read(edits::Bounces(colour), record.Bounces[colour]);
    if (record.HasMirrorLimits()) {
        const bool backslash = read(edits::kMirrorsBackslash, record.MirrorsBackslash);  // beside the "\" label
        const bool slash = read(edits::kMirrorsSlash, record.MirrorsSlash);              // beside the "/" label
        level.unknownLimits = !(backslash && slash);
    }
    return reading;
}

rb::TMapRecord SaveRecord(const LevelReading& reading)
{
    if (!reading.unreadable.empty())
        throw EditTextError(reading.unreadable.front().edit, reading.unreadable.front().message);
    return reading.level.record;
}

rb::TMapRecord SaveRecord(const LevelState& state)
{
    return SaveRecord(ReadLevelTexts(state));
}

rb::Level PlayLevel(const LevelState& state, rb::SectorRule sectors)
{
    rb::Level level = ReadLevelTexts(state).level;
    level.sectors = sectors;
    return level;
}

LevelDocument::LevelDocument(QObject* parent)
    : QObject(parent), reading_(ReadLevelTexts(state_)), ownHistory_(std::make_unique<QUndoStack>()),
      undo_(ownHistory_.get())
{
}

LevelDocument::LevelDocument(QUndoStack& history, QObject* parent)
    : QObject(parent), reading_(ReadLevelTexts(state_)), undo_(&history)
{
}

LevelDocument::~LevelDocument() = default;

template <typename Value>
void LevelDocument::Push(void (*put)(LevelState&, int, const Value&), int where, const Value& before,
                         const Value& after, int mergeId, bool replaces)
{
    if (after == before)
        return;
    undo_->push(new LevelStepCommand<Value>(this, put, where, before, after, mergeId, replaces));
}

void LevelDocument::PaintSector(int column, int row, int32_t sector)
{
    if (column < 0 || row < 0 || column >= state_.layout.BoardSide() || row >= state_.layout.BoardSide())
        return;
    Push(&SetSector, column * rb::kSectorsCapacity + row, state_.layout.Sectors[column][row], sector);
}

void LevelDocument::PaintSector(int column, int row, int32_t sector, int stroke)
{
    if (column < 0 || row < 0 || column >= state_.layout.BoardSide() || row >= state_.layout.BoardSide())
        return;
    if (stroke != stroke_) {
        stroke_ = stroke;
        strokeBefore_.clear();
        strokeAfter_.clear();
    }
    const int field = column * rb::kSectorsCapacity + row;
    const auto at = std::find_if(strokeAfter_.begin(), strokeAfter_.end(), [&](const auto& f) { return f.first == field; });
    if (at == strokeAfter_.end()) {
        strokeBefore_.emplace_back(field, state_.layout.Sectors[column][row]);
        strokeAfter_.emplace_back(field, sector);
    } else {
        at->second = sector;
    }
    Push(&SetSectorList, stroke, strokeBefore_, strokeAfter_, kStrokeStepId);
}

void LevelDocument::SetLaser(rb::LaserColour colour, bool present, const std::array<QString, edits::kPerLaser>& texts)
{
    Push(&SetLaserSlot, colour, LaserOf(state_, colour), LaserSlot{present, texts});
}

void LevelDocument::SetObjects(const std::vector<rb::TStartObject>& objects)
{
    if (objects.size() > size_t(rb::kMaxStartObjects))
        return;
    ObjectList after;
    std::copy(objects.begin(), objects.end(), after.objects.begin());
    after.count = int32_t(objects.size());
    Push(&SetObjectList, 0, ObjectsOf(state_), after);
}

void LevelDocument::SetSize(int32_t size)
{
    // Sectors outside the new board are kept for when it grows again.
    Push(&SetSizeOf, 0, state_.layout.Size, size);
}

void LevelDocument::SetLaserPresent(rb::LaserColour colour, bool present)
{
    // The texts stay: switched on again, the laser has them back.
    Push(&SetPresent, colour, bool(state_.layout.Lasers[colour].Present), present);
}

void LevelDocument::SetMode(int32_t mode)
{
    const ModeChoice before = ModeChoiceOf(state_);
    // A filler item of the list (no mode of the game) leaves the panels as they were.
    const ModeChoice after{mode, mode, rb::IsPlayableMode(mode) ? mode : before.panels};
    Push(&SetModeChoice, 0, before, after);
}

void LevelDocument::AcceptObject(const rb::TStartObject& object)
{
    const int32_t count = state_.layout.ObjectCount;
    if (count < 0 || count >= rb::kMaxStartObjects)
        return;
    Push(&SetObjectSlot, count, ObjectSlot{state_.layout.Objects[count], count}, ObjectSlot{object, count + 1});
}

void LevelDocument::SetText(int edit, const QString& text)
{
    if (edit < 0 || edit >= edits::kCount)
        return;
    Push(&SetTextOf, edit, state_.texts[edit], text, kTextStepId);
}

void LevelDocument::SetSectorRule(rb::SectorRule rule)
{
    Push(&SetRuleOf, 0, state_.sectorRule, rule);
}

void LevelDocument::Restore(const LevelState& state)
{
    Replace(state);
}

void LevelDocument::Open(const rb::TMapRecord& record, rb::SectorRule rule)
{
    LevelState after;  // sections the file does not hold show their start texts
    after.layout = Layout(record);
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        rb::TLaserRecord laser = record.Lasers[colour];
        if (!laser.Present)
            continue;  // an absent laser's edits stay empty
        for (int field = 0; field < edits::kPerLaser; ++field)
            after.texts[edits::Laser(colour, field)] = QString::number(LaserField(laser, field));
    }
    if (record.HasBounces())
        for (int colour = 0; colour < rb::kLaserCount; ++colour)
            after.texts[edits::Bounces(colour)] = QString::number(record.Bounces[colour]);
    if (record.HasMirrorLimits()) {
        after.texts[edits::kMirrorsSlash] = QString::number(record.MirrorsSlash);
        after.texts[edits::kMirrorsBackslash] = QString::number(record.MirrorsBackslash);
    }
    after.panelsMode = rb::IsPlayableMode(record.Mode) ? record.Mode : 0;
    after.modeItem = record.Mode;
    after.sectorRule = rule;
    Replace(after);
}

void LevelDocument::StartNew()
{
    Replace(LevelState());
}

void LevelDocument::Replace(const LevelState& level)
{
    if (level == state_) {
        Apply(true);  // the same level again, and no step; still a fresh start for trial play
        return;
    }
    Push(&SetWhole, 0, state_, level, -1, true);
}

void LevelDocument::Apply(bool replacesLevel)
{
    reading_ = ReadLevelTexts(state_);
    if (replacesLevel)
        emit replaced();
    emit changed();
}
