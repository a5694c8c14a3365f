/*
 * Plays a level and judges the result. The start board is built from the record, the placed
 * mirrors that count are laid over it, and each present laser's beam is followed field by field
 * until it leaves, stops or repeats itself. Both public entry points, TraceBeams and Play, take
 * this same path; Play then also counts mirrors and checks limits and sectors. Nothing is kept
 * between calls, so every call rebuilds the board.
 */
#include "rules.h"

#include <algorithm>

#include "beamgeometry.h"

namespace rb {

namespace {

using Pieces = Piece[kMaxBoardSide][kMaxBoardSide];

// The start pieces with the placed mirrors that count on top; `placedHere` marks the latter.
void PlaceMirrors(const StartBoard& start, const std::vector<PlacedMirror>& placed, Pieces& pieces,
                  bool (&placedHere)[kMaxBoardSide][kMaxBoardSide])
{
    // Copies the whole store, not just the played side, because callers pass `pieces`
    // uninitialised.
    std::copy(&start.pieces[0][0], &start.pieces[0][0] + kMaxBoardSide * kMaxBoardSide, &pieces[0][0]);
    for (const PlacedMirror& m : placed) {
        // Asks the start board rather than `pieces`, so an earlier placed mirror does not block a
        // later one. Free also checks the array bounds, so it must come before the indexing.
        if (!IsMirror(m.kind) || !start.Free(m.field))
            continue;
        pieces[m.field.x][m.field.y] = m.kind;  // a later mirror on the same field replaces an earlier one
        placedHere[m.field.x][m.field.y] = true;
    }
}

Beam TraceBeam(const Level& level, LaserColour colour, const Pieces& pieces, int side)
{
    const TMapRecord& record = level.record;
    const TLaserRecord& laser = record.Lasers[colour];
    Beam beam;
    beam.laser = colour;
    // The beam returned here has outcome None and is not satisfied, so such a laser still keeps
    // the level from being solved.
    if (level.LaserUnknown(colour) || !ValidDirection(laser.Direction))
        return beam;
    Direction d = ToDirection(laser.Direction);
    // Board coordinates from here on, so x and y stay within -1..side.
    const std::optional<Field> first = FirstField({laser.X, laser.Y}, d, side);
    if (!first) {
        beam.outcome = BeamOutcome::Misses;
        return beam;
    }
    Field at = *first;

    beam.path.reserve(4 * side + 2);
    // Leaving the laser's own field is no arrival: a start object there acts on a beam that comes
    // back, so coming back in the firing direction repeats nothing.
    Arrivals arrivals;
    for (;;) {
        // Recorded before the tests below, so the path also holds the field where the beam ends.
        // On an empty board of side 4, a laser at (-1, 2) firing right gives (0, 2) to (3, 2),
        // then (4, 2).
        beam.path.push_back({at, d});
        // Must precede Note and the lookup in `pieces`, since even the first field can lie off the
        // board.
        if (!OnBoard(at, side)) {
            beam.outcome = BeamOutcome::Leaves;
            break;
        }
        // This bounds the loop: with four directions per field, a board of side 4 has 64 different
        // arrivals, so the 65th must repeat one.
        if (!arrivals.Note(at, d)) {
            beam.outcome = BeamOutcome::Loops;
            break;
        }
        const FieldAction action = ActOn(pieces[at.x][at.y], d);
        if (action.stopped) {
            beam.outcome = BeamOutcome::Blocked;
            break;
        }
        beam.reflections += action.reflected;
        d = action.leaving;
        at = Next(at, d);
    }
    beam.at = at;
    beam.satisfied = beam.outcome == BeamOutcome::Leaves && beam.at == Field{laser.ExitX, laser.ExitY} &&
                     (!record.HasBounces() || beam.reflections == record.Bounces[colour]);
    return beam;
}

std::vector<Beam> TraceAll(const Level& level, const Pieces& pieces, int side)
{
    std::vector<Beam> beams;
    beams.reserve(kLaserCount);
    for (int c = 0; c < kLaserCount; ++c)
        if (level.record.Lasers[c].Present)
            beams.push_back(TraceBeam(level, LaserColour(c), pieces, side));
    return beams;
}

// Rule 9 on the final board: start mirrors and placed mirrors both count.
bool SectorsKept(const TMapRecord& record, SectorRule rule, const Pieces& pieces, int side)
{
    if (rule == SectorRule::None)
        return true;
    // Sector numbers can be any value, so they are collected as met and not used as indices. One
    // slot per field suffices even if every field has its own number.
    int32_t sector[kMaxBoardSide * kMaxBoardSide];
    int mirrors[kMaxBoardSide * kMaxBoardSide];
    int known = 0;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            const int32_t s = SectorOf(record, {x, y});
            if (s == 0)
                continue;
            int i = 0;
            while (i < known && sector[i] != s)
                ++i;
            if (i == known) {
                sector[known] = s;
                mirrors[known++] = 0;
            }
            mirrors[i] += IsMirror(pieces[x][y]);
        }
    // Judged only after the whole board is counted, since a sector without a mirror so far may
    // still get one.
    for (int i = 0; i < known; ++i)
        if (mirrors[i] > 1 || (rule == SectorRule::ExactlyOne && mirrors[i] == 0))
            return false;
    return true;
}

}  // namespace

