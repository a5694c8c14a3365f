/*
 * Judges a level without searching for a solution and returns a list of checks, each an error or a
 * warning with the laser, object, field or number it concerns. CheckLevel sends one CheckList
 * through four passes: laser and mode errors, then warnings about lasers, start objects and
 * sectors. No pass stops because an earlier one found something, so a test that relies on valid
 * input checks for it again and skips what another code reports. The order of the passes, and of
 * the loops inside them, is the order of the result.
 */
#include "checks.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "beamgeometry.h"

namespace rb {

namespace {

Field LaserField(const TLaserRecord& l) { return {l.X, l.Y}; }
Field ExitField(const TLaserRecord& l) { return {l.ExitX, l.ExitY}; }

// Collects checks; each call names the code and fills the parameters it has.
class CheckList {
public:
    // The reference points into the vector, so it holds only until the next Error or Warning call;
    // fill in the parameters before adding another check.
    Check& Error(CheckCode code) { return Add(Severity::Error, code); }
    Check& Warning(CheckCode code) { return Add(Severity::Warning, code); }
    // Moves the list out instead of copying it, so this is the last call made on a CheckList.
    std::vector<Check> Take() { return std::move(checks_); }

private:
    Check& Add(Severity severity, CheckCode code)
    {
        Check& check = checks_.emplace_back();
        check.severity = severity;
        check.code = code;
        return check;
    }
    std::vector<Check> checks_;
};

// Returns the check it was given, so that a caller can set one more parameter in the same
// statement.
Check& AboutLaser(Check& check, int colour)
{
    check.laser = LaserColour(colour);
    return check;
}

// The laser fires a beam that reaches the board (rules 2 and 3).
bool BeamReachesBoard(const TLaserRecord& l, int side)
{
    // Needs a valid direction, which callers test first. For a laser on the board FirstField
    // returns the neighbouring field, even one off the board, so only a laser standing off the
    // board can fail here.
    return FirstField(LaserField(l), ToDirection(l.Direction), side).has_value();
}

void LaserErrors(const Level& level, CheckList& out)
{
    const TMapRecord& r = level.record;
    const int side = PlaySide(r);
    const auto present = [&r](int c) { return bool(r.Lasers[c].Present); };
    // Direction, line and parity are judged only for lasers that pass this; one with unknown
    // values gets LaserNotANumber instead of errors drawn from those values.
    const auto readable = [&](int c) { return present(c) && !level.LaserUnknown(c); };

    if (std::none_of(std::begin(r.Lasers), std::end(r.Lasers), [](const TLaserRecord& l) { return l.Present; }))
        out.Error(CheckCode::NoLaser);

    for (int c = 0; c < kLaserCount; ++c)
        if (readable(c) && !ValidDirection(r.Lasers[c].Direction))
            AboutLaser(out.Error(CheckCode::BadDirection), c).value = r.Lasers[c].Direction;

    // With side 4, a laser at (-3, 2) heading right enters at (0, 2) and is no error, however far
    // off it stands; the same laser heading left never meets the board and is reported.
    for (int c = 0; c < kLaserCount; ++c) {
        const TLaserRecord& l = r.Lasers[c];
        if (readable(c) && ValidDirection(l.Direction) && !BeamReachesBoard(l, side))
            AboutLaser(out.Error(CheckCode::BeamMisses), c).field = LaserField(l);
    }

    // In the modes with counts the file carries every laser's count, an absent laser's too.
    for (int c = 0; c < kLaserCount; ++c)
        if ((present(c) || r.HasBounces()) && level.LaserUnknown(c))
            AboutLaser(out.Error(CheckCode::LaserNotANumber), c);
    if (r.HasMirrorLimits() && level.unknownLimits)
        out.Error(CheckCode::LimitNotANumber);

    if (r.HasBounces())
        for (int c = 0; c < kLaserCount; ++c) {
            const TLaserRecord& l = r.Lasers[c];
            const std::optional<Direction> leaving = LeavingDirection(ExitField(l), side);
            const int32_t count = r.Bounces[c];
            // Parity means something only when both ends of the beam are known. Apart from an
            // absent laser, each case skipped here has its own check, the exit without a leaving
            // direction as a warning in LaserWarnings. The direction is tested before
            // BeamReachesBoard, which relies on it.
            if (!readable(c) || !ValidDirection(l.Direction) || !BeamReachesBoard(l, side) || !leaving || count < 0)
                continue;
            // Every reflection swaps the axis the beam travels along.
            const bool even = Horizontal(ToDirection(l.Direction)) == Horizontal(*leaving);
            // With side 4, a laser at (-1, 1) heading right and an exit at (4, 2) are both
            // horizontal, so the count must be even: 2 passes, 3 is reported with evenNeeded true.
            // With the exit at (2, 4) the beam leaves downwards and the count must be odd.
            if ((count % 2 == 0) == even)
                continue;
            Check& check = AboutLaser(out.Error(CheckCode::Parity), c);
            check.field = ExitField(l);
            check.evenNeeded = even;
            check.value = count;
        }

    // Unlike the not-a-number check, this leaves out absent lasers, since no beam has to make
    // their count.
    if (r.HasBounces())
        for (int c = 0; c < kLaserCount; ++c)
            if (present(c) && r.Bounces[c] < 0)
                AboutLaser(out.Error(CheckCode::NegativeBounces), c).value = r.Bounces[c];
    if (r.HasMirrorLimits()) {
        if (r.MirrorsSlash < 0)
            out.Error(CheckCode::NegativeSlashLimit).value = r.MirrorsSlash;
        if (r.MirrorsBackslash < 0)
            out.Error(CheckCode::NegativeBackslashLimit).value = r.MirrorsBackslash;
    }

    if (!IsPlayableMode(r.Mode))
        out.Error(CheckCode::NotAMode).value = r.Mode;
}

// One loop per code keeps the warnings grouped by kind, and in colour order within each kind.
void LaserWarnings(const TMapRecord& r, CheckList& out)
{
    const auto present = [&r](int c) { return bool(r.Lasers[c].Present); };
    // A laser on the board is warned about as well as one too far out or at a corner: each can
    // still fire a beam, but none stands on a field directly beside the board.
    for (int c = 0; c < kLaserCount; ++c)
        if (present(c) && !OnRing(r, LaserField(r.Lasers[c])))
            AboutLaser(out.Warning(CheckCode::LaserOffRing), c).field = LaserField(r.Lasers[c]);
    // SetUpTargets returns false for a present laser with such an exit, because LeavingDirection
    // gives nothing for it.
    for (int c = 0; c < kLaserCount; ++c)
        if (present(c) && !OnRing(r, ExitField(r.Lasers[c])))
            AboutLaser(out.Warning(CheckCode::ExitOffRing), c).field = ExitField(r.Lasers[c]);
    for (int c = 0; c < kLaserCount; ++c)
        if (present(c) && ExitField(r.Lasers[c]) == LaserField(r.Lasers[c]))
            AboutLaser(out.Warning(CheckCode::ExitOnLaser), c).field = ExitField(r.Lasers[c]);
    // One check per laser that stands where an earlier one stands, naming the first of them.
    for (int c = 1; c < kLaserCount; ++c) {
        if (!present(c))
            continue;
        for (int e = 0; e < c; ++e)
            if (present(e) && LaserField(r.Lasers[e]) == LaserField(r.Lasers[c])) {
                // The earlier laser is the subject and the later one otherLaser. If Green, Red and
                // Blue share a field, the checks are Green with Red and Green with Blue; the break
                // prevents Red with Blue.
                Check& check = AboutLaser(out.Warning(CheckCode::LasersShareField), e);
                check.otherLaser = LaserColour(c);
                check.field = LaserField(r.Lasers[c]);
                break;
            }
    }
}

void ObjectWarnings(const TMapRecord& r, CheckList& out)
{
    if (!r.HasStartObjects()) {
        // In a mode without start objects the leftover ones get this single check, and their types
        // and positions are not examined.
        if (r.ObjectCount > 0) {
            Check& check = out.Warning(CheckCode::ObjectsNotSaved);
            check.value = r.Mode;
            check.count = r.ObjectCount;
        }
        return;
    }
    const int count = PlayObjectCount(r);
    const int side = PlaySide(r);
    const auto field = [&r](int i) { return Field{r.Objects[i].X, r.Objects[i].Y}; };
    const auto onBoard = [&](int i) { return OnBoard(field(i), side); };
    for (int i = 0; i < count; ++i)
        if (!PieceOfType(r.Objects[i].Type)) {
            Check& check = out.Warning(CheckCode::ObjectBadType);
            // Objects are numbered from 1 in checks, while the array index starts at 0.
            check.object = i + 1;
            check.value = r.Objects[i].Type;
        }
    for (int i = 0; i < count; ++i)
        if (!onBoard(i)) {
            Check& check = out.Warning(CheckCode::ObjectOffBoard);
            check.object = i + 1;
            check.field = field(i);
        }
    // Off the board an object counts for nothing; the warning above already says so.
    for (int i = 0; i < count; ++i) {
        if (!onBoard(i))
            continue;
        for (int c = 0; c < kLaserCount; ++c)
            if (r.Lasers[c].Present && LaserField(r.Lasers[c]) == field(i)) {
                Check& check = AboutLaser(out.Warning(CheckCode::ObjectOnLaser), c);
                check.object = i + 1;
                check.field = field(i);
                // At most one check per object, naming the first laser in colour order that stands
                // there.
                break;
            }
    }
    for (int i = 1; i < count; ++i) {
        if (!onBoard(i))
            continue;
        // Only object i needs the board test, since an object on the same field is on the board
        // too. Objects 1, 3 and 4 on one field give the pairs 1 with 3 and 1 with 4.
        for (int e = 0; e < i; ++e)
            if (field(e) == field(i)) {
                Check& check = out.Warning(CheckCode::ObjectsShareField);
                check.object = e + 1;
                check.otherObject = i + 1;
                check.field = field(i);
                break;
            }
    }
}

void SectorWarnings(const Level& level, CheckList& out)
{
    if (level.sectors == SectorRule::None)
        return;
    const TMapRecord& r = level.record;
    const StartBoard board = MakeStartBoard(r);
    int unpainted = 0;
    Field firstUnpainted;
    // Goes row by row, so the field reported is the leftmost in the topmost row with a gap. The
    // increment runs for each unpainted field but the assignment only for the first: gaps at (3,
    // 0) and (0, 1) give count 2 and field (3, 0).
    for (int y = 0; y < board.side; ++y)
        for (int x = 0; x < board.side; ++x)
            if (SectorOf(r, {x, y}) == 0 && unpainted++ == 0)
                firstUnpainted = {x, y};
    if (unpainted > 0) {
        Check& check = out.Warning(CheckCode::FieldWithoutSector);
        check.count = unpainted;
        check.field = firstUnpainted;
    }
    // A sector that can hold no mirror matters only when each must contain exactly one.
    if (level.sectors != SectorRule::ExactlyOne)
        return;

    // Sectors in ascending number, each with whether it can ever hold a mirror.
    struct Sector {
        int32_t number;
        bool canHold;
    };
    std::vector<Sector> sectors;
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y) {
            const int32_t s = SectorOf(r, {x, y});
            if (s == 0)
                continue;
            // A mirror already placed at the start counts as well as a free field; one such field
            // anywhere in the sector is enough.
            const bool canHold = board.Free({x, y}) || IsMirror(board.pieces[x][y]);
            const auto known = std::find_if(sectors.begin(), sectors.end(), [s](const Sector& k) { return k.number == s; });
            if (known == sectors.end())
                sectors.push_back({s, canHold});
            else
                known->canHold = known->canHold || canHold;
        }
    // The scan finds sectors in board order; sorting makes the warnings come by sector number,
    // wherever the sectors lie.
    std::sort(sectors.begin(), sectors.end(), [](const Sector& a, const Sector& b) { return a.number < b.number; });
    for (const Sector& s : sectors)
        if (!s.canHold)
            out.Warning(CheckCode::SectorWithoutFreeField).value = s.number;
}

}  // namespace

