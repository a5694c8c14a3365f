#include "levelmaker.h"

#include <algorithm>

#include "grader.h"
#include "mapfile.h"

namespace rb {

uint64_t Dice::Next()
{
    return rng_.Next();
}

int Dice::Between(int low, int high)
{
    const uint64_t range = uint64_t(int64_t(high) - low) + 1;
    return int(int64_t(low) + int64_t(Next() % range));
}

bool Dice::Chance(double p)
{
    return double(Next() >> 11) * 0x1.0p-53 < p;
}

namespace {

std::vector<LaserColour> ShuffledColours(Dice& dice)
{
    std::vector<LaserColour> colours = {Green, Red, Yellow, Blue};
    dice.Shuffle(colours);
    return colours;
}

// A field of the ring of a board of `side` and the direction that fires from it onto the board.
Field RingField(Dice& dice, int side, Direction* inward)
{
    const int edge = dice.Between(0, 3);
    const int along = dice.Between(0, side - 1);
    switch (edge) {
    case 0: *inward = Direction::Right; return {-1, along};
    case 1: *inward = Direction::Left; return {side, along};
    case 2: *inward = Direction::Down; return {along, -1};
    default: *inward = Direction::Up; return {along, side};
    }
}

Field BoardField(Dice& dice, int side)
{
    return {dice.Between(0, side - 1), dice.Between(0, side - 1)};
}

// ---- 8 x 8 levels -----------------------------------------------------------------------------

constexpr int kDesignerSide = 8;

void PaintSquares(TMapRecord& r)
{
    for (int x = 0; x < kDesignerSide; ++x)
        for (int y = 0; y < kDesignerSide; ++y)
            r.Sectors[x][y] = 1 + (x / 2) * 4 + y / 2;
}

// Puts `lasers` lasers of shuffled colours on fields of their own, then start objects in the modes
// that have them. Lasers on the ring and the objects are laid as the generator lays them (the
// level kit's one copy); only a laser standing on a board field, which the generator never makes,
// is placed here.
void PlaceLasersAndObjects(Dice& dice, TMapRecord& r, int side, int lasers, double onBoard)
{
    const std::vector<LaserColour> colours = ShuffledColours(dice);
    if (onBoard == 0) {
        PlaceRingLasers(r, side, std::vector<LaserColour>(colours.begin(), colours.begin() + lasers), dice.Source());
    } else {
        for (int k = 0; k < lasers; ++k) {
            TLaserRecord l;
            l.Present = true;
            const bool inside = dice.Chance(onBoard);
            bool taken = true;
            while (taken) {
                Direction inward = Direction::Right;
                const Field f = inside ? BoardField(dice, side) : RingField(dice, side, &inward);
                l.X = f.x;
                l.Y = f.y;
                l.Direction = inside ? dice.Between(1, 4) : int32_t(inward);
                taken = false;
                for (const TLaserRecord& other : r.Lasers)
                    taken = taken || (other.Present && other.X == l.X && other.Y == l.Y);
            }
            r.Lasers[colours[size_t(k)]] = l;
        }
    }
    if (r.HasStartObjects())
        PlaceStartObjects(r, side, dice.Between(3, kMaxStartObjects), dice.Source());
}

TMapRecord DesignerStart(Dice& dice, int32_t mode)
{
    TMapRecord r;
    r.Size = kDesignerSide / 2;
    r.Mode = mode;
    PaintSquares(r);
    PlaceLasersAndObjects(dice, r, kDesignerSide, dice.Between(1, 4), 0);
    return r;
}

// ---- 4 x 4 levels -----------------------------------------------------------------------------

constexpr int kSmallSide = 4;

void PaintSmallSectors(Dice& dice, TMapRecord& record)
{
    const int count = dice.Between(0, 4);
    for (int x = 0; x < kSmallSide; ++x)
        for (int y = 0; y < kSmallSide; ++y)
            record.Sectors[x][y] = count == 0 ? 0 : dice.Between(0, count);
}

void PlaceSmallLasers(Dice& dice, TMapRecord& record, bool onBoard)
{
    const std::vector<LaserColour> colours = ShuffledColours(dice);
    const int count = onBoard ? 4 : (dice.Chance(0.02) ? 0 : dice.Between(1, 4));
    // On-board lasers stand on distinct fields, so each takes one field from the search.
    std::vector<Field> taken;
    for (int k = 0; k < count; ++k) {
        TLaserRecord& l = record.Lasers[colours[size_t(k)]];
        l.Present = true;
        const bool ring = onBoard ? (k == 0 && dice.Chance(0.2)) : dice.Chance(0.85);
        if (ring) {
            Direction inward = Direction::Right;
            const Field f = RingField(dice, kSmallSide, &inward);
            l.X = f.x;
            l.Y = f.y;
            l.Direction = dice.Chance(0.95) ? int32_t(inward) : dice.Between(1, 4);
        } else {
            Field f = BoardField(dice, kSmallSide);
            while (onBoard && std::find(taken.begin(), taken.end(), f) != taken.end())
                f = BoardField(dice, kSmallSide);
            taken.push_back(f);
            l.X = f.x;
            l.Y = f.y;
            l.Direction = dice.Between(1, 4);
        }
        if (dice.Chance(0.02))
            l.Direction = dice.Chance(0.5) ? 0 : 5;
    }
}

void PlaceSmallObjects(Dice& dice, TMapRecord& record)
{
    const int count = dice.Between(6, 10);
    record.ObjectCount = count;
    for (int k = 0; k < kMaxStartObjects; ++k) {
        TStartObject& o = record.Objects[k];
        const Field f = BoardField(dice, kSmallSide);
        o.X = f.x;
        o.Y = f.y;
        o.Type = dice.Chance(0.75) ? dice.Between(1, 2) : 3;
        // Now and then an object that does not count: off the board or of no known type.
        if (dice.Chance(0.05))
            o.X = dice.Chance(0.5) ? -1 : kSmallSide;
        if (dice.Chance(0.03))
            o.Type = dice.Chance(0.5) ? 0 : 4;
    }
    // Objects past the count stay in the record now and then; they must not count.
    if (dice.Chance(0.3))
        record.ObjectCount = std::max(0, count - dice.Between(1, 3));
}

int FreeFieldCount(const TMapRecord& record)
{
    const StartBoard board = MakeStartBoard(record);
    int free = 0;
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y)
            free += board.Free({x, y});
    return free;
}

// Under a sector rule, two start mirrors in one sector make a level that no placement can
// solve; designers paint sectors around them. Fields of a second start mirror lose their sector.
void KeepOneStartMirrorPerSector(TMapRecord& record)
{
    const StartBoard board = MakeStartBoard(record);
    std::vector<bool> filled(kMaxBoardSide * kMaxBoardSide + 1, false);
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y) {
            const int32_t s = SectorOf(record, {x, y});
            if (s <= 0 || s >= int32_t(filled.size()) || !IsMirror(board.pieces[x][y]))
                continue;
            if (filled[size_t(s)])
                record.Sectors[x][y] = 0;
            filled[size_t(s)] = true;
        }
}

