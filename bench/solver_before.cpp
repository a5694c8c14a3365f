#include "solver_before.h"

#include <algorithm>
#include <cstdint>

#include "beamgeometry.h"

namespace rb::before {

namespace {

constexpr int kNever = -1;
constexpr uint64_t kFirstAttemptSteps = 20'000;

// What the search knows about a board field.
enum class Status : uint8_t { Fixed, Undecided, Decided };

// One present laser's beam as the search follows it: where it is after acting on its current
// field, and how it got there.
struct Cursor {
    int x = 0, y = 0;
    Direction d = Direction::Right;
    int reflections = 0;
    Arrivals arrivals;
};

struct Target {
    Cursor start;  // the first field the beam reaches, before acting on it
    bool fromRing = false;  // the laser stands off the board: its beam comes in from `inPort`
    Field inPort;
    Field exit;
    Direction exitDirection = Direction::Right;
    int count = 0;
};

class Search {
public:
    Search(const Level& level, const SolveLimits& limits);
    SolveResult Run();

private:
    bool Prepare();
    bool PortsMatch() const;
    void StartBeam(int beam);
    void Follow(int beam, Cursor c);
    void Branch(int beam, const Cursor& c);
    void Leaf();
    bool CountFits(int beam, const Cursor& c) const;
    int TurnsToLeave(int beam, int x, int y, Direction d, int reflections);
    int Outlook(int beam, const Cursor& c);
    bool Allowed(int x, int y, Piece kind) const;
    void Set(int x, int y, Piece kind, int change);
    bool Tick();

    const Level& level_;
    const TMapRecord& record_;
    SolveLimits limits_;
    int side_ = 4;
    bool counts_ = false;
    bool hasLimits_ = false;
    int slashLimit_ = 0, backslashLimit_ = 0;

    Target targets_[kLaserCount];
    int targetCount_ = 0;

    Piece piece_[kMaxBoardSide][kMaxBoardSide] = {};
    Status status_[kMaxBoardSide][kMaxBoardSide] = {};
    int sectorOf_[kMaxBoardSide][kMaxBoardSide] = {};  // index into the sector arrays, -1 for none
    int sectorMirrors_[kMaxBoardSide * kMaxBoardSide] = {};
    int sectorUndecided_[kMaxBoardSide * kMaxBoardSide] = {};
    int sectorCount_ = 0;
    int emptySectors_ = 0;  // sectors with no mirror yet
    int slashUsed_ = 0, backslashUsed_ = 0;

    uint64_t steps_ = 0;  // beam steps and the states the look-ahead examines
    uint64_t nextPoll_ = 0;
    uint64_t attemptEnd_ = UINT64_MAX;  // the step at which the current order of beams is given up
    bool attemptOver_ = false;
    bool outOfBudget_ = false;
    bool done_ = false;
    std::vector<Solution> found_;
};

Search::Search(const Level& level, const SolveLimits& limits)
    : level_(level), record_(level.record), limits_(limits)
{
}

// Lays out the start board and the beams' targets; false when some rule can never be met
// whatever mirrors are placed.
bool Search::Prepare()
{
    const StartBoard start = MakeStartBoard(record_);
    side_ = start.side;
    counts_ = record_.HasBounces();
    hasLimits_ = record_.HasMirrorLimits();
    slashLimit_ = record_.MirrorsSlash;
    backslashLimit_ = record_.MirrorsBackslash;
    if (hasLimits_ && (slashLimit_ < 0 || backslashLimit_ < 0))
        return false;

    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            piece_[x][y] = start.pieces[x][y];
            status_[x][y] = start.Free({x, y}) ? Status::Undecided : Status::Fixed;
        }

