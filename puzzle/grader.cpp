#include "grader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "beamsearch.h"

namespace rb {

namespace {

constexpr uint64_t kMostTrials = 20'000;  // past this the level is "expert" whatever follows
constexpr int kMostPaths = 24;            // a beam with more ways than this gets a supposition
constexpr int kPathSteps = 4'000;         // the cost of finding a beam's ways, in fields looked at

constexpr uint8_t Bit(Piece p) { return ContentBit(p); }
constexpr bool Single(uint8_t set) { return set != 0 && (set & (set - 1)) == 0; }
constexpr Piece Only(uint8_t set) { return set == kSlashBit ? Piece::Slash : set == kBackslashBit ? Piece::Backslash : Piece::Empty; }
using namespace numbered;

struct State {
    uint8_t open[kMaxBoardSide][kMaxBoardSide];  // free fields: what may stand there; other fields 0
};

// One beam followed one way: from the laser to its exit, or (`forward` false) the same path
// run back from the exit to where the beam came in, as a target of its own.
struct Walk {
    BeamTarget target;
    bool forward = true;
};

// Where a walk stands: stopped before a field still open, or ended.
struct Reach {
    bool open = false;  // stopped at (x, y), arriving with d, before acting on it
    bool ok = false;    // ended where it must (when not open)
    int x = 0, y = 0, d = 0, r = 0;
};

enum class Outcome { Contradiction, Solved, Stalled };

// One open field a beam's way lays a content on.
struct PathStep {
    int8_t x, y;
    uint8_t bit;
};
using Path = std::vector<PathStep>;

class Grader {
public:
    Grader(const Level& level, const SolveLimits& limits) : level_(level), limits_(limits) {}
    GradeResult Run();
    bool NoWayInSight(LaserColour laser);

private:
    bool Prepare();
    State StartState() const;
    Piece At(const State& s, int x, int y) const;
    bool CountFits(const Walk& w, int x, int y, int d, int r) const
    {
        return rb::CountFits(w.target, counts_, {x, y}, rb::Direction(d), r);
    }
    Reach Follow(const State& s, const Walk& w, int x, int y, int d, int r,
                 bool (*visited)[kMaxBoardSide] = nullptr) const;
    Reach Start(const State& s, const Walk& w, bool (*visited)[kMaxBoardSide] = nullptr) const;
    bool ContentFits(const State& s, const Walk& w, const Reach& head, Piece kind) const;
    bool Globals(State& s, bool& changed) const;
    bool CanLeave(const State& s, const Walk& w, const Reach& head) const;
    bool Leaf(const State& s) const;
    Outcome Propagate(State& s) const;
    bool SimplestPaths(const State& s, const Walk& w, const Reach& head, std::vector<Path>& paths) const;
    Outcome Explore(State s, int& refuted);
    bool Stop();