// A random placement that keeps the sector rule where it easily can.
std::vector<PlacedMirror> HiddenPlacement(Dice& dice, const Level& level, double density)
{
    const TMapRecord& record = level.record;
    const StartBoard board = MakeStartBoard(record);
    std::vector<int> mirrors(kMaxBoardSide * kMaxBoardSide + 1, 0);  // per sector number (0 to 4 here)
    const auto sectorAt = [&](int x, int y) { return std::clamp<int32_t>(SectorOf(record, {x, y}), 0, 64); };
    std::vector<int32_t> sectors;  // painted on the board, ascending
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y) {
            if (IsMirror(board.pieces[x][y]))
                ++mirrors[size_t(sectorAt(x, y))];
            if (sectorAt(x, y) != 0)
                sectors.push_back(sectorAt(x, y));
        }
    std::sort(sectors.begin(), sectors.end());
    sectors.erase(std::unique(sectors.begin(), sectors.end()), sectors.end());
    std::vector<PlacedMirror> placed;
    const auto place = [&](int x, int y) {
        placed.push_back({{x, y}, dice.Chance(0.5) ? Piece::Slash : Piece::Backslash});
        ++mirrors[size_t(sectorAt(x, y))];
    };
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y) {
            const int s = sectorAt(x, y);
            if (!board.Free({x, y}) || (level.sectors != SectorRule::None && s != 0 && mirrors[size_t(s)] > 0))
                continue;
            if (dice.Chance(density))
                place(x, y);
        }
    if (level.sectors == SectorRule::ExactlyOne)
        for (int32_t s : sectors)
            for (int x = 0; x < board.side && mirrors[size_t(s)] == 0; ++x)
                for (int y = 0; y < board.side && mirrors[size_t(s)] == 0; ++y)
                    if (board.Free({x, y}) && sectorAt(x, y) == s &&
                        std::none_of(placed.begin(), placed.end(),
                                     [&](const PlacedMirror& m) { return m.field == Field{x, y}; }))
                        place(x, y);
    return placed;
}