bool StartBoard::Free(Field f) const
{
    // A hand-made StartBoard may claim a larger side than its arrays hold.
    return OnBoard(f) && f.x < kMaxBoardSide && f.y < kMaxBoardSide && pieces[f.x][f.y] == Piece::Empty &&
           !laserField[f.x][f.y];
}

StartBoard MakeStartBoard(const TMapRecord& record)
{
    StartBoard board;
    board.side = PlaySide(record);
    if (record.HasStartObjects())
        for (int i = 0; i < PlayObjectCount(record); ++i) {
            const TStartObject& o = record.Objects[i];
            if (const std::optional<Piece> piece = PieceOfType(o.Type); piece && board.OnBoard({o.X, o.Y}))
                board.pieces[o.X][o.Y] = *piece;
        }
    // Laser fields are kept apart from `pieces`: they bar placing a mirror but do not affect a
    // passing beam.
    for (const TLaserRecord& l : record.Lasers)
        if (l.Present && board.OnBoard({l.X, l.Y}))
            board.laserField[l.X][l.Y] = true;
    return board;
}

std::vector<Beam> TraceBeams(const Level& level, const std::vector<PlacedMirror>& placed)
{
    const StartBoard start = MakeStartBoard(level.record);
    Pieces pieces;
    bool placedHere[kMaxBoardSide][kMaxBoardSide] = {};
    PlaceMirrors(start, placed, pieces, placedHere);
    return TraceAll(level, pieces, start.side);
}

PlayState Play(const Level& level, const std::vector<PlacedMirror>& placed)
{
    const TMapRecord& record = level.record;
    const StartBoard start = MakeStartBoard(record);
    Pieces pieces;
    bool placedHere[kMaxBoardSide][kMaxBoardSide] = {};
    PlaceMirrors(start, placed, pieces, placedHere);

    PlayState state;
    state.start = start;
    state.beams = TraceAll(level, pieces, start.side);
    // Counts from the board, not from `placed`, so ignored and replaced mirrors use up no limit:
    // '/' then '\' on one free field counts as one backslash and no slash.
    for (int x = 0; x < start.side; ++x)
        for (int y = 0; y < start.side; ++y)
            if (placedHere[x][y]) {
                state.slashUsed += pieces[x][y] == Piece::Slash;
                state.backslashUsed += pieces[x][y] == Piece::Backslash;
            }
    if (record.HasMirrorLimits())
        state.limitsKept = !level.unknownLimits && state.slashUsed <= record.MirrorsSlash &&
                           state.backslashUsed <= record.MirrorsBackslash;
    state.sectorsKept = SectorsKept(record, level.sectors, pieces, start.side);
    // With no present laser all_of is true, so the limits and sectors alone decide.
    state.solved = state.limitsKept && state.sectorsKept &&
                   std::all_of(state.beams.begin(), state.beams.end(), [](const Beam& b) { return b.satisfied; });
    return state;
}

std::string FieldText(Field field)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "(" + std::string at -O3.
    std::string text = "(";
    text += std::to_string(field.x);
    text += ", ";
    text += std::to_string(field.y);
    text += ')';
    return text;
}

const char* LaserId(LaserColour laser)
{
    static const char* const kNames[kLaserCount] = {"green", "red", "yellow", "blue"};
    return laser >= 0 && laser < kLaserCount ? kNames[laser] : "?";
}

}  // namespace rb