    const Level& level_;
    SolveLimits limits_;
    int side_ = 4;
    bool counts_ = false;
    bool hasLimits_ = false;
    int slashLimit_ = 0, backslashLimit_ = 0;
    int maxSteps_ = 0;
    Piece fixed_[kMaxBoardSide][kMaxBoardSide] = {};
    bool free_[kMaxBoardSide][kMaxBoardSide] = {};
    SectorNumbering sectors_;  // a field's index into the sector arrays
    int startMirrors_[kMaxBoardSide * kMaxBoardSide] = {};
    Walk walks_[2 * kLaserCount];
    int walkCount_ = 0;
    uint64_t trials_ = 0;         // ways and suppositions laid down
    uint64_t failures_ = 0;       // of them, the ones that led nowhere
    int deepestFailure_ = 0;      // the deepest search below one that led nowhere
    bool over_ = false;
};

bool Grader::Prepare()
{
    const TMapRecord& r = level_.record;
    const StartBoard start = MakeStartBoard(r);
    side_ = start.side;
    maxSteps_ = 4 * side_ * side_ + 4;
    counts_ = r.HasBounces();
    hasLimits_ = r.HasMirrorLimits();
    slashLimit_ = r.MirrorsSlash;
    backslashLimit_ = r.MirrorsBackslash;
    if (!LimitsUsable(level_))
        return false;
    sectors_ = NumberSectors(r, level_.sectors);
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            fixed_[x][y] = start.pieces[x][y];
            free_[x][y] = start.Free({x, y});
            if (const int i = sectors_.of[x][y]; i >= 0)
                startMirrors_[i] += IsMirror(fixed_[x][y]);
        }
    BeamTargets targets;
    if (!SetUpTargets(level_, start, targets))
        return false;
    for (const BeamTarget& t : targets) {
        walks_[walkCount_++] = {t, true};
        if (t.fromRing) {
            // The same path run back from the exit: it must come out where the beam came in.
            Walk back{t, false};
            back.target.d = Opposite(t.leaving);
            back.target.first = Next(t.exit, back.target.d);
            back.target.exit = t.inPort;
            back.target.leaving = Opposite(t.d);
            walks_[walkCount_++] = back;
        }
    }
    return true;  // no laser: nothing to work out, and the deductions say so at once
}

// Nothing known yet: every free field may hold anything.
State Grader::StartState() const
{
    State s;
    std::memset(&s, 0, sizeof s);
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y)
            s.open[x][y] = free_[x][y] ? uint8_t(kEmptyBit | kMirrorBits) : 0;
    return s;
}

// The content of a field as far as it is known; Block stands for "not known yet" on free fields.
Piece Grader::At(const State& s, int x, int y) const
{
    if (!free_[x][y])
        return fixed_[x][y];
    return Single(s.open[x][y]) ? Only(s.open[x][y]) : Piece::Block;
}

// D1: follows the walk from (x, y) heading d through the known fields.
Reach Grader::Follow(const State& s, const Walk& w, int x, int y, int d, int r,
                     bool (*visited)[kMaxBoardSide]) const
{
    BeamHead h{x, y, rb::Direction(d), r};
    for (int step = 0; step <= maxSteps_; ++step) {
        if (!OnBoard({h.x, h.y}, side_)) {
            Reach end;
            end.ok = LeavesRight(w.target, counts_, h);
            return end;
        }
        if (free_[h.x][h.y] && !Single(s.open[h.x][h.y]))
            return {true, false, h.x, h.y, int(h.d), h.reflections};
        if (visited)
            visited[h.x][h.y] = true;
        if (!StepThrough(w.target, counts_, At(s, h.x, h.y), h))
            return {};
    }
    return {};  // more steps than (field, direction) pairs: it loops
}

Reach Grader::Start(const State& s, const Walk& w, bool (*visited)[kMaxBoardSide]) const
{
    return Follow(s, w, w.target.first.x, w.target.first.y, int(w.target.d), 0, visited);
}

// D2 and D3: whether `kind` on the open field where the walk stands lets it go on.
bool Grader::ContentFits(const State& s, const Walk& w, const Reach& head, Piece kind) const
{
    const int d = Turn(kind, head.d);
    const int r = head.r + IsMirror(kind);
    if (!CountFits(w, head.x, head.y, d, r))
        return false;
    State t = s;
    t.open[head.x][head.y] = Bit(kind);
    const Reach next = Follow(t, w, head.x + StepX(d), head.y + StepY(d), d, r);
    return next.open || next.ok;
}