int LeavingBeams(const Level& level, const std::vector<PlacedMirror>& placed)
{
    const std::vector<Beam> beams = TraceBeams(level, placed);
    return int(std::count_if(beams.begin(), beams.end(), [](const Beam& b) { return b.outcome == BeamOutcome::Leaves; }));
}

// Exits, reflection counts and limits, mostly as the hidden placement makes them.
// The exits, reflection counts and limits read from the beams of the hidden placement, so the
// level has a solution; designers often leave one mirror to spare.
void TakeTargetsFromBeams(Dice& dice, const std::vector<Beam>& beams, MadeLevel& made)
{
    TMapRecord& r = made.level.record;
    ReadTargetsFromBeams(r, beams, made.hidden);
    if (r.HasMirrorLimits()) {
        if (dice.Chance(0.3))
            ++(dice.Chance(0.5) ? r.MirrorsSlash : r.MirrorsBackslash);
    }
}

void ReadSmallTargets(Dice& dice, MadeLevel& made)
{
    TMapRecord& record = made.level.record;
    for (const Beam& b : TraceBeams(made.level, made.hidden)) {
        TLaserRecord& l = record.Lasers[b.laser];
        Field exit = b.at;
        if (b.outcome != BeamOutcome::Leaves || dice.Chance(0.12)) {
            Direction ignored = Direction::Right;
            exit = RingField(dice, kSmallSide, &ignored);
        }
        l.ExitX = exit.x;
        l.ExitY = exit.y;
        record.Bounces[b.laser] = dice.Chance(0.85) ? b.reflections : dice.Between(0, 4);
    }
    if (record.HasMirrorLimits()) {
        int slash = 0;
        int backslash = 0;
        for (const PlacedMirror& m : made.hidden)
            (m.kind == Piece::Slash ? slash : backslash) += 1;
        const int deltas[] = {-1, 0, 0, 0, 1, 2};
        record.MirrorsSlash = std::max(0, slash + deltas[dice.Between(0, 5)]);
        record.MirrorsBackslash = std::max(0, backslash + deltas[dice.Between(0, 5)]);
    }
}

// ---- Levels of any size -----------------------------------------------------------------------

// Dominoes laid row by row: each field not yet covered pairs with its right or lower neighbour
// when free, else stays a sector of one field.
void PaintPairs(Dice& dice, TMapRecord& r, int side, double painted)
{
    int next = 1;
    bool covered[kMaxBoardSide][kMaxBoardSide] = {};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if (covered[x][y])
                continue;
            const bool right = x + 1 < side && !covered[x + 1][y];
            const bool down = y + 1 < side;
            const bool goRight = right && (!down || dice.Chance(0.5));
            const Field other = goRight ? Field{x + 1, y} : down ? Field{x, y + 1} : Field{x, y};
            const int32_t number = dice.Chance(painted) ? next++ : 0;
            covered[x][y] = covered[other.x][other.y] = true;
            r.Sectors[x][y] = r.Sectors[other.x][other.y] = number;
        }
}

void PaintSquaresOf(Dice& dice, TMapRecord& r, int side, double painted)
{
    int32_t number[kMaxBoardSide / 2][kMaxBoardSide / 2];
    int next = 1;
    for (auto& row : number)
        for (int32_t& n : row)
            n = dice.Chance(painted) ? next++ : 0;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            r.Sectors[x][y] = number[x / 2][y / 2];
}


