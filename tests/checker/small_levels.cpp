#include "small_levels.h"

#include <algorithm>
#include <random>

#include "mapfile.h"
#include "reference_solver.h"

namespace reference {

using rb::Field;
using rb::Piece;

namespace {

class Dice {
public:
    explicit Dice(uint64_t seed) : engine_(seed) {}
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }

private:
    std::mt19937_64 engine_;
};

constexpr int kSide = 4;

// An off-board field beside an edge of the 4 x 4 board, and the direction that enters from it.
Field RingField(Dice& dice, int* inward)
{
    const int edge = dice.Between(0, 3);
    const int along = dice.Between(0, kSide - 1);
    switch (edge) {
    case 0: *inward = 1; return {-1, along};
    case 1: *inward = 3; return {kSide, along};
    case 2: *inward = 2; return {along, -1};
    default: *inward = 4; return {along, kSide};
    }
}

Field BoardField(Dice& dice)
{
    return {dice.Between(0, kSide - 1), dice.Between(0, kSide - 1)};
}

void PaintSectors(Dice& dice, rb::TMapRecord& record)
{
    const int count = dice.Between(0, 4);
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            record.Sectors[x][y] = count == 0 ? 0 : dice.Between(0, count);
}

void PlaceLasers(Dice& dice, rb::TMapRecord& record, bool onBoard)
{
    std::vector<int> colours = {rb::Green, rb::Red, rb::Yellow, rb::Blue};
    std::shuffle(colours.begin(), colours.end(), std::mt19937(dice.Between(0, 1 << 30)));
    const int count = onBoard ? 4 : (dice.Chance(0.02) ? 0 : dice.Between(1, 4));
    // On-board lasers stand on distinct fields, so each takes one field from the search.
    std::vector<Field> taken;
    for (int k = 0; k < count; ++k) {
        rb::TLaserRecord& l = record.Lasers[colours[k]];
        l.Present = true;
        const bool ring = onBoard ? (k == 0 && dice.Chance(0.2)) : dice.Chance(0.85);
        if (ring) {
            int inward = 1;
            const Field f = RingField(dice, &inward);
            l.X = f.x;
            l.Y = f.y;
            l.Direction = dice.Chance(0.95) ? inward : dice.Between(1, 4);
        } else {
            Field f = BoardField(dice);
            while (onBoard && std::find(taken.begin(), taken.end(), f) != taken.end())
                f = BoardField(dice);
            taken.push_back(f);
            l.X = f.x;
            l.Y = f.y;
            l.Direction = dice.Between(1, 4);
        }
        if (dice.Chance(0.02))
            l.Direction = dice.Chance(0.5) ? 0 : 5;
    }
}

void PlaceObjects(Dice& dice, rb::TMapRecord& record)
{
    const int count = dice.Between(6, 10);
    record.ObjectCount = count;
    for (int k = 0; k < rb::kMaxStartObjects; ++k) {
        rb::TStartObject& o = record.Objects[k];
        const Field f = BoardField(dice);
        o.X = f.x;
        o.Y = f.y;
        o.Type = dice.Chance(0.75) ? dice.Between(1, 2) : 3;
        // Now and then an object that does not count: off the board or of no known type.
        if (dice.Chance(0.05))
            o.X = dice.Chance(0.5) ? -1 : kSide;
        if (dice.Chance(0.03))
            o.Type = dice.Chance(0.5) ? 0 : 4;
    }
    // Objects past the count stay in the record now and then; they must not count.
    if (dice.Chance(0.3))
        record.ObjectCount = std::max(0, count - dice.Between(1, 3));
}

// Under a sector rule, two start mirrors in one sector make a level that no placement can
// solve; designers paint sectors around them. Fields of a second start mirror lose their sector.
void KeepOneStartMirrorPerSector(rb::TMapRecord& record)
{
    const Board board = MakeBoard(record);
    std::vector<bool> filled(64, false);
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y) {
            const int s = record.Sectors[x][y];
            if (s == 0 || (board.piece[x][y] != Piece::Slash && board.piece[x][y] != Piece::Backslash))
                continue;
            if (filled[s])
                record.Sectors[x][y] = 0;
            filled[s] = true;
        }
}

