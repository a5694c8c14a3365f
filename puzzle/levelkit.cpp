/*
 * Turns random draws into the pieces of a level record: lasers on the ring, start objects,
 * sectors, and targets read back from beams. Functions that draw at random take the caller's
 * SplitMix64 and advance its state, so the same seed gives the same level only while the calls and
 * the draws inside them keep their order. ReadTargetsFromBeams needs the beams already followed;
 * TouchedMirrors can first cut the placement down to the mirrors they meet.
 */
#include "levelkit.h"

#include <algorithm>
#include <numeric>

namespace rb {

// Each step can be undone (a shift-xor, or a product with an odd constant modulo 2^64), so
// different inputs never give the same output.
uint64_t Mix(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

ShuffledOrder::ShuffledOrder(uint64_t n, uint64_t seed) : size(n)
{
    if (size == 0)
        return;
    // The remainder is taken before the | 1. An odd size can therefore yield step == size: for
    // size 9 a remainder of 8 becomes 9, shares a factor, and moves on to 11, which At reduces to
    // 2.
    step = Mix(seed) % size | 1;
    while (std::gcd(step, size) != 1)
        step += 2;
    offset = Mix(seed + 1) % size;
}

uint64_t SplitMix64::Next()
{
    state += 0x9e3779b97f4a7c15ull;
    return Mix(state);
}

uint64_t SplitMix64::Below(uint64_t n)
{
    return Next() % n;
}

std::vector<RingPort> RingPorts(int side)
{
    std::vector<RingPort> ring;
    // The order of these entries decides which port a drawn index means, so changing it changes
    // the levels that seeds give.
    for (int i = 0; i < side; ++i) {
        ring.push_back({{-1, i}, Direction::Right});
        ring.push_back({{side, i}, Direction::Left});
        ring.push_back({{i, -1}, Direction::Down});
        ring.push_back({{i, side}, Direction::Up});
    }
    return ring;
}

void PlaceRingLasers(TMapRecord& r, int side, const std::vector<LaserColour>& colours, SplitMix64& rng)
{
    std::vector<RingPort> ring = RingPorts(side);
    for (size_t l = 0; l < colours.size() && l < ring.size(); ++l) {
        // Entries before l are taken, so the draw covers only l to the end; the swap keeps the
        // port not chosen available for later lasers.
        const size_t pick = l + size_t(rng.Below(ring.size() - l));
        std::swap(ring[l], ring[pick]);
        r.Lasers[colours[l]] = {true, ring[l].at.x, ring[l].at.y, 0, 0, int32_t(ring[l].direction)};
    }
}

bool PlaceStartObjects(TMapRecord& r, int side, int count, SplitMix64& rng)
{
    for (int i = 0; i < count; ++i) {
        if (r.ObjectCount >= kMaxStartObjects)
            return false;
        Field f;
        int tries = 0;
        do {
            f = {int(rng.Below(uint64_t(side))), int(rng.Below(uint64_t(side)))};
        } while (++tries < 100 && std::any_of(r.Objects, r.Objects + r.ObjectCount, [&](const TStartObject& o) {
                     return o.X == f.x && o.Y == f.y;
                 }));
        // On failure the objects appended so far stay in the record.
        if (tries >= 100)
            return false;
        r.Objects[r.ObjectCount++] = {f.x, f.y, int32_t(1 + rng.Below(3))};
    }
    return true;
}

std::vector<PlacedMirror> TouchedMirrors(const std::vector<PlacedMirror>& placed, const std::vector<Beam>& beams)
{
    std::vector<PlacedMirror> touched;
    for (const PlacedMirror& m : placed)
        if (std::any_of(beams.begin(), beams.end(), [&](const Beam& b) {
                return std::any_of(b.path.begin(), b.path.end(), [&](const BeamStep& s) { return s.field == m.field; });
            }))
            touched.push_back(m);
    return touched;
}

void ReadTargetsFromBeams(TMapRecord& record, const std::vector<Beam>& beams, const std::vector<PlacedMirror>& solution)
{
    for (const Beam& b : beams) {
        record.Lasers[b.laser].ExitX = b.at.x;
        record.Lasers[b.laser].ExitY = b.at.y;
        if (record.HasBounces())
            record.Bounces[b.laser] = b.reflections;
    }
    if (record.HasMirrorLimits()) {
        record.MirrorsSlash = int32_t(std::count_if(solution.begin(), solution.end(),
                                                    [](const PlacedMirror& m) { return m.kind == Piece::Slash; }));
        // Whatever is not a Slash counts as a backslash: 5 mirrors with 3 slashes leave 2.
        record.MirrorsBackslash = int32_t(solution.size()) - record.MirrorsSlash;
    }
}

void GrowSectors(TMapRecord& r, int side, const std::vector<Field>& seeds, SplitMix64& rng)
{
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            r.Sectors[x][y] = 0;
    for (size_t i = 0; i < seeds.size(); ++i)
        r.Sectors[seeds[i].x][seeds[i].y] = int32_t(i + 1);
    if (seeds.empty())
        return;
    for (;;) {
        // Rebuilt after every field filled. A free field is listed once per sector field beside
        // it, so one with two such neighbours is twice as likely to be drawn as one with a single
        // neighbour.
        std::vector<std::pair<Field, Field>> grows;
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                for (const Direction d : {Direction::Right, Direction::Down, Direction::Left, Direction::Up}) {
                    const Field n = Next({x, y}, d);
                    // OnBoard must come before the lookup at n, which may lie outside the board.
                    if (r.Sectors[x][y] != 0 && OnBoard(n, side) && r.Sectors[n.x][n.y] == 0)
                        grows.push_back({{x, y}, n});
                }
        if (grows.empty())
            return;
        const auto [from, to] = grows[size_t(rng.Below(grows.size()))];
        r.Sectors[to.x][to.y] = r.Sectors[from.x][from.y];
    }
}

}  // namespace rb