// Mirrors for the painted sectors: under "exactly one" one on a random free field of every sector
// without a start mirror (a sector with neither loses its number), under "at most one" now and
// then one; outside sectors, or with no rule, each free field by `density`.
std::vector<PlacedMirror> PlaceForSectors(Dice& dice, Level& level, double density)
{
    TMapRecord& r = level.record;
    const StartBoard board = MakeStartBoard(r);
    const int side = board.side;
    std::vector<PlacedMirror> placed;
    const auto piece = [&] { return dice.Chance(0.5) ? Piece::Slash : Piece::Backslash; };
    std::vector<int32_t> numbers;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            const int32_t s = SectorOf(r, {x, y});
            if (level.sectors == SectorRule::None || s == 0) {
                if (board.Free({x, y}) && dice.Chance(density))
                    placed.push_back({{x, y}, piece()});
            } else if (std::find(numbers.begin(), numbers.end(), s) == numbers.end()) {
                numbers.push_back(s);
            }
        }
    for (const int32_t s : numbers) {
        std::vector<Field> open;
        bool filled = false;
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                if (SectorOf(r, {x, y}) == s) {
                    filled = filled || IsMirror(board.pieces[x][y]);
                    if (board.Free({x, y}))
                        open.push_back({x, y});
                }
        if (filled)
            continue;
        if (open.empty()) {
            for (int x = 0; x < side; ++x)
                for (int y = 0; y < side; ++y)
                    if (r.Sectors[x][y] == s)
                        r.Sectors[x][y] = 0;
            continue;
        }
        if (level.sectors == SectorRule::ExactlyOne || dice.Chance(std::min(1.0, density * double(open.size()))))
            placed.push_back({open[size_t(dice.Between(0, int(open.size()) - 1))], piece()});
    }
    return placed;
}

}  // namespace

MadeLevel MakeRandomLevel(uint64_t seed, const RandomLevelShape& shape)
{
    Dice dice(seed);
    MadeLevel made;
    made.seed = seed;
    const int side = std::clamp(shape.side / 2, 2, kMaxBoardSide / 2) * 2;
    const int fewest = std::clamp(shape.minLasers, 1, kLaserCount);
    const int most = std::clamp(shape.maxLasers, fewest, kLaserCount);
    for (;;) {
        made.level = Level{};
        made.level.sectors = shape.sectors;
        TMapRecord& r = made.level.record;
        r.Size = side / 2;
        r.Mode = shape.mode;
        PlaceLasersAndObjects(dice, r, side, dice.Between(fewest, most), shape.onBoard);
        if (shape.painting == SectorPainting::Squares)
            PaintSquaresOf(dice, r, side, shape.painted);
        else if (shape.painting == SectorPainting::Pairs)
            PaintPairs(dice, r, side, shape.painted);
        if (shape.sectors != SectorRule::None)
            KeepOneStartMirrorPerSector(r);
        const StartBoard board = MakeStartBoard(r);
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::vector<PlacedMirror> placed;
            if (shape.painting == SectorPainting::Grown) {
                Level bare = made.level;
                bare.sectors = SectorRule::None;
                placed = PlaceForSectors(dice, bare, shape.density);
            } else {
                placed = PlaceForSectors(dice, made.level, shape.density);
            }
            const std::vector<Beam> beams = TraceBeams(made.level, placed);
            if (!std::all_of(beams.begin(), beams.end(), [](const Beam& b) { return b.outcome == BeamOutcome::Leaves; }))
                continue;
            made.hidden = TouchedMirrors(placed, beams);
            if (shape.painting == SectorPainting::Grown) {
                std::vector<Field> seeds;
                for (const PlacedMirror& m : made.hidden)
                    seeds.push_back(m.field);
                for (int x = 0; x < side; ++x)
                    for (int y = 0; y < side; ++y)
                        if (IsMirror(board.pieces[x][y]))
                            seeds.push_back({x, y});
                GrowSectors(r, side, seeds, dice.Source());
            } else if (shape.sectors == SectorRule::ExactlyOne) {
                // Mirrors no beam touches stay where they fill a sector: the idle ones.
                for (const PlacedMirror& m : placed)
                    if (SectorOf(r, m.field) != 0 &&
                        std::find(made.hidden.begin(), made.hidden.end(), m) == made.hidden.end())
                        made.hidden.push_back(m);
            }
            TakeTargetsFromBeams(dice, beams, made);
            return made;
        }
    }
}

