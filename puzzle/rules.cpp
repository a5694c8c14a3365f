#include "rules.h"

#include <algorithm>

#include "beamgeometry.h"

namespace rb {

namespace {

using Pieces = Piece[kMaxBoardSide][kMaxBoardSide];

constexpr bool IsMirror(Piece p) { return p == Piece::Slash || p == Piece::Backslash; }

// The start pieces with the placed mirrors that count on top; `placedHere` marks the latter.
void PlaceMirrors(const StartBoard& start, const std::vector<PlacedMirror>& placed, Pieces& pieces,
                  bool (&placedHere)[kMaxBoardSide][kMaxBoardSide])
{
    std::copy(&start.pieces[0][0], &start.pieces[0][0] + kMaxBoardSide * kMaxBoardSide, &pieces[0][0]);
    for (const PlacedMirror& m : placed) {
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
    int d = laser.Direction;
    if (level.LaserUnknown(colour) || !ValidDirection(d))
        return beam;

    const auto onBoard = [side](int x, int y) { return x >= 0 && y >= 0 && x < side && y < side; };
    // Board coordinates from here on, so x and y stay within -1..side.
    int x = 0, y = 0;
    if (onBoard(laser.X, laser.Y)) {
        x = laser.X + StepX(d);
        y = laser.Y + StepY(d);
    } else if (const std::optional<Field> entry = EntryField({laser.X, laser.Y}, d, side)) {
        x = entry->x;
        y = entry->y;
    } else {
        beam.outcome = BeamOutcome::Misses;
        return beam;
    }

    beam.path.reserve(4 * side + 2);
    // Bit d-1: reached here going d. Leaving the laser's own field is no arrival: a start object
    // there acts on a beam that comes back, so coming back in the firing direction repeats nothing.
    uint8_t arrived[kMaxBoardSide][kMaxBoardSide] = {};
    for (;;) {
        beam.path.push_back({{x, y}, d});
        if (!onBoard(x, y)) {
            beam.outcome = BeamOutcome::Leaves;
            break;
        }
        const uint8_t bit = uint8_t(1u << (d - 1));
        if (arrived[x][y] & bit) {
            beam.outcome = BeamOutcome::Loops;
            break;
        }
        arrived[x][y] |= bit;
        const Piece piece = pieces[x][y];
        if (piece == Piece::Block) {
            beam.outcome = BeamOutcome::Blocked;
            break;
        }
        if (IsMirror(piece)) {
            d = Turn(piece, d);
            ++beam.reflections;
        }
        x += StepX(d);
        y += StepY(d);
    }
    beam.at = {x, y};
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
    int32_t sector[kMaxBoardSide * kMaxBoardSide];
    int mirrors[kMaxBoardSide * kMaxBoardSide];
    int known = 0;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            const int32_t s = record.Sectors[x][y];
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
            if (board.OnBoard({o.X, o.Y}) && o.Type >= 1 && o.Type <= 3)
                board.pieces[o.X][o.Y] = Piece(o.Type);
        }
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

const char* LaserName(LaserColour laser)
{
    static const char* const kNames[kLaserCount] = {"green", "red", "yellow", "blue"};
    return laser >= 0 && laser < kLaserCount ? kNames[laser] : "?";
}

}  // namespace rb