    // Sectors, numbered in the order their first field is met; start mirrors fill them at once.
    int32_t numbers[kMaxBoardSide * kMaxBoardSide];
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            sectorOf_[x][y] = -1;
            const int32_t s = SectorOf(record_, {x, y});
            if (level_.sectors == SectorRule::None || s == 0)
                continue;
            int i = 0;
            while (i < sectorCount_ && numbers[i] != s)
                ++i;
            if (i == sectorCount_)
                numbers[sectorCount_++] = s;
            sectorOf_[x][y] = i;
            sectorMirrors_[i] += IsMirror(piece_[x][y]);
            sectorUndecided_[i] += status_[x][y] == Status::Undecided;
        }
    for (int i = 0; i < sectorCount_; ++i) {
        if (sectorMirrors_[i] > 1)
            return false;
        if (sectorMirrors_[i] == 0) {
            if (level_.sectors == SectorRule::ExactlyOne && sectorUndecided_[i] == 0)
                return false;
            ++emptySectors_;
        }
    }

    for (int c = 0; c < kLaserCount; ++c) {
        const TLaserRecord& l = record_.Lasers[c];
        if (!l.Present)
            continue;
        if (level_.LaserUnknown(c) || !ValidDirection(l.Direction))
            return false;
        Target& t = targets_[targetCount_++];
        t.exit = {l.ExitX, l.ExitY};
        const std::optional<Direction> leaving = LeavingDirection(t.exit, side_);
        t.count = counts_ ? record_.Bounces[c] : 0;  // a count the mode ignores may be anything
        if (!leaving || (counts_ && t.count < 0))
            return false;
        t.exitDirection = *leaving;
        const Direction d = ToDirection(l.Direction);
        const std::optional<Field> first = FirstField({l.X, l.Y}, d, side_);
        if (!first)
            return false;
        t.start.d = d;
        t.start.x = first->x;
        t.start.y = first->y;
        if (!start.OnBoard({l.X, l.Y})) {
            t.fromRing = true;
            t.inPort = Next(*first, Opposite(d));
        }
    }
    return PortsMatch();
}

// A beam from off the board is a path between two ring fields, and it runs the same way back:
// a beam that comes in where another one leaves must leave where that one came in, and two
// beams through one ring field are one path. No path ends where it began (its middle would
// have to turn back on itself).
bool Search::PortsMatch() const
{
    for (int i = 0; i < targetCount_; ++i) {
        const Target& a = targets_[i];
        if (!a.fromRing)
            continue;
        if (a.exit == a.inPort)
            return false;
        for (int j = i + 1; j < targetCount_; ++j) {
            const Target& b = targets_[j];
            if (!b.fromRing)
                continue;
            const bool sameCount = !counts_ || a.count == b.count;
            if (a.inPort == b.inPort || a.exit == b.exit) {
                if (a.inPort != b.inPort || a.exit != b.exit || !sameCount)
                    return false;
            }
            if (a.inPort == b.exit || a.exit == b.inPort) {
                if (a.inPort != b.exit || a.exit != b.inPort || !sameCount)
                    return false;
            }
        }
    }
    return true;
}

SolveResult Search::Run()
{
    SolveResult result;
    bool open = Prepare();
    for (int b = 0; b < targetCount_ && open; ++b) {
        const Cursor& s = targets_[b].start;
        open = TurnsToLeave(b, s.x - StepX(s.d), s.y - StepY(s.d), s.d, 0) != kNever;
    }
    // The order in which the beams are followed can make the search a thousand times longer: a
    // beam with many ways, followed first, multiplies the work on the beams after it. No cheap
    // measure tells the best order, so each order in turn (the colour order rotated) gets a
    // budget twice the last one's until one of them finishes. Every order finds the same
    // solutions, and the sequence is fixed, so the result stays deterministic.
    uint64_t budget = kFirstAttemptSteps;
    while (open) {
        attemptEnd_ = targetCount_ < 2 ? UINT64_MAX : steps_ + budget;
        attemptOver_ = done_ = false;
        found_.clear();
        StartBeam(0);
        if (!attemptOver_ || outOfBudget_)
            break;
        std::rotate(targets_, targets_ + 1, targets_ + targetCount_);
        budget *= 2;
    }
    result.steps = steps_;
    if (outOfBudget_) {
        result.verdict = Verdict::Unknown;
        return result;
    }
    result.verdict = found_.empty() ? Verdict::Unsolvable : found_.size() == 1 ? Verdict::Unique : Verdict::Several;
    result.solutions = std::move(found_);
    if (result.verdict == Verdict::Several) {
        // Both are sorted by field: walk them together.
        const Solution& a = result.solutions[0];
        const Solution& b = result.solutions[1];
        size_t i = 0, j = 0;
        while (i < a.size() || j < b.size()) {
            if (j == b.size() || (i < a.size() && a[i].mirror.field < b[j].mirror.field)) {
                result.differing.push_back(a[i++].mirror.field);
            } else if (i == a.size() || b[j].mirror.field < a[i].mirror.field) {
                result.differing.push_back(b[j++].mirror.field);
            } else {
                if (a[i].mirror.kind != b[j].mirror.kind)
                    result.differing.push_back(a[i].mirror.field);
                ++i;
                ++j;
            }
        }
    }
    return result;
}