// D4 and D5; false when a rule is already broken.
bool Grader::Globals(State& s, bool& changed) const
{
    int slashUsed = 0, backslashUsed = 0;
    int mirrors[kMaxBoardSide * kMaxBoardSide];
    std::copy(startMirrors_, startMirrors_ + sectors_.count, mirrors);
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            if (!free_[x][y])
                continue;
            const uint8_t o = s.open[x][y];
            if (o == 0)
                return false;
            if (o == kSlashBit || o == kBackslashBit) {
                (o == kSlashBit ? slashUsed : backslashUsed) += 1;
                if (sectors_.of[x][y] >= 0)
                    ++mirrors[sectors_.of[x][y]];
            }
        }
    const auto strike = [&](int x, int y, uint8_t bits) {
        uint8_t& o = s.open[x][y];
        if (Single(o) || (o & bits) == 0)
            return true;
        o = uint8_t(o & ~bits);
        changed = true;
        return o != 0;
    };
    // D5
    int emptySectors = 0;
    if (level_.sectors != SectorRule::None) {
        int candidates[kMaxBoardSide * kMaxBoardSide] = {};
        Field last[kMaxBoardSide * kMaxBoardSide];
        for (int i = 0; i < sectors_.count; ++i)
            if (mirrors[i] > 1)
                return false;
        for (int x = 0; x < side_; ++x)
            for (int y = 0; y < side_; ++y) {
                const int i = sectors_.of[x][y];
                if (i < 0 || !free_[x][y])
                    continue;
                if (mirrors[i] > 0) {
                    if (!strike(x, y, kMirrorBits))
                        return false;
                } else if (s.open[x][y] & kMirrorBits) {
                    ++candidates[i];
                    last[i] = {x, y};
                }
            }
        if (level_.sectors == SectorRule::ExactlyOne)
            for (int i = 0; i < sectors_.count; ++i) {
                if (mirrors[i] > 0)
                    continue;
                ++emptySectors;
                if (candidates[i] == 0)
                    return false;
                if (candidates[i] == 1 && !strike(last[i].x, last[i].y, kEmptyBit))
                    return false;
            }
    }
    // D4
    if (!hasLimits_)
        return true;
    if (slashUsed > slashLimit_ || backslashUsed > backslashLimit_)
        return false;
    const int64_t spare = int64_t(slashLimit_) + backslashLimit_ - slashUsed - backslashUsed - emptySectors;
    if (spare < 0)
        return false;
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            if (!free_[x][y])
                continue;
            uint8_t bits = 0;
            if (slashUsed == slashLimit_)
                bits |= kSlashBit;
            if (backslashUsed == backslashLimit_)
                bits |= kBackslashBit;
            const int i = sectors_.of[x][y];
            const bool owed = i >= 0 && level_.sectors == SectorRule::ExactlyOne && mirrors[i] == 0;
            if (spare == 0 && !owed)
                bits |= kMirrorBits;
            if (bits && !strike(x, y, bits))
                return false;
        }
    return true;
}

// D6: the fewest turns to the exit through what fields may still hold.
bool Grader::CanLeave(const State& s, const Walk& w, const Reach& head) const
{
    const auto contents = [&](int x, int y, rb::Direction d, const auto& reach) {
        ReachEach(free_[x][y] ? s.open[x][y] : FixedBits(fixed_[x][y]), d, reach);
    };
    TurnsGoal goal;
    goal.exit = w.target.exit;
    uint64_t looked = 0;
    // From the field behind the head: the search's first step is onto the head's field.
    const int least = FewestTurns(side_, head.x - StepX(head.d), head.y - StepY(head.d), rb::Direction(head.d), goal,
                                  contents, looked);
    if (least == kNoWay)
        return false;
    return !counts_ || TurnsFit(least, w.target.count - head.r);
}

