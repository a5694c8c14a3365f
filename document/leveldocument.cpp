#include "leveldocument.h"

#include <algorithm>

#include "intfield.h"

// One step: the document before and after. Whole states rather than one command class per kind of
// change: a state is small, and restoring it whole cannot miss a field that a change touched.
class LevelCommand : public QUndoCommand {
public:
    LevelCommand(LevelDocument* document, LevelState before, LevelState after, int mergeId)
        : document_(document), before_(std::move(before)), after_(std::move(after)),
          mergeId_(mergeId)
    {
    }
    void undo() override { document_->Apply(before_); }
    void redo() override { document_->Apply(after_); }
    int id() const override { return mergeId_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        after_ = static_cast<const LevelCommand*>(other)->after_;
        setObsolete(after_ == before_);  // typed and deleted again: no step at all
        return true;
    }

private:
    LevelDocument* document_;
    LevelState before_;
    LevelState after_;
    int mergeId_;
};

namespace {

int32_t ReadText(const LevelState& state, int edit)
{
    try {
        return rb::ReadIntField(state.texts[edit].toStdString());
    } catch (const rb::IntFieldError& e) {
        throw EditTextError(edit, e.what());
    }
}

bool TryReadText(const QString& text, int32_t& value)
{
    try {
        value = rb::ReadIntField(text.toStdString());
        return true;
    } catch (const rb::IntFieldError&) {
        return false;
    }
}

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

}  // namespace

LevelState::LevelState()
{
    for (int colour = 0; colour < rb::kLaserCount; ++colour)
        texts[edits::Bounces(colour)] = QStringLiteral("0");
}

rb::TMapRecord SaveRecord(const LevelState& state)
{
    rb::TMapRecord record = state.record;
    // This order decides which edit is reported when several hold bad text.
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        rb::TLaserRecord& laser = record.Lasers[colour];
        if (!laser.Present)
            continue;
        for (int field = 0; field < edits::kPerLaser; ++field)
            LaserField(laser, field) = ReadText(state, edits::Laser(colour, field));
    }
    if (record.HasBounces())
        for (int colour = rb::kLaserCount - 1; colour >= 0; --colour)
            record.Bounces[colour] = ReadText(state, edits::Bounces(colour));
    if (record.HasMirrorLimits()) {
        record.MirrorsBackslash = ReadText(state, edits::kMirrorsBackslash);  // beside the "\" label
        record.MirrorsSlash = ReadText(state, edits::kMirrorsSlash);          // beside the "/" label
    }
    return record;
}

rb::Level PlayLevel(const LevelState& state, rb::SectorRule sectors)
{
    rb::Level level;
    level.record = state.record;
    level.sectors = sectors;
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        rb::TLaserRecord& laser = level.record.Lasers[colour];
        for (int field = 0; field < edits::kPerLaser; ++field)
            if (!TryReadText(state.texts[edits::Laser(colour, field)], LaserField(laser, field)))
                level.unreadableLaser[colour] = laser.Present;
        // A count the mode asks for and the edit does not give is as bad as a position: the save
        // would refuse it, so play must not go on with an older value.
        if (!TryReadText(state.texts[edits::Bounces(colour)], level.record.Bounces[colour]) &&
            level.record.HasBounces())
            level.unreadableLaser[colour] = laser.Present;
    }
    const bool slash = TryReadText(state.texts[edits::kMirrorsSlash], level.record.MirrorsSlash);
    const bool backslash = TryReadText(state.texts[edits::kMirrorsBackslash], level.record.MirrorsBackslash);
    level.unreadableLimits = level.record.HasMirrorLimits() && !(slash && backslash);
    return level;
}

bool ModeSetsPanels(int32_t mode)
{
    return rb::ModeOf(mode).setsPanels();
}

LevelDocument::LevelDocument(QObject* parent) : QObject(parent) {}

void LevelDocument::PaintSector(int column, int row, int32_t sector)
{
    if (column < 0 || row < 0 || column >= state_.record.BoardSide() || row >= state_.record.BoardSide())
        return;
    LevelState after = state_;
    after.record.Sectors[column][row] = sector;
    Change(after);
}

void LevelDocument::SetSize(int32_t size)
{
    LevelState after = state_;
    after.record.Size = size;  // sectors outside the new board are kept for when it grows again
    Change(after);
}

void LevelDocument::SetLaserPresent(rb::LaserColour colour, bool present)
{
    LevelState after = state_;
    after.record.Lasers[colour].Present = present;  // the texts stay: switched on again, it has them back
    Change(after);
}

void LevelDocument::SetMode(int32_t mode)
{
    LevelState after = state_;
    after.record.Mode = mode;
    after.modeItem = mode;
    if (ModeSetsPanels(mode))
        after.panelsMode = mode;
    Change(after);
}

void LevelDocument::AcceptObject(const rb::TStartObject& object)
{
    if (state_.record.ObjectCount < 0 || state_.record.ObjectCount >= rb::kMaxStartObjects)
        return;
    LevelState after = state_;
    after.record.Objects[after.record.ObjectCount++] = object;
    Change(after);
}

void LevelDocument::SetText(int edit, const QString& text)
{
    if (edit < 0 || edit >= edits::kCount)
        return;
    LevelState after = state_;
    after.texts[edit] = text;
    Change(after, edit);
}

void LevelDocument::Open(const rb::TMapRecord& record)
{
    LevelState after;  // sections the file does not hold show their start texts
    after.record = record;
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        rb::TLaserRecord& laser = after.record.Lasers[colour];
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
    after.panelsMode = ModeSetsPanels(record.Mode) ? record.Mode : 0;
    after.modeItem = record.Mode;
    Change(after);
}

void LevelDocument::Change(const LevelState& after, int mergeId)
{
    if (after == state_)
        return;
    undo_.push(new LevelCommand(this, state_, after, mergeId));
}

void LevelDocument::Apply(const LevelState& state)
{
    state_ = state;
    emit changed();
}