// Counts one step; false once the search has to stop.
bool Search::Tick()
{
    if (done_)
        return false;
    if (++steps_ > limits_.maxSteps) {
        outOfBudget_ = done_ = true;
        return false;
    }
    if (steps_ > attemptEnd_) {
        attemptOver_ = done_ = true;
        return false;
    }
    if (steps_ >= nextPoll_) {
        nextPoll_ = steps_ + 1024;
        if (limits_.cancel && limits_.cancel->load(std::memory_order_relaxed)) {
            outOfBudget_ = done_ = true;
            return false;
        }
    }
    return true;
}

// Whether the beam, after acting on its current field, can still leave with exactly its count.
bool Search::CountFits(int beam, const Cursor& c) const
{
    if (!counts_)
        return true;
    const Target& t = targets_[beam];
    const int left = t.count - c.reflections;
    const int least = MinTurns(c.x, c.y, c.d, t.exit, t.exitDirection);
    return least <= left && (left - least) % 2 == 0;
}

// The fewest turns the beam, after acting on (x, y) and heading d, needs to reach its exit with
// its count, if every field no beam has reached yet could hold whatever the beam needs there;
// kNever when it cannot. (x, y) may be off the board or a laser's field: only the step from it
// is taken.
int Search::TurnsToLeave(int beam, int x, int y, Direction d, int reflections)
{
    const Target& t = targets_[beam];
    struct Node {
        int8_t x, y, d;
        int16_t turns;
    };
    constexpr int kUnreached = 32767;
    int16_t turns[kMaxBoardSide][kMaxBoardSide][4];
    std::fill(&turns[0][0][0], &turns[0][0][0] + kMaxBoardSide * kMaxBoardSide * 4, int16_t(kUnreached));
    // A 0-1 breadth-first search: a turn costs one, a straight step nothing, so a deque in a ring
    // buffer pops states in order of turns. The deque only ever holds two turn counts, so a state
    // is queued at most twice (once with one turn too many): 512 entries, the ring never fills.
    Node queue[1024];
    unsigned head = 512, tail = 512;
    const bool slashLeft = !hasLimits_ || slashUsed_ < slashLimit_;
    const bool backslashLeft = !hasLimits_ || backslashUsed_ < backslashLimit_;
    int least = kUnreached;

    const auto expand = [&](int x0, int y0, Direction d0, int n) {
        const int nx = x0 + StepX(d0), ny = y0 + StepY(d0);
        if (!OnBoard({nx, ny}, side_)) {
            if (Field{nx, ny} == t.exit)
                least = std::min(least, n);
            return;
        }
        const auto reach = [&](Direction nd, int cost) {
            int16_t& known = turns[nx][ny][int(nd) - 1];
            if (n + cost >= known)
                return;
            known = int16_t(n + cost);
            const Node node{int8_t(nx), int8_t(ny), int8_t(nd), known};
            if (cost == 0)
                queue[--head % 1024] = node;
            else
                queue[tail++ % 1024] = node;
        };
        if (status_[nx][ny] == Status::Undecided) {
            reach(d0, 0);
            const int s = sectorOf_[nx][ny];
            if (s >= 0 && sectorMirrors_[s] > 0)
                return;
            if (slashLeft)
                reach(Turn(Piece::Slash, d0), 1);
            if (backslashLeft)
                reach(Turn(Piece::Backslash, d0), 1);
            return;
        }
        const Piece p = piece_[nx][ny];
        if (p != Piece::Block)
            reach(Turn(p, d0), IsMirror(p));
    };

    expand(x, y, d, 0);
    uint64_t popped = 0;
    while (head != tail) {
        ++popped;
        const Node n = queue[head++ % 1024];
        if (n.turns >= least)
            break;
        if (n.turns > turns[n.x][n.y][n.d - 1])
            continue;  // reached again with fewer turns since
        expand(n.x, n.y, Direction(n.d), n.turns);
    }
    steps_ += popped;
    if (steps_ > limits_.maxSteps)
        outOfBudget_ = done_ = true;
    else if (steps_ > attemptEnd_)
        attemptOver_ = done_ = true;
    if (least == kUnreached || done_)
        return kNever;
    const int left = t.count - reflections;
    return !counts_ || (least <= left && (left - least) % 2 == 0) ? least : kNever;
}