// Every beam ends where it must: whether the mirrors it met, with a mirror owed to each sector
// still empty, keep the limits and the sector rule.
bool Grader::Leaf(const State& s) const
{
    bool visited[kMaxBoardSide][kMaxBoardSide] = {};
    for (int i = 0; i < walkCount_; ++i)
        if (walks_[i].forward)
            Start(s, walks_[i], visited);
    std::vector<PlacedMirror> placed;
    int slashes = 0, backslashes = 0;
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y)
            if (visited[x][y] && free_[x][y] && IsMirror(At(s, x, y))) {
                placed.push_back({{x, y}, At(s, x, y)});
                (At(s, x, y) == Piece::Slash ? slashes : backslashes) += 1;
            }
    if (level_.sectors == SectorRule::ExactlyOne) {
        bool filled[kMaxBoardSide * kMaxBoardSide] = {};
        for (int i = 0; i < sectors_.count; ++i)
            filled[i] = startMirrors_[i] > 0;
        for (const PlacedMirror& m : placed)
            if (const int i = sectors_.of[m.field.x][m.field.y]; i >= 0)
                filled[i] = true;
        const auto idleField = [&](int x, int y) {
            return free_[x][y] && !visited[x][y] && (s.open[x][y] & kMirrorBits);
        };
        // A '\' where '/' may not stand, whatever the open set says of '\': Play judges it.
        const auto mayHold = [&](int x, int y, Piece kind) {
            return kind == Piece::Backslash || (s.open[x][y] & kSlashBit);
        };
        const auto place = [&](const PlacedMirror& m) { placed.push_back(m); };
        if (!PlaceIdleMirrors(level_, side_, sectors_, filled, slashes, backslashes, idleField, mayHold, place))
            return false;
    }
    return Play(level_, placed).solved;
}

Outcome Grader::Propagate(State& s) const
{
    for (;;) {
        bool changed = false;
        if (!Globals(s, changed))
            return Outcome::Contradiction;
        bool finished = true;
        Reach heads[2 * kLaserCount];
        for (int i = 0; i < walkCount_; ++i) {
            const Walk& w = walks_[i];
            heads[i] = Start(s, w);
            const Reach& h = heads[i];
            if (!h.open) {
                if (!h.ok)
                    return Outcome::Contradiction;
                continue;
            }
            finished = finished && !w.forward;
            uint8_t& o = s.open[h.x][h.y];
            uint8_t keep = 0;
            for (const Piece kind : {Piece::Empty, Piece::Slash, Piece::Backslash})
                if ((o & Bit(kind)) && ContentFits(s, w, h, kind))
                    keep |= Bit(kind);
            if (keep == 0)
                return Outcome::Contradiction;
            if (keep != o) {
                o = keep;
                changed = true;
            }
        }
        if (changed)
            continue;
        if (finished)
            return Leaf(s) ? Outcome::Solved : Outcome::Contradiction;
        for (int i = 0; i < walkCount_; ++i)
            if (walks_[i].forward && heads[i].open && !CanLeave(s, walks_[i], heads[i]))
                return Outcome::Contradiction;
        return Outcome::Stalled;
    }
}

bool Grader::Stop()
{
    if (++trials_ > kMostTrials)
        over_ = true;
    if ((trials_ & 63) == 0 && limits_.cancel && limits_.cancel->load(std::memory_order_relaxed))
        over_ = true;
    return over_;
}

