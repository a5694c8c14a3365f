/*
 * Builds solver input backwards: it draws a start, scatters mirrors over the free fields, traces
 * the beams and writes what they did back into the record as the puzzle's demands. GenerateLevel
 * drives this, with one Dice passed through each helper, so the order of draws is part of what a
 * seed means: an added or dropped draw changes the levels that follow. BusyLevel stands apart and
 * uses fixed values without any dice.
 */
#include "levelgen.h"

#include <algorithm>
#include <random>

namespace rb {

namespace {

// Both ends of Between are inclusive.
class Dice {
public:
    explicit Dice(uint64_t seed) : engine_(seed) {}
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }

private:
    std::mt19937_64 engine_;
};

// Fields per side, twice the record's Size of 4; the two must change together.
constexpr int kSide = 8;

// A ring field and the direction that fires from it onto the board.
TLaserRecord RingLaser(Dice& dice)
{
    TLaserRecord l;
    l.Present = true;
    const int along = dice.Between(0, kSide - 1);
    switch (dice.Between(0, 3)) {
    case 0: l.X = -1, l.Y = along, l.Direction = 1; break;
    case 1: l.X = kSide, l.Y = along, l.Direction = 3; break;
    case 2: l.X = along, l.Y = -1, l.Direction = 2; break;
    default: l.X = along, l.Y = kSide, l.Direction = 4; break;
    }
    return l;
}

TMapRecord RandomStart(Dice& dice, int mode)
{
    TMapRecord r;
    r.Size = 4;
    r.Mode = mode;
    // Squares are numbered 1 to 16, down each pair of columns first: field (5, 2) gets 1 + 2 * 4 +
    // 1 = 10.
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            r.Sectors[x][y] = 1 + (x / 2) * 4 + y / 2;
    const int lasers = dice.Between(1, 4);
    std::vector<int> colours = {Green, Red, Yellow, Blue};
    std::shuffle(colours.begin(), colours.end(), std::mt19937(static_cast<uint32_t>(dice.Between(0, 1 << 30))));
    for (int k = 0; k < lasers; ++k) {
        TLaserRecord l;
        // Draws again until the ring field is unused. At most three of the 32 are taken, so this
        // ends quickly.
        bool taken = true;
        while (taken) {
            l = RingLaser(dice);
            taken = false;
            for (const TLaserRecord& other : r.Lasers)
                taken = taken || (other.Present && other.X == l.X && other.Y == l.Y);
        }
        r.Lasers[colours[k]] = l;
    }
    if (r.HasStartObjects()) {
        r.ObjectCount = dice.Between(3, kMaxStartObjects);
        // Braces evaluate left to right, which fixes the order of the draws. Kinds 1 and 2 come up
        // 30% of the time each, kind 3 40%.
        for (int k = 0; k < r.ObjectCount; ++k)
            r.Objects[k] = {dice.Between(0, kSide - 1), dice.Between(0, kSide - 1), dice.Chance(0.6) ? dice.Between(1, 2) : 3};
    }
    return r;
}

}  // namespace

GeneratedLevel GenerateLevel(uint64_t seed, int mode)
{
    Dice dice(seed);
    GeneratedLevel g;
    g.seed = seed;
    // The dice run on between rounds, so a failed start is followed by a different one; the number
    // of rounds has no limit.
    for (;;) {
        g.level = Level{};
        g.level.record = RandomStart(dice, mode);
        const StartBoard board = MakeStartBoard(g.level.record);
        // A few tries at a placement under which every beam leaves; else a new start.
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::vector<PlacedMirror> placed;
            for (int x = 0; x < kSide; ++x)
                for (int y = 0; y < kSide; ++y)
                    if (board.Free({x, y}) && dice.Chance(0.15))
                        placed.push_back({{x, y}, dice.Chance(0.5) ? Piece::Slash : Piece::Backslash});
            const std::vector<Beam> beams = TraceBeams(g.level, placed);
            if (!std::all_of(beams.begin(), beams.end(), [](const Beam& b) { return b.outcome == BeamOutcome::Leaves; }))
                continue;
            // Keep only the mirrors a beam touches: they are the solution.
            g.hidden.clear();
            // A dropped mirror lies on no beam's path, so the beams traced above still hold and
            // give the exits and counts below.
            for (const PlacedMirror& m : placed)
                if (std::any_of(beams.begin(), beams.end(), [&](const Beam& b) {
                        return std::any_of(b.path.begin(), b.path.end(),
                                           [&](const BeamStep& s) { return s.field == m.field; });
                    }))
                    g.hidden.push_back(m);
            TMapRecord& r = g.level.record;
            for (const Beam& b : beams) {
                r.Lasers[b.laser].ExitX = b.at.x;
                r.Lasers[b.laser].ExitY = b.at.y;
                r.Bounces[b.laser] = b.reflections;
            }
            if (r.HasMirrorLimits()) {
                // With seven hidden mirrors, three of them Slash, the limits are 3 and 4; a spare
                // makes them 4 and 4 or 3 and 5.
                r.MirrorsSlash = static_cast<int32_t>(std::count_if(
                    g.hidden.begin(), g.hidden.end(), [](const PlacedMirror& m) { return m.kind == Piece::Slash; }));
                r.MirrorsBackslash = static_cast<int32_t>(g.hidden.size()) - r.MirrorsSlash;
                // Designers often leave one mirror to spare.
                if (dice.Chance(0.3))
                    ++(dice.Chance(0.5) ? r.MirrorsSlash : r.MirrorsBackslash);
            }
            return g;
        }
    }
}

Level BusyLevel()
{
    Level level;
    TMapRecord& r = level.record;
    r.Size = 4;
    r.Mode = 9;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y)
            r.Sectors[x][y] = 1 + (x / 2) * 4 + y / 2;
    // Values run X, Y, ExitX, ExitY, Direction; one laser fires from each side.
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
    // Must match the length of the list below, which is copied whole.
    r.ObjectCount = 10;
    const TStartObject objects[] = {{5, 1, 1}, {2, 2, 3}, {4, 4, 2}, {1, 5, 1}, {6, 2, 2},
                                    {0, 7, 3}, {7, 0, 3}, {3, 6, 1}, {5, 5, 3}, {2, 0, 2}};
    std::copy(std::begin(objects), std::end(objects), r.Objects);
    return level;
}

}  // namespace rb