// Every branch looks ahead at the beams still to come, so a beam starts only where it can succeed.
void Search::StartBeam(int beam)
{
    if (beam == targetCount_)
        Leaf();
    else
        Follow(beam, targets_[beam].start);
}

void Search::Follow(int beam, Cursor c)
{
    const Target& t = targets_[beam];
    for (;;) {
        if (!Tick())
            return;
        if (!OnBoard({c.x, c.y}, side_)) {
            if (Field{c.x, c.y} == t.exit && (!counts_ || c.reflections == t.count))
                StartBeam(beam + 1);
            return;
        }
        if (!c.arrivals.Note({c.x, c.y}, c.d))
            return;  // it loops
        if (status_[c.x][c.y] == Status::Undecided) {
            Branch(beam, c);
            return;
        }
        const FieldAction action = ActOn(piece_[c.x][c.y], c.d);
        if (action.stopped)
            return;
        c.d = action.leaving;
        if (action.reflected) {
            ++c.reflections;
            if (!CountFits(beam, c))
                return;
        }
        c.x += StepX(c.d);
        c.y += StepY(c.d);
    }
}

// After the current beam's choice: the fewest turns it still needs, or kNever when it or any beam
// still to come can no longer leave where it must.
int Search::Outlook(int beam, const Cursor& c)
{
    if (!CountFits(beam, c))
        return kNever;
    const int turns = TurnsToLeave(beam, c.x, c.y, c.d, c.reflections);
    for (int b = beam + 1; b < targetCount_ && turns != kNever; ++b) {
        const Cursor& s = targets_[b].start;
        if (TurnsToLeave(b, s.x - StepX(s.d), s.y - StepY(s.d), s.d, 0) == kNever)
            return kNever;
    }
    return turns;
}

// Whether the limits and the sector rule let the undecided field (x, y) take `kind`.
bool Search::Allowed(int x, int y, Piece kind) const
{
    const int s = sectorOf_[x][y];
    if (kind == Piece::Empty)  // under "exactly one" the sector's last chance must not pass unused
        return level_.sectors != SectorRule::ExactlyOne || s < 0 || sectorMirrors_[s] > 0 ||
               sectorUndecided_[s] > 1;
    if (s >= 0 && sectorMirrors_[s] > 0)
        return false;
    if (!hasLimits_)
        return true;
    if ((kind == Piece::Slash ? slashUsed_ : backslashUsed_) >= (kind == Piece::Slash ? slashLimit_ : backslashLimit_))
        return false;
    // Under "exactly one" every other empty sector still needs a mirror of its own.
    const int stillNeeded = level_.sectors == SectorRule::ExactlyOne ? emptySectors_ - (s >= 0) : 0;
    return int64_t(slashUsed_) + backslashUsed_ + 1 + stillNeeded <= int64_t(slashLimit_) + backslashLimit_;
}