// The ways the walk can go on from the open field where it stands to its exit, through fields
// that may still hold what it needs there, the simplest first (fewest turns, then shortest): each
// a list of the contents it lays on open fields. True when `paths` holds every way there is;
// false when there are more than a player weighs at once (kMostPaths) or finding them all costs
// too much, and then `paths` holds the simplest few.
bool Grader::SimplestPaths(const State& s, const Walk& w, const Reach& head, std::vector<Path>& paths) const
{
    struct Found {
        int turns, length;
        Path path;
    };
    std::vector<Found> found;
    uint8_t laid[kMaxBoardSide][kMaxBoardSide] = {};
    uint8_t arrived[kMaxBoardSide][kMaxBoardSide] = {};  // bit d - 1: this way arrived so
    Path path;
    int budget = 0;
    bool cut = false;  // the budget or the number of ways stopped the walk
    // Every way with at most `most` turns (-1: any number).
    const auto walk = [&](auto&& self, int x, int y, int d, int r, int turns, int length, int most) -> void {
        if (cut)
            return;
        if (--budget < 0 || int(found.size()) > kMostPaths) {
            cut = true;
            return;
        }
        if (x < 0 || y < 0 || x >= side_ || y >= side_) {
            if (Field{x, y} == w.target.exit && d == int(w.target.leaving) && (!counts_ || r == w.target.count))
                found.push_back({turns, length, path});
            return;
        }
        const uint8_t bit = uint8_t(1u << (d - 1));
        if (arrived[x][y] & bit)
            return;  // it loops
        uint8_t options;
        const bool open = free_[x][y] && !Single(s.open[x][y]) && laid[x][y] == 0;
        if (!free_[x][y])
            options = fixed_[x][y] == Piece::Block ? 0 : Bit(fixed_[x][y]);
        else
            options = laid[x][y] != 0 ? laid[x][y] : s.open[x][y];
        arrived[x][y] |= bit;
        for (const Piece kind : {Piece::Empty, Piece::Slash, Piece::Backslash}) {
            if (!(options & Bit(kind)))
                continue;
            const int nd = Turn(kind, d);
            const int nr = r + IsMirror(kind);
            const int nturns = turns + IsMirror(kind);
            if (IsMirror(kind) && !CountFits(w, x, y, nd, nr))
                continue;
            if (most >= 0 && nturns + MinTurns(x, y, nd, w.target.exit, int(w.target.leaving)) > most)
                continue;
            if (open) {
                laid[x][y] = Bit(kind);
                path.push_back({int8_t(x), int8_t(y), Bit(kind)});
            }
            self(self, x + StepX(nd), y + StepY(nd), nd, nr, nturns, length + 1, most);
            if (open) {
                laid[x][y] = 0;
                path.pop_back();
            }
        }
        arrived[x][y] = uint8_t(arrived[x][y] & ~bit);
    };
    const auto sorted = [&] {
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.turns != b.turns ? a.turns < b.turns : a.length < b.length;
        });
        paths.clear();
        for (Found& f : found)
            if (int(paths.size()) < kMostPaths)
                paths.push_back(std::move(f.path));
    };
    budget = kPathSteps;
    walk(walk, head.x, head.y, head.d, head.r, 0, 0, -1);
    if (!cut) {
        sorted();
        return true;
    }
    // Too many ways to weigh them all: the simplest, by ever more turns, as a player looks.
    found.clear();
    for (int most = 0; most <= 2 * side_ + 2 && int(found.size()) < kMostPaths; ++most) {
        const size_t before = found.size();
        budget = kPathSteps;
        cut = false;
        walk(walk, head.x, head.y, head.d, head.r, 0, 0, most);
        // Keep only the ways with exactly `most` turns found this round; fewer were found before.
        found.erase(std::remove_if(found.begin() + long(before), found.end(),
                                   [&](const Found& f) { return f.turns != most; }),
                    found.end());
        if (cut)
            break;
    }
    sorted();
    return false;
}

// The player's search from `s`: the deductions, then, when they stall, the ways of the beam with
// the fewest, the simplest first, each laid down and followed by the deductions (and, inside it,
// the next beam's ways); a beam with too many ways to weigh gets a supposition on the field where
// it stands instead. `refuted` is how deep the search had to go below `s` to find it hopeless
// (0: the deductions at once), when it is.
Outcome Grader::Explore(State s, int& refuted)
{
    refuted = 0;
    const Outcome o = Propagate(s);
    if (o != Outcome::Stalled)
        return o;
    // The beam with the fewest ways, all of them known, is the one to look at; failing that, the
    // first open beam's simplest ways, then suppositions on the field where it stands.
    std::vector<Path> best;
    bool allKnown = false;
    Reach head;
    for (int i = 0; i < walkCount_; ++i) {
        if (!walks_[i].forward)
            continue;
        const Reach h = Start(s, walks_[i]);
        if (!h.open)
            continue;
        std::vector<Path> paths;
        const bool all = SimplestPaths(s, walks_[i], h, paths);
        if (!head.open || (all && (!allKnown || paths.size() < best.size()))) {
            best = std::move(paths);
            allKnown = all;
            head = h;
        }
    }
    int deepest = -1;  // the deepest refutation among the choices that failed
    const auto tryState = [&](const State& t) {
        if (Stop())
            return Outcome::Contradiction;
        int below = 0;
        const Outcome r = Explore(t, below);
        if (r != Outcome::Solved) {
            deepest = std::max(deepest, below);
            failures_ += !over_;
            deepestFailure_ = std::max(deepestFailure_, below);
        }
        return r;
    };
    for (const Path& path : best) {
        State t = s;
        for (const PathStep& step : path)
            t.open[step.x][step.y] = step.bit;
        if (tryState(t) == Outcome::Solved)
            return Outcome::Solved;
        if (over_)
            return Outcome::Contradiction;
    }
    if (!allKnown) {
        const uint8_t o = s.open[head.x][head.y];
        for (const Piece kind : {Piece::Empty, Piece::Slash, Piece::Backslash}) {
            if (!(o & Bit(kind)))
                continue;
            State t = s;
            t.open[head.x][head.y] = Bit(kind);
            if (tryState(t) == Outcome::Solved)
                return Outcome::Solved;
            if (over_)
                return Outcome::Contradiction;
        }
    }
    refuted = deepest + 1;
    return Outcome::Contradiction;
}

