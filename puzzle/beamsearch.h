// What the beam search (solver.cpp), the player's search (grader.cpp) and the SAT back end
// (satsearch.cpp) share: each laser's target read from the level, the step of a beam through a
// field whose content is known, the count bound, the fewest turns to an exit through fields that
// may still hold what a beam needs, and where the idle mirrors of a solution stand. Internal to
// puzzle/: one copy of each, so the searches cannot drift apart on a rule.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "beamgeometry.h"
#include "rules.h"

namespace rb {

// What may stand on a field, as a set of these bits.
constexpr uint8_t kEmptyBit = 1, kSlashBit = 2, kBackslashBit = 4, kMirrorBits = kSlashBit | kBackslashBit;
constexpr uint8_t ContentBit(Piece p)
{
    return p == Piece::Slash ? kSlashBit : p == Piece::Backslash ? kBackslashBit : kEmptyBit;
}
// The bits of a field whose content is fixed: nothing passes a block.
constexpr uint8_t FixedBits(Piece p) { return p == Piece::Block ? 0 : ContentBit(p); }

// One present laser's beam as the level asks for it.
struct BeamTarget {
    LaserColour colour = Green;
    Field laser;
    bool fromRing = false;  // the laser stands off the board: its beam comes in from `inPort`
    Field inPort;
    Field first;  // the first field the beam reaches; off the board for a laser on it firing straight off
    Direction d = Direction::Right;
    Field exit;
    Direction leaving = Direction::Right;  // the direction it leaves the board in at `exit`
    int count = 0;                         // the reflections it must make; 0 in the modes without counts
};

// The present lasers' targets, in colour order.
struct BeamTargets {
    BeamTarget at[kLaserCount];
    int count = 0;
    const BeamTarget* begin() const { return at; }
    const BeamTarget* end() const { return at + count; }
};

// Whether the mirror limits are numbers a placement can keep.
inline bool LimitsUsable(const Level& level)
{
    const TMapRecord& r = level.record;
    return !r.HasMirrorLimits() || (!level.unknownLimits && r.MirrorsSlash >= 0 && r.MirrorsBackslash >= 0);
}

// No beam runs a field's way through and later the same way back: from the two passes the steps
// between would mirror each other, and in the middle a field would send the beam out by the side
// it came in, or two neighbours would be the same field. So a beam, wherever its laser stands,
// turns on a mirror at most twice, once on each face. A face turns the beam between two sides of
// its field ('/' between the top and the left, or the bottom and the right). Where one of them
// opens off the board or onto a block, the turn comes in from there or goes out there; but a beam
// never comes in from off the board or from a block except at its first arrival (from its
// laser's own field, which may hold a block), and goes out off the board only at its way out,
// while a block would stop it. The turns a field that holds a mirror, or may be given one, leaves
// a beam besides those two:
inline int FaceRoom(const StartBoard& start, Field f)
{
    const auto open = [&](Direction d) {
        const Field n = Next(f, d);
        return start.OnBoard(n) && start.pieces[n.x][n.y] != Piece::Block;
    };
    const int slash = (open(Direction::Up) && open(Direction::Left)) + (open(Direction::Down) && open(Direction::Right));
    const int backslash = (open(Direction::Up) && open(Direction::Right)) + (open(Direction::Down) && open(Direction::Left));
    const Piece held = start.pieces[f.x][f.y];
    return held == Piece::Slash ? slash : held == Piece::Backslash ? backslash : std::max(slash, backslash);
}

// The room of every field of the start board that holds a mirror or may be given one.
inline int BoardFaces(const StartBoard& start)
{
    int room = 0;
    for (int x = 0; x < start.side; ++x)
        for (int y = 0; y < start.side; ++y)
            if (start.Free({x, y}) || IsMirror(start.pieces[x][y]))
                room += FaceRoom(start, {x, y});
    return room;
}

// The faces the beams' counts need at the least, besides the first arrival and the way out of
// each. Two beams from off the board on different paths never share a face: one that turned on
// another's face the same way would run its way on and back, and one that turned the other way
// would run it in reverse, so the two would come in and leave by the same ring fields. Their
// needs therefore add up, each path's once. A beam from a laser on the board may run over
// others' faces, so it only needs its own.
inline int FacesNeeded(const BeamTargets& targets)
{
    int fromRing = 0, most = 0;
    for (int i = 0; i < targets.count; ++i) {
        const BeamTarget& t = targets.at[i];
        const int need = std::max(0, t.count - 2);
        most = std::max(most, need);
        if (!t.fromRing)
            continue;
        const bool samePath = std::any_of(targets.at, targets.at + i, [&](const BeamTarget& u) {
            return u.fromRing && ((u.inPort == t.inPort && u.exit == t.exit) || (u.inPort == t.exit && u.exit == t.inPort));
        });
        if (!samePath)
            fromRing += need;
    }
    return std::max(fromRing, most);
}

// Counts that need a third or more of the room an open board leaves (no sector rule, no mirror
// limits): such a level has a great many solutions, each a long path, or none for want of room,
// and what decides it is finding or ruling out those paths, not pruning choices.
inline bool CountsFillAnOpenBoard(const Level& level, const StartBoard& start, const BeamTargets& targets)
{
    const TMapRecord& r = level.record;
    return r.HasBounces() && !r.HasMirrorLimits() && level.sectors == SectorRule::None &&
           3 * FacesNeeded(targets) >= BoardFaces(start);
}

// The room the ring of fields next to the board's edge is sure to lose, with every ring field's
// face on the board counted by BoardFaces, and each beam's first and last field counted as a turn:
// with every laser off the board, each port no beam uses (a side of a field facing off the board
// or onto a block) is joined to another such port, and those paths take room from the beams
// (ringroom.cpp). So a level is only possible when FacesNeeded + RingWaste <= BoardFaces. 0 with
// a laser on the board, and for beams whose counts are shorter than 2 or which share a ring
// field; never more than limit + 1, which is all a caller asks: whether it exceeds the room left
// over.
int RingWaste(const StartBoard& start, const BeamTargets& targets, int limit);

// The counts are only worth the ring's bound near the end of the room: it costs a walk round the
// ring, where the room left grows the walk's states.
constexpr int kRingWasteSlack = 8;

// The targets of the present lasers; false when some laser can never be satisfied whatever
// mirrors stand (unreadable, no direction, an exit no beam can leave by, a negative count, a
// line that never enters the board).
inline bool SetUpTargets(const Level& level, const StartBoard& start, BeamTargets& targets)
{
    const TMapRecord& r = level.record;
    targets.count = 0;
    for (int c = 0; c < kLaserCount; ++c) {
        const TLaserRecord& l = r.Lasers[c];
        if (!l.Present)
            continue;
        if (level.LaserUnknown(c) || !ValidDirection(l.Direction))
            return false;
        BeamTarget& t = targets.at[targets.count++];
        t.colour = LaserColour(c);
        t.laser = {l.X, l.Y};
        t.d = ToDirection(l.Direction);
        t.exit = {l.ExitX, l.ExitY};
        t.count = r.HasBounces() ? r.Bounces[c] : 0;  // a count the mode ignores may be anything
        const std::optional<Direction> leaving = LeavingDirection(t.exit, start.side);
        const std::optional<Field> first = FirstField(t.laser, t.d, start.side);
        if (!leaving || !first || t.count < 0)
            return false;
        t.leaving = *leaving;
        t.first = *first;
        t.fromRing = !start.OnBoard(t.laser);
        if (t.fromRing)
            t.inPort = Next(t.first, Opposite(t.d));
    }
    // Counts the board has no room for can never be made (the searches would otherwise try every
    // way round a full board to learn so), counting what the ring must lose near the end of it.
    if (!r.HasBounces())
        return true;
    const int slack = BoardFaces(start) - FacesNeeded(targets);
    return slack >= 0 && (slack > kRingWasteSlack || RingWaste(start, targets, slack) <= slack);
}

// Whether `least` more turns, the fewest from the beam's place to its exit, fit what its count
// still asks for after `reflections`; always so without counts.
inline bool CountFits(const BeamTarget& t, bool counts, Field at, Direction d, int reflections)
{
    return !counts || TurnsFit(MinTurns(at.x, at.y, d, t.exit, t.leaving), t.count - reflections);
}

// A beam as a search follows it: arriving at (x, y) heading d, before acting on that field.
struct BeamHead {
    int x = 0, y = 0;
    Direction d = Direction::Right;
    int reflections = 0;
};

// Whether a beam that has come off the board at the head's field leaves where and as it must.
inline bool LeavesRight(const BeamTarget& t, bool counts, const BeamHead& h)
{
    return Field{h.x, h.y} == t.exit && (!counts || h.reflections == t.count);
}

// The beam step every search takes through a field whose content is known: acts on it (rule 4)
// and moves to the next field. False when the beam stops there or can no longer make its count.
inline bool StepThrough(const BeamTarget& t, bool counts, Piece piece, BeamHead& h)
{
    const FieldAction action = ActOn(piece, h.d);
    if (action.stopped)
        return false;
    h.d = action.leaving;
    if (action.reflected) {
        ++h.reflections;
        if (!CountFits(t, counts, {h.x, h.y}, h.d, h.reflections))
            return false;
    }
    h.x += StepX(h.d);
    h.y += StepY(h.d);
    return true;
}

// Where the fewest-turns search ends: the exit off the board, or, when `onBoard`, a beam acting
// on `field` and leaving it heading `leaving`.
struct TurnsGoal {
    Field exit;
    bool onBoard = false;
    Field field;
    Direction leaving = Direction::Right;
};

constexpr int kNoWay = -1;

// For FewestTurns: reaches on through each content in `bits`.
template <class Reach>
void ReachEach(uint8_t bits, Direction d, const Reach& reach)
{
    if (bits & kEmptyBit)
        reach(d, 0);
    if (bits & kSlashBit)
        reach(Turn(Piece::Slash, d), 1);
    if (bits & kBackslashBit)
        reach(Turn(Piece::Backslash, d), 1);
}

// The fewest turns that bring a beam, after acting on (x, y) and heading d, to `goal`; kNoWay
// when none does. `contents(x, y, d, reach)` calls `reach(leaving, turns)` for each content the
// board field (x, y) may hold, with the direction a beam arriving heading d leaves it in and 1
// for a turn (ReachEach does it for a set of content bits). (x, y) may be off the board: only
// the step from it is taken. `popped` counts the states looked at.
// A 0-1 breadth-first search: a turn costs one, a straight step nothing, so a deque in a ring
// buffer pops states in order of turns. The deque only ever holds two turn counts, so a state is
// queued at most twice (once with one turn too many): 512 entries, the ring never fills.
// It is the innermost loop of the beam search, so it is inlined where it is used, with the
// caller's `contents` in view (a called copy reads the caller's state through the closure on
// every step: 15 % slower), and the goal is read into locals once.
template <class Contents>
[[gnu::always_inline]] inline int FewestTurns(int side, int x, int y, Direction d, const TurnsGoal& goal,
                                              Contents&& contents, uint64_t& popped)
{
    // Local copies: kept in registers through the loop below.
    const bool toField = goal.onBoard;
    const int exitX = goal.exit.x, exitY = goal.exit.y, fieldX = goal.field.x, fieldY = goal.field.y;
    const Direction fieldLeaving = goal.leaving;
    uint64_t looked = 0;
    struct Node {
        int8_t x, y, d;
        int16_t turns;
    };
    constexpr int16_t kUnreached = 32767;
    int16_t turns[kMaxBoardSide][kMaxBoardSide][4];
    std::fill(&turns[0][0][0], &turns[0][0][0] + kMaxBoardSide * kMaxBoardSide * 4, kUnreached);
    Node queue[1024];
    unsigned head = 512, tail = 512;
    int least = kUnreached;

    const auto expand = [&](int x0, int y0, Direction d0, int n) {
        const int nx = x0 + StepX(d0), ny = y0 + StepY(d0);
        if (!OnBoard({nx, ny}, side)) {
            if (!toField && nx == exitX && ny == exitY)
                least = std::min(least, n);
            return;
        }
        const auto reach = [&](Direction nd, int cost) {
            int16_t& known = turns[nx][ny][int(nd) - 1];
            if (n + cost >= known)
                return;
            known = int16_t(n + cost);
            // The path may cross the goal's field before it takes the goal's way out.
            if (toField && nx == fieldX && ny == fieldY && nd == fieldLeaving)
                least = std::min(least, n + cost);
            const Node node{int8_t(nx), int8_t(ny), int8_t(nd), known};
            if (cost == 0)
                queue[--head % 1024] = node;
            else
                queue[tail++ % 1024] = node;
        };
        contents(nx, ny, d0, reach);
    };

    expand(x, y, d, 0);
    while (head != tail) {
        ++looked;
        const Node n = queue[head++ % 1024];
        if (n.turns >= least)
            break;
        if (n.turns > turns[n.x][n.y][n.d - 1])
            continue;  // reached again with fewer turns since
        expand(n.x, n.y, Direction(n.d), n.turns);
    }
    popped += looked;
    return least == kUnreached ? kNoWay : least;
}

// Under "exactly one": the idle mirrors a solution names for the sectors that no start mirror
// and no mirror a beam touches fills, one on the first field (x, then y) of each that
// `idleField(x, y)` allows (free, untouched, able to hold a mirror), '/' while the limit allows
// and `mayHold(x, y, kind)` lets it, else '\'. `filled` comes in with the sectors already filled;
// `slashes` and `backslashes` with the mirrors of each kind the solution already has. Calls
// `place` for each; false when a sector is left empty or the limits leave no mirror for it.
template <class IdleField, class MayHold, class Place>
bool PlaceIdleMirrors(const Level& level, int side, const SectorNumbering& sectors, bool* filled, int slashes,
                      int backslashes, IdleField&& idleField, MayHold&& mayHold, Place&& place)
{
    const TMapRecord& r = level.record;
    const bool limits = r.HasMirrorLimits();
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            const int s = sectors.of[x][y];
            if (s < 0 || filled[s] || !idleField(x, y))
                continue;
            filled[s] = true;
            Piece kind;
            if ((!limits || slashes < r.MirrorsSlash) && mayHold(x, y, Piece::Slash))
                kind = Piece::Slash;
            else if ((!limits || backslashes < r.MirrorsBackslash) && mayHold(x, y, Piece::Backslash))
                kind = Piece::Backslash;
            else
                return false;
            (kind == Piece::Slash ? slashes : backslashes) += 1;
            place(PlacedMirror{{x, y}, kind});
        }
    for (int s = 0; s < sectors.count; ++s)
        if (!filled[s])
            return false;
    return true;
}

}  // namespace rb