// The three negative-value codes share one name, so a name cannot always be turned back into its
// code. A new code needs a case here, or it comes out as "?".
const char* CheckName(CheckCode code)
{
    switch (code) {
    case CheckCode::NoLaser: return "no-laser";
    case CheckCode::BadDirection: return "bad-direction";
    case CheckCode::BeamMisses: return "beam-misses";
    case CheckCode::LaserNotANumber: return "laser-not-a-number";
    case CheckCode::LimitNotANumber: return "limit-not-a-number";
    case CheckCode::Parity: return "parity";
    case CheckCode::NegativeBounces:
    case CheckCode::NegativeSlashLimit:
    case CheckCode::NegativeBackslashLimit: return "negative-value";
    case CheckCode::NotAMode: return "not-a-mode";
    case CheckCode::LaserOffRing: return "laser-off-ring";
    case CheckCode::ExitOffRing: return "exit-off-ring";
    case CheckCode::ExitOnLaser: return "exit-on-laser";
    case CheckCode::LasersShareField: return "lasers-share-field";
    case CheckCode::ObjectBadType: return "object-bad-type";
    case CheckCode::ObjectOffBoard: return "object-off-board";
    case CheckCode::ObjectOnLaser: return "object-on-laser";
    case CheckCode::ObjectsShareField: return "objects-share-field";
    case CheckCode::ObjectsNotSaved: return "objects-not-saved";
    case CheckCode::FieldWithoutSector: return "field-without-sector";
    case CheckCode::SectorWithoutFreeField: return "sector-without-free-field";
    }
    return "?";
}

// Errors come before warnings because LaserErrors, the only pass that adds errors, runs first.
std::vector<Check> CheckLevel(const Level& level)
{
    CheckList out;
    LaserErrors(level, out);
    LaserWarnings(level.record, out);
    ObjectWarnings(level.record, out);
    SectorWarnings(level, out);
    return out.Take();
}

// With side 4, (-1, 0) to (-1, 3) are on the ring along the left edge; the corner (-1, -1) and the
// farther field (-2, 1) are not.
bool OnRing(const TMapRecord& record, Field f)
{
    return LeavingDirection(f, PlaySide(record)).has_value();
}

// Warnings are left out, so a result of 0 does not mean the list is empty.
int ErrorCount(const std::vector<Check>& checks)
{
    return int(std::count_if(checks.begin(), checks.end(), [](const Check& c) { return c.severity == Severity::Error; }));
}

}  // namespace rb