// Decides (change 1) or undecides (change -1) the free field (x, y) as `kind`.
void Search::Set(int x, int y, Piece kind, int change)
{
    const int s = sectorOf_[x][y];
    piece_[x][y] = change > 0 ? kind : Piece::Empty;
    status_[x][y] = change > 0 ? Status::Decided : Status::Undecided;
    if (s >= 0)
        sectorUndecided_[s] -= change;
    if (kind == Piece::Empty)
        return;
    (kind == Piece::Slash ? slashUsed_ : backslashUsed_) += change;
    if (s >= 0) {
        sectorMirrors_[s] += change;
        emptySectors_ -= change;
    }
}

// The beam reaches a free field no beam has reached: it stays empty or takes a mirror. The
// choices that need the fewest mirrors come first, so that solutions, when there are any, turn
// up early; a verdict still needs every choice.
void Search::Branch(int beam, const Cursor& c)
{
    struct Choice {
        Piece kind;
        int mirrors;
    };
    Choice choices[3];
    int count = 0;
    for (const Piece kind : {Piece::Empty, Piece::Slash, Piece::Backslash}) {
        if (!Allowed(c.x, c.y, kind))
            continue;
        const bool mirror = kind != Piece::Empty;
        Set(c.x, c.y, kind, 1);
        const int turns = Outlook(beam, {c.x, c.y, Turn(kind, c.d), c.reflections + mirror, c.arrivals});
        Set(c.x, c.y, kind, -1);
        if (turns != kNever)
            choices[count++] = {kind, turns + mirror};
    }
    // Insertion sort: stable, and without the buffer std::stable_sort would allocate.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && choices[j].mirrors < choices[j - 1].mirrors; --j)
            std::swap(choices[j], choices[j - 1]);
    for (int i = 0; i < count && !done_; ++i) {
        const Piece kind = choices[i].kind;
        const Direction d = Turn(kind, c.d);
        Set(c.x, c.y, kind, 1);
        Follow(beam, {c.x + StepX(d), c.y + StepY(d), d, c.reflections + (kind != Piece::Empty), c.arrivals});
        Set(c.x, c.y, kind, -1);
    }
}

// Every beam is satisfied: fill the sectors still empty with idle mirrors, when the rule asks.
void Search::Leaf()
{
    Solution solution;
    bool filled[kMaxBoardSide * kMaxBoardSide] = {};
    int slashLeft = hasLimits_ ? slashLimit_ - slashUsed_ : emptySectors_;
    int backslashLeft = hasLimits_ ? backslashLimit_ - backslashUsed_ : 0;
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            if (status_[x][y] == Status::Decided && IsMirror(piece_[x][y])) {
                solution.push_back({{{x, y}, piece_[x][y]}, false});
                continue;
            }
            const int s = sectorOf_[x][y];
            if (level_.sectors != SectorRule::ExactlyOne || s < 0 || status_[x][y] != Status::Undecided ||
                sectorMirrors_[s] > 0 || filled[s])
                continue;
            // The first free field of the sector that no beam visits, x then y.
            filled[s] = true;
            if (slashLeft > 0) {
                --slashLeft;
                solution.push_back({{{x, y}, Piece::Slash}, true});
            } else if (backslashLeft > 0) {
                --backslashLeft;
                solution.push_back({{{x, y}, Piece::Backslash}, true});
            } else {
                return;
            }
        }
    for (int i = 0; i < sectorCount_; ++i)
        if (level_.sectors == SectorRule::ExactlyOne && sectorMirrors_[i] == 0 && !filled[i])
            return;
    found_.push_back(std::move(solution));
    if (found_.size() == 2)
        done_ = true;
}

}  // namespace

SolveResult Solve(const Level& level, const SolveLimits& limits)
{
    if (level.unknownLimits && level.record.HasMirrorLimits())
        return {Verdict::Unsolvable, {}, {}, 0};  // limits that are not numbers are kept by nothing
    return Search(level, limits).Run();
}

}  // namespace rb::before