// A random placement that keeps the sector rule where it easily can.
std::vector<rb::PlacedMirror> HiddenPlacement(Dice& dice, const rb::Level& level, double density)
{
    const Board board = MakeBoard(level.record);
    std::vector<int> mirrors(64, 0);  // per sector number (0 to 4 here)
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y)
            if (board.piece[x][y] == Piece::Slash || board.piece[x][y] == Piece::Backslash)
                ++mirrors[board.sector[x][y]];
    std::vector<rb::PlacedMirror> placed;
    const auto place = [&](int x, int y) {
        placed.push_back({{x, y}, dice.Chance(0.5) ? Piece::Slash : Piece::Backslash});
        ++mirrors[board.sector[x][y]];
    };
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y) {
            const int s = board.sector[x][y];
            if (!board.free[x][y] || (level.sectors != rb::SectorRule::None && s != 0 && mirrors[s] > 0))
                continue;
            if (dice.Chance(density))
                place(x, y);
        }
    if (level.sectors == rb::SectorRule::ExactlyOne)
        for (int s : board.sectors)
            for (int x = 0; x < board.side && mirrors[s] == 0; ++x)
                for (int y = 0; y < board.side && mirrors[s] == 0; ++y)
                    if (board.free[x][y] && board.sector[x][y] == s &&
                        std::none_of(placed.begin(), placed.end(), [&](auto& m) { return m.field == Field{x, y}; }))
                        place(x, y);
    return placed;
}

int LeavingBeams(const rb::Level& level, const std::vector<rb::PlacedMirror>& placed)
{
    Board board = MakeBoard(level.record);
    for (const rb::PlacedMirror& m : placed)
        board.piece[m.field.x][m.field.y] = m.kind;
    int leaving = 0;
    for (int c = 0; c < rb::kLaserCount; ++c)
        if (level.record.Lasers[c].Present && TraceLaser(level, board, c).outcome == rb::BeamOutcome::Leaves)
            ++leaving;
    return leaving;
}

// Exits, reflection counts and limits, mostly as the hidden placement makes them.
void ReadTargets(Dice& dice, SmallLevel& small)
{
    rb::TMapRecord& record = small.level.record;
    Board board = MakeBoard(record);
    for (const rb::PlacedMirror& m : small.hidden)
        board.piece[m.field.x][m.field.y] = m.kind;
    for (int c = 0; c < rb::kLaserCount; ++c) {
        rb::TLaserRecord& l = record.Lasers[c];
        if (!l.Present)
            continue;
        const Trace t = TraceLaser(small.level, board, c);
        Field exit = t.at;
        if (t.outcome != rb::BeamOutcome::Leaves || dice.Chance(0.12)) {
            int ignored = 0;
            exit = RingField(dice, &ignored);
        }
        l.ExitX = exit.x;
        l.ExitY = exit.y;
        record.Bounces[c] = dice.Chance(0.85) ? t.reflections : dice.Between(0, 4);
    }
    if (record.HasMirrorLimits()) {
        int slash = 0;
        int backslash = 0;
        for (const rb::PlacedMirror& m : small.hidden)
            (m.kind == Piece::Slash ? slash : backslash) += 1;
        const int deltas[] = {-1, 0, 0, 0, 1, 2};
        record.MirrorsSlash = std::max(0, slash + deltas[dice.Between(0, 5)]);
        record.MirrorsBackslash = std::max(0, backslash + deltas[dice.Between(0, 5)]);
    }
}

}  // namespace

SmallLevel MakeSmallLevel(uint64_t seed, int mode, rb::SectorRule sectors)
{
    Dice dice(seed);
    SmallLevel small;
    rb::TMapRecord& record = small.level.record;
    small.level.sectors = sectors;
    const bool objects = mode == 3 || mode == 5 || mode == 8 || mode == 9;
    // Redraw until the search stays small (rarely more than a few times).
    do {
        record = rb::TMapRecord{};
        record.Size = 2;
        record.Mode = mode;
        PaintSectors(dice, record);
        PlaceLasers(dice, record, !objects);
        if (objects)
            PlaceObjects(dice, record);
    } while (FreeFieldCount(record) > (objects ? 10 : 13));
    if (sectors != rb::SectorRule::None)
        KeepOneStartMirrorPerSector(record);
    // Designers set exits where beams can get out: of a few hidden placements, keep the one
    // under which the most beams leave the board.
    int bestLeaving = -1;
    for (int attempt = 0; attempt < 12; ++attempt) {
        std::vector<rb::PlacedMirror> hidden = HiddenPlacement(dice, small.level, objects ? 0.35 : 0.3);
        const int leaving = LeavingBeams(small.level, hidden);
        if (leaving > bestLeaving) {
            bestLeaving = leaving;
            small.hidden = std::move(hidden);
        }
    }
    ReadTargets(dice, small);
    return small;
}

std::string Describe(const rb::Level& level)
{
    std::string lines;
    for (char c : rb::FormatMapRecord(level.record))
        if (c != '\r')
            lines += c == '\n' ? ' ' : c;
    const char* rule = level.sectors == rb::SectorRule::None        ? "none"
                       : level.sectors == rb::SectorRule::AtMostOne ? "at-most-one"
                                                                    : "exactly-one";
    return "map file lines: " + lines + "| sectors " + rule;
}

}  // namespace reference