GradeResult Grader::Run()
{
    GradeResult result;
    if (!Prepare()) {
        result.contradiction = true;  // no laser can be satisfied: it was no level with a solution
        return result;
    }
    State s = StartState();
    int refuted = 0;
    const Outcome o = Explore(s, refuted);
    result.score = trials_;
    if (over_) {
        result.grade = Grade::Expert;
        return result;
    }
    if (o != Outcome::Solved) {
        // The deductions are sound: on a level with a solution this is a fault, never a grade.
        result.grade = Grade::Expert;
        result.contradiction = true;
        return result;
    }
    result.grade = failures_ == 0 ? Grade::Easy : Grade(std::min(1 + deepestFailure_, int(Grade::Expert)));
    return result;
}

// The beam's ways as a player first looks at them, after the deductions on the start board: too
// many to weigh, and none among the simplest a player looks through.
bool Grader::NoWayInSight(LaserColour laser)
{
    if (!Prepare())
        return false;
    State s = StartState();
    if (Propagate(s) != Outcome::Stalled)
        return false;
    for (int i = 0; i < walkCount_; ++i) {
        if (!walks_[i].forward || walks_[i].target.colour != laser)
            continue;
        const Reach head = Start(s, walks_[i]);
        std::vector<Path> paths;
        return head.open && !SimplestPaths(s, walks_[i], head, paths) && paths.empty();
    }
    return false;
}

}  // namespace

bool NoWayInSight(const Level& level, LaserColour laser)
{
    return Grader(level, {}).NoWayInSight(laser);
}

GradeResult GradeLevel(const Level& level, const SolveLimits& limits)
{
    return Grader(level, limits).Run();
}

Assessment Assess(const Level& level, const SolveLimits& limits)
{
    Assessment a;
    a.solve = Solve(level, limits);
    if (a.solve.verdict == Verdict::Unique) {
        a.grade = GradeLevel(level, limits);
        a.graded = !(limits.cancel && limits.cancel->load(std::memory_order_relaxed));
    }
    return a;
}

const char* GradeName(Grade grade)
{
    switch (grade) {
    case Grade::Easy: return "easy";
    case Grade::Medium: return "medium";
    case Grade::Hard: return "hard";
    case Grade::Expert: return "expert";
    }
    return "expert";
}

bool ParseGrade(const char* name, Grade& grade)
{
    for (const Grade g : {Grade::Easy, Grade::Medium, Grade::Hard, Grade::Expert})
        if (std::strcmp(name, GradeName(g)) == 0) {
            grade = g;
            return true;
        }
    return false;
}

const char* SectorRuleName(SectorRule rule)
{
    switch (rule) {
    case SectorRule::None: return "none";
    case SectorRule::AtMostOne: return "at-most-one";
    case SectorRule::ExactlyOne: return "exactly-one";
    }
    return "none";
}

bool ParseSectorRule(const char* name, SectorRule& rule)
{
    for (const SectorRule r : kSectorRules)
        if (std::strcmp(name, SectorRuleName(r)) == 0) {
            rule = r;
            return true;
        }
    return false;
}

}  // namespace rb