MadeLevel MakeDesignerLevel(uint64_t seed, int32_t mode)
{
    Dice dice(seed);
    MadeLevel made;
    made.seed = seed;
    for (;;) {
        made.level = Level{};
        made.level.record = DesignerStart(dice, mode);
        const StartBoard board = MakeStartBoard(made.level.record);
        // A few tries at a placement under which every beam leaves; else a new start.
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::vector<PlacedMirror> placed;
            for (int x = 0; x < kDesignerSide; ++x)
                for (int y = 0; y < kDesignerSide; ++y)
                    if (board.Free({x, y}) && dice.Chance(0.15))
                        placed.push_back({{x, y}, dice.Chance(0.5) ? Piece::Slash : Piece::Backslash});
            const std::vector<Beam> beams = TraceBeams(made.level, placed);
            if (!std::all_of(beams.begin(), beams.end(), [](const Beam& b) { return b.outcome == BeamOutcome::Leaves; }))
                continue;
            made.hidden = TouchedMirrors(placed, beams);  // the mirrors no beam touches are no part of it
            TakeTargetsFromBeams(dice, beams, made);
            return made;
        }
    }
}

MadeLevel MakeSmallLevel(uint64_t seed, int32_t mode, SectorRule sectors)
{
    Dice dice(seed);
    MadeLevel made;
    made.seed = seed;
    TMapRecord& record = made.level.record;
    made.level.sectors = sectors;
    const bool objects = GameModeOf(mode).startObjects;
    // Redraw until the search stays small (rarely more than a few times).
    do {
        record = TMapRecord{};
        record.Size = kSmallSide / 2;
        record.Mode = mode;
        PaintSmallSectors(dice, record);
        PlaceSmallLasers(dice, record, !objects);
        if (objects)
            PlaceSmallObjects(dice, record);
    } while (FreeFieldCount(record) > (objects ? 10 : 13));
    if (sectors != SectorRule::None)
        KeepOneStartMirrorPerSector(record);
    // Designers set exits where beams can get out: of a few hidden placements, keep the one
    // under which the most beams leave the board.
    int bestLeaving = -1;
    for (int attempt = 0; attempt < 12; ++attempt) {
        std::vector<PlacedMirror> hidden = HiddenPlacement(dice, made.level, objects ? 0.35 : 0.3);
        const int leaving = LeavingBeams(made.level, hidden);
        if (leaving > bestLeaving) {
            bestLeaving = leaving;
            made.hidden = std::move(hidden);
        }
    }
    ReadSmallTargets(dice, made);
    return made;
}

Level BusyLevel()
{
    Level level;
    TMapRecord& r = level.record;
    r.Size = kDesignerSide / 2;
    r.Mode = 9;
    PaintSquares(r);
    r.Lasers[Green] = {true, -1, 1, 5, -1, 1};
    r.Lasers[Red] = {true, 8, 6, -1, 2, 3};
    r.Lasers[Yellow] = {true, 3, -1, 8, 4, 2};
    r.Lasers[Blue] = {true, 6, 8, 0, 8, 4};
    r.Bounces[Green] = 1;
    r.Bounces[Red] = 2;
    r.Bounces[Yellow] = 1;
    r.Bounces[Blue] = 3;
    r.MirrorsSlash = 3;
    r.MirrorsBackslash = 3;
    r.ObjectCount = 10;
    const TStartObject objects[] = {{5, 1, 1}, {2, 2, 3}, {4, 4, 2}, {1, 5, 1}, {6, 2, 2},
                                    {0, 7, 3}, {7, 0, 3}, {3, 6, 1}, {5, 5, 3}, {2, 0, 2}};
    std::copy(std::begin(objects), std::end(objects), r.Objects);
    return level;
}

std::string DescribeLevel(const Level& level)
{
    std::string lines;
    for (char c : FormatMapRecord(level.record))
        if (c != '\r')
            lines += c == '\n' ? ' ' : c;
    return "map file lines: " + lines + "| sectors " + SectorRuleName(level.sectors);
}

}  // namespace rb
