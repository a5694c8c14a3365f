#include "solver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "beamsearch.h"
#include "satsearch.h"
#include "walksearch.h"

namespace rb {

namespace {

constexpr int kNever = -1;
constexpr uint64_t kFirstAttemptSteps = 20'000;
// The sharp search's steps on a level the walk has tried: time enough for what it decides there
// quickly (counts at the end of the room), not the 0.3 s it spends failing on the rest.
constexpr uint64_t kSharpStepsAfterWalk = 2'000'000;
// How much the look-ahead knows. Plain: where the beams can still go, turning on any free field
// whose sector may still take a mirror. Sharp: besides, the last free field of an empty sector
// under "exactly one" must turn the beam, a turn must leave enough mirrors under the limits for
// the sectors still empty, and a beam from off the board must reach the end of its path as the
// decided fields already fix it, read backwards from its exit (ReadSuffix).
enum class Lookahead { Plain, Sharp };

// What the search knows about a board field.
enum class Status : uint8_t { Fixed, Undecided, Decided };

// One present laser's beam as the search follows it: where it is, and how it got there.
struct Cursor : BeamHead {
    Arrivals arrivals;
};

// The end of a beam's path read backwards from its exit through decided and fixed fields.
struct Suffix {
    enum State { Unknown, Open, Broken } state = Unknown;  // Unknown: it says nothing
    int x = 0, y = 0;                  // Open: the first field from the exit that is still undecided,
    Direction leaving = Direction::Right;  // and the direction the beam must leave it in
    int reflections = 0;               // Open: the turns on the stretch after that field
};

class Search {
public:
    Search(const Level& level, const SolveLimits& limits, Lookahead lookahead);
    SolveResult Run();

private:
    bool Prepare();
    bool PortsMatch() const;
    void StartBeam(int beam);
    void Follow(int beam, Cursor c);
    void Branch(int beam, const Cursor& c);
    void Leaf();
    bool CountFits(int beam, const Cursor& c) const
    {
        return rb::CountFits(targets_[beam], counts_, {c.x, c.y}, c.d, c.reflections);
    }
    BeamHead StartOf(int beam) const;
    int TurnsToLeave(int beam, int x, int y, Direction d, int reflections);
    Suffix ReadSuffix(int beam);
    int Outlook(int beam, const Cursor& c);
    bool Allowed(int x, int y, Piece kind) const;
    void Set(int x, int y, Piece kind, int change);
    bool Tick();

    const Level& level_;
    const TMapRecord& record_;
    SolveLimits limits_;
    Lookahead lookahead_;
    int side_ = 4;
    bool counts_ = false;
    bool hasLimits_ = false;
    int slashLimit_ = 0, backslashLimit_ = 0;

    BeamTarget targets_[kLaserCount];
    int targetCount_ = 0;

    Piece piece_[kMaxBoardSide][kMaxBoardSide] = {};
    Status status_[kMaxBoardSide][kMaxBoardSide] = {};
    SectorNumbering sectors_;  // a field's index into the sector arrays
    int sectorMirrors_[kMaxBoardSide * kMaxBoardSide] = {};
    int sectorUndecided_[kMaxBoardSide * kMaxBoardSide] = {};
    int emptySectors_ = 0;  // sectors with no mirror yet
    int slashUsed_ = 0, backslashUsed_ = 0;
    // The room of the fields not decided empty (BoardFaces), against what the counts need
    // (FacesNeeded): a field a beam runs straight through takes its room from every beam.
    int faceRoomLeft_ = 0;
    int facesNeeded_ = 0;
    int faceRoom_[kMaxBoardSide][kMaxBoardSide] = {};  // FaceRoom of each field

    uint64_t steps_ = 0;  // beam steps and the states the look-ahead examines
    uint64_t nextPoll_ = 0;
    uint64_t attemptEnd_ = UINT64_MAX;  // the step at which the current order of beams is given up
    bool attemptOver_ = false;
    bool outOfBudget_ = false;
    bool done_ = false;
    std::vector<Solution> found_;
};

Search::Search(const Level& level, const SolveLimits& limits, Lookahead lookahead)
    : level_(level), record_(level.record), limits_(limits), lookahead_(lookahead)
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
    if (!LimitsUsable(level_))
        return false;

    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            piece_[x][y] = start.pieces[x][y];
            status_[x][y] = start.Free({x, y}) ? Status::Undecided : Status::Fixed;
        }

    // Start mirrors fill their sectors at once.
    sectors_ = NumberSectors(record_, level_.sectors);
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y)
            if (const int i = sectors_.of[x][y]; i >= 0) {
                sectorMirrors_[i] += IsMirror(piece_[x][y]);
                sectorUndecided_[i] += status_[x][y] == Status::Undecided;
            }
    for (int i = 0; i < sectors_.count; ++i) {
        if (sectorMirrors_[i] > 1)
            return false;
        if (sectorMirrors_[i] == 0) {
            if (level_.sectors == SectorRule::ExactlyOne && sectorUndecided_[i] == 0)
                return false;
            ++emptySectors_;
        }
    }

    BeamTargets targets;
    if (!SetUpTargets(level_, start, targets))
        return false;
    std::copy(targets.begin(), targets.end(), targets_);  // reordered below, by the search
    targetCount_ = targets.count;
    faceRoomLeft_ = BoardFaces(start);
    facesNeeded_ = counts_ ? FacesNeeded(targets) : 0;
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y)
            faceRoom_[x][y] = FaceRoom(start, {x, y});
    return PortsMatch();
}

// A beam from off the board is a path between two ring fields, and it runs the same way back:
// a beam that comes in where another one leaves must leave where that one came in, and two
// beams through one ring field are one path. No path ends where it began (its middle would
// have to turn back on itself).
bool Search::PortsMatch() const
{
    for (int i = 0; i < targetCount_; ++i) {
        const BeamTarget& a = targets_[i];
        if (!a.fromRing)
            continue;
        if (a.exit == a.inPort)
            return false;
        for (int j = i + 1; j < targetCount_; ++j) {
            const BeamTarget& b = targets_[j];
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
        const BeamHead s = StartOf(b);
        open = TurnsToLeave(b, s.x - StepX(s.d), s.y - StepY(s.d), s.d, 0) != kNever;
    }
    // The order in which the beams are followed can make the search a thousand times longer: a
    // beam with many ways, followed first, multiplies the work on the beams after it. No cheap
    // measure tells the best order, so each order in turn (the colour order rotated) gets a
    // budget twice the last one's until one of them finishes. Every order finds the same
    // solutions, and the sequence is fixed, so the result stays deterministic.
    // The sharp search starts with the beams that need the fewest reflections, or (without
    // counts) the fewest turns: a short beam settles few fields and cuts the choices of the long
    // ones after it, where a long beam first multiplies the work of every beam after it.
    if (lookahead_ == Lookahead::Sharp && open) {
        int need[kLaserCount] = {};
        for (int b = 0; b < targetCount_; ++b) {
            const BeamHead s = StartOf(b);
            need[b] = counts_ ? targets_[b].count : TurnsToLeave(b, s.x - StepX(s.d), s.y - StepY(s.d), s.d, 0);
        }
        for (int i = 1; i < targetCount_; ++i)
            for (int j = i; j > 0 && need[j] < need[j - 1]; --j) {
                std::swap(targets_[j], targets_[j - 1]);
                std::swap(need[j], need[j - 1]);
            }
    }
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
    if (result.verdict == Verdict::Several)
        result.differing = FieldsWhereSolutionsDiffer(result.solutions[0], result.solutions[1]);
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

// The beam before it reaches its first field.
BeamHead Search::StartOf(int beam) const
{
    const BeamTarget& t = targets_[beam];
    return {t.first.x, t.first.y, t.d, 0};
}

// The fewest turns the beam, after acting on (x, y) and heading d, needs to reach its exit with
// its count, if every field no beam has reached yet could hold whatever the beam needs there;
// kNever when it cannot. (x, y) may be off the board or a laser's field: only the step from it
// is taken.
int Search::TurnsToLeave(int beam, int x, int y, Direction d, int reflections)
{
    const BeamTarget& t = targets_[beam];
    const bool sharp = lookahead_ == Lookahead::Sharp;
    const Suffix suffix = sharp ? ReadSuffix(beam) : Suffix{};
    if (suffix.state == Suffix::Broken)
        return kNever;
    const bool exactlyOne = sharp && level_.sectors == SectorRule::ExactlyOne;
    const bool slashLeft = !hasLimits_ || slashUsed_ < slashLimit_;
    const bool backslashLeft = !hasLimits_ || backslashUsed_ < backslashLimit_;
    TurnsGoal goal;
    goal.exit = t.exit;
    if (suffix.state == Suffix::Open) {
        goal.onBoard = true;
        goal.field = {suffix.x, suffix.y};
        goal.leaving = suffix.leaving;
    }
    const auto contents = [&](int fx, int fy, Direction d0, const auto& reach) {
        if (status_[fx][fy] == Status::Undecided) {
            const int s = sectors_.of[fx][fy];
            // The last free field of an empty sector that must get its mirror cannot be passed.
            if (!exactlyOne || s < 0 || sectorMirrors_[s] > 0 || sectorUndecided_[s] > 1)
                reach(d0, 0);
            if (s >= 0 && sectorMirrors_[s] > 0)
                return;
            // Sharp: a mirror must also leave enough under the limits for the empty sectors.
            if (slashLeft && (!sharp || Allowed(fx, fy, Piece::Slash)))
                reach(Turn(Piece::Slash, d0), 1);
            if (backslashLeft && (!sharp || Allowed(fx, fy, Piece::Backslash)))
                reach(Turn(Piece::Backslash, d0), 1);
            return;
        }
        const Piece p = piece_[fx][fy];
        if (p != Piece::Block)
            reach(Turn(p, d0), IsMirror(p));
    };
    uint64_t popped = 0;
    const int least = FewestTurns(side_, x, y, d, goal, contents, popped);
    steps_ += popped;
    if (steps_ > limits_.maxSteps)
        outOfBudget_ = done_ = true;
    else if (steps_ > attemptEnd_)
        attemptOver_ = done_ = true;
    if (least == kNoWay || done_)
        return kNever;
    const int left = t.count - reflections - suffix.reflections;
    return !counts_ || TurnsFit(least, left) ? least : kNever;
}

// A beam from off the board runs the same path both ways: read backwards from its exit, the
// decided fields fix the end of its path. An undecided field on the way is read on when only one
// content lets the path go on backwards (the others would have the beam come out of a block or in
// from another ring field, or break the sector rule or a limit together with what the reading has
// already assumed); the reading stops at the first field with two possible contents, which the
// beam must then leave in the direction the stretch begins with. No possible content means no way
// through. Reading back to where the beam comes in, or a beam from a laser on the board (whose
// path does not run backwards), says nothing.
Suffix Search::ReadSuffix(int beam)
{
    const BeamTarget& t = targets_[beam];
    Suffix suffix;
    if (!t.fromRing)
        return suffix;
    struct Assumed {
        int x, y;
        Piece kind;
    };
    Assumed assumed[kMaxBoardSide * kMaxBoardSide];
    int assumedCount = 0;
    int assumedSlash = 0, assumedBackslash = 0;
    const auto assumedAt = [&](int x, int y) -> const Assumed* {
        for (int i = 0; i < assumedCount; ++i)
            if (assumed[i].x == x && assumed[i].y == y)
                return &assumed[i];
        return nullptr;
    };
    const auto sectorFilled = [&](int s) {
        if (sectorMirrors_[s] > 0)
            return true;
        for (int i = 0; i < assumedCount; ++i)
            if (IsMirror(assumed[i].kind) && sectors_.of[assumed[i].x][assumed[i].y] == s)
                return true;
        return false;
    };
    const auto sectorOpenFields = [&](int s) {
        int open = sectorUndecided_[s];
        for (int i = 0; i < assumedCount; ++i)
            open -= sectors_.of[assumed[i].x][assumed[i].y] == s;
        return open;
    };
    const auto mayHold = [&](int x, int y, Piece kind) {
        const int s = sectors_.of[x][y];
        if (kind == Piece::Empty)
            return level_.sectors != SectorRule::ExactlyOne || s < 0 || sectorFilled(s) || sectorOpenFields(s) > 1;
        if (s >= 0 && sectorFilled(s))
            return false;
        if (!hasLimits_)
            return true;
        return kind == Piece::Slash ? slashUsed_ + assumedSlash < slashLimit_
                                    : backslashUsed_ + assumedBackslash < backslashLimit_;
    };
    // Whether the beam can have come into (x, y) from the field behind it, read heading `back`.
    const auto canComeFrom = [&](int x, int y, Direction back) {
        const int px = x + StepX(back), py = y + StepY(back);
        if (!OnBoard({px, py}, side_))
            return Field{px, py} == t.inPort;
        return status_[px][py] == Status::Undecided || piece_[px][py] != Piece::Block;
    };

    Direction back = Opposite(t.leaving);
    int x = t.exit.x + StepX(back), y = t.exit.y + StepY(back);
    Arrivals arrivals;
    for (;;) {
        ++steps_;
        if (!OnBoard({x, y}, side_))
            return Field{x, y} == t.inPort ? Suffix{} : Suffix{Suffix::Broken};
        if (!arrivals.Note({x, y}, back))
            return Suffix{};  // cannot happen on a path between two ring fields; it proves nothing
        Piece piece = piece_[x][y];
        if (status_[x][y] == Status::Undecided) {
            if (const Assumed* a = assumedAt(x, y)) {
                piece = a->kind;
            } else {
                int ways = 0;
                for (const Piece kind : {Piece::Empty, Piece::Slash, Piece::Backslash})
                    if (mayHold(x, y, kind) && canComeFrom(x, y, Turn(kind, back))) {
                        piece = kind;
                        ++ways;
                    }
                if (ways == 0) {
                    suffix.state = Suffix::Broken;
                    return suffix;
                }
                if (ways > 1) {
                    suffix.state = Suffix::Open;
                    suffix.x = x;
                    suffix.y = y;
                    suffix.leaving = Opposite(back);
                    return suffix;
                }
                assumed[assumedCount++] = {x, y, piece};
                assumedSlash += piece == Piece::Slash;
                assumedBackslash += piece == Piece::Backslash;
            }
        }
        const FieldAction action = ActOn(piece, back);
        if (action.stopped) {
            suffix.state = Suffix::Broken;
            return suffix;
        }
        suffix.reflections += action.reflected;
        back = action.leaving;
        x += StepX(back);
        y += StepY(back);
    }
}

// Every branch looks ahead at the beams still to come, so a beam starts only where it can succeed.
void Search::StartBeam(int beam)
{
    if (beam == targetCount_)
        Leaf();
    else
        Follow(beam, {StartOf(beam), {}});
}

void Search::Follow(int beam, Cursor c)
{
    const BeamTarget& t = targets_[beam];
    for (;;) {
        if (!Tick())
            return;
        if (!OnBoard({c.x, c.y}, side_)) {
            if (LeavesRight(t, counts_, c))
                StartBeam(beam + 1);
            return;
        }
        if (!c.arrivals.Note({c.x, c.y}, c.d))
            return;  // it loops
        if (status_[c.x][c.y] == Status::Undecided) {
            Branch(beam, c);
            return;
        }
        if (!StepThrough(t, counts_, piece_[c.x][c.y], c))
            return;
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
        const BeamHead s = StartOf(b);
        if (TurnsToLeave(b, s.x - StepX(s.d), s.y - StepY(s.d), s.d, 0) == kNever)
            return kNever;
    }
    return turns;
}

// Whether the limits and the sector rule let the undecided field (x, y) take `kind`.
bool Search::Allowed(int x, int y, Piece kind) const
{
    const int s = sectors_.of[x][y];
    if (kind == Piece::Empty)  // under "exactly one" the sector's last chance must not pass unused
        return (level_.sectors != SectorRule::ExactlyOne || s < 0 || sectorMirrors_[s] > 0 ||
                sectorUndecided_[s] > 1) &&
               facesNeeded_ <= faceRoomLeft_ - faceRoom_[x][y];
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
    const int s = sectors_.of[x][y];
    piece_[x][y] = change > 0 ? kind : Piece::Empty;
    status_[x][y] = change > 0 ? Status::Decided : Status::Undecided;
    if (s >= 0)
        sectorUndecided_[s] -= change;
    if (kind == Piece::Empty) {
        faceRoomLeft_ -= change * faceRoom_[x][y];
        return;
    }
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
        const int turns = Outlook(beam, {{c.x, c.y, Turn(kind, c.d), c.reflections + mirror}, c.arrivals});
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
        Follow(beam, {{c.x + StepX(d), c.y + StepY(d), d, c.reflections + (kind != Piece::Empty)}, c.arrivals});
        Set(c.x, c.y, kind, -1);
    }
}

// Every beam is satisfied: fill the sectors still empty with idle mirrors, when the rule asks.
void Search::Leaf()
{
    Solution solution;
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y)
            if (status_[x][y] == Status::Decided && IsMirror(piece_[x][y]))
                solution.push_back({{{x, y}, piece_[x][y]}, false});
    if (level_.sectors == SectorRule::ExactlyOne) {
        bool filled[kMaxBoardSide * kMaxBoardSide] = {};
        for (int i = 0; i < sectors_.count; ++i)
            filled[i] = sectorMirrors_[i] > 0;
        const auto untouched = [&](int x, int y) { return status_[x][y] == Status::Undecided; };
        const auto any = [](int, int, Piece) { return true; };
        const auto place = [&](const PlacedMirror& m) { solution.push_back({m, true}); };
        if (!PlaceIdleMirrors(level_, side_, sectors_, filled, slashUsed_, backslashUsed_, untouched, any, place))
            return;
        // Sorted by field, as the board is read.
        std::sort(solution.begin(), solution.end(), [](const SolutionMirror& a, const SolutionMirror& b) {
            return a.mirror.field < b.mirror.field;
        });
    }
    found_.push_back(std::move(solution));
    if (found_.size() == 2)
        done_ = true;
}

// A long count whose walks have shown no two solutions within their first `moves`: the series
// of walks goes on beside the sharp search and then the SAT back end, up to
// `longWalkMovesPerField` in all. CDCL can take a minute to find the first of such a level's many
// long paths where the walks find two within a second (8 x 8, one laser, count 99). The answer is
// the one a single thread would give by running the walks, then the searches: the walks' pair if
// they find one within their moves, else the searches' verdict (AnswerOfWalksAndSearches). It
// never waits for what it does not need: no walk can find two solutions where the searches show
// one or none. `taken` is the plain search's steps; the walks' first `moves` come after them.
SolveResult WalkBesideTheSearches(const Level& level, const SolveLimits& limits, uint64_t taken, uint64_t moves,
                                  WalkSeries& walks)
{
    const uint64_t rest = limits.maxSteps - taken;
    const uint64_t longMoves = std::clamp(WalkMoves(level, limits.longWalkMovesPerField), moves, rest);
    std::atomic<bool> stop = false;
    std::mutex lock;
    std::condition_variable finished;
    std::optional<SolveResult> walked, searched;
    std::exception_ptr failure;
    // Each worker hands over its result, or what it threw, for the caller's thread.
    const auto work = [&](std::optional<SolveResult>& into, const std::function<SolveResult()>& run) {
        SolveResult r;
        std::exception_ptr thrown;
        try {
            r = run();
        } catch (...) {
            thrown = std::current_exception();
            stop = true;
        }
        const std::lock_guard<std::mutex> guard(lock);
        if (thrown && !failure)
            failure = thrown;
        into = std::move(r);
        finished.notify_one();
    };
    std::vector<std::thread> workers;
    const auto joinAll = [&] {
        stop = true;
        for (std::thread& t : workers)
            t.join();
    };
    try {
        // The walks go on from where their first moves ended; only this thread walks them now.
        workers.emplace_back(work, std::ref(walked), [&] { return walks.Run(longMoves, &stop); });
        workers.emplace_back(work, std::ref(searched), [&] {
            // As after the walks alone: the sharp search's short go, then the SAT back end.
            SolveLimits sharp = limits;
            sharp.cancel = &stop;
            sharp.maxSteps = std::min({rest - longMoves, limits.sharpSteps, kSharpStepsAfterWalk});
            SolveResult r = sharp.maxSteps > 0 ? Search(level, sharp, Lookahead::Sharp).Run() : SolveResult{};
            if (r.verdict == Verdict::Unknown && r.steps < rest - longMoves && !stop.load()) {
                const uint64_t steps = r.steps;
                r = SolveBySat(level, &stop);
                r.steps += steps;
            }
            r.steps += taken + longMoves;
            return r;
        });
    } catch (...) {  // a thread that could not start: the one that did is stopped and waited for
        joinAll();
        throw;
    }
    const auto cancelled = [&] { return limits.cancel && limits.cancel->load(std::memory_order_relaxed); };
    SideBySide chosen = SideBySide::NotYet;
    {
        std::unique_lock<std::mutex> guard(lock);
        // The caller's cancel flag is read every few milliseconds, as the searches read theirs.
        while (!failure && (chosen = AnswerOfWalksAndSearches(walked, searched)) == SideBySide::NotYet &&
               !cancelled())
            finished.wait_for(guard, std::chrono::milliseconds(5));
    }
    joinAll();
    if (failure)
        std::rethrow_exception(failure);
    if (chosen == SideBySide::NotYet)  // cancelled: the walks' moves so far were made
        return {Verdict::Unknown, {}, {}, taken + (walked ? walked->steps : moves)};
    if (chosen == SideBySide::Searches)
        return std::move(*searched);
    // Every move before the walks' pair counts, as on a single thread.
    SolveResult result = std::move(*walked);
    result.steps += taken;
    return result;
}

}  // namespace

std::vector<Field> FieldsWhereSolutionsDiffer(const Solution& a, const Solution& b)
{
    std::vector<Field> differing;
    // Both are sorted by field: walk them together.
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].mirror.field < b[j].mirror.field)) {
            differing.push_back(a[i++].mirror.field);
        } else if (i == a.size() || b[j].mirror.field < a[i].mirror.field) {
            differing.push_back(b[j++].mirror.field);
        } else {
            if (a[i].mirror.kind != b[j].mirror.kind)
                differing.push_back(a[i].mirror.field);
            ++i;
            ++j;
        }
    }
    return differing;
}

SolveResult Solve(const Level& level, const SolveLimits& limits)
{
    if (level.unknownLimits && level.record.HasMirrorLimits())
        return {Verdict::Unsolvable, {}, {}, 0};  // limits that are not numbers are kept by nothing
    SolveLimits plain = limits;
    plain.maxSteps = std::min(limits.maxSteps, limits.plainSteps);
    // The plain look-ahead decides nearly every level quickly, and its answers (for a level with
    // several solutions, which two) are the ones earlier versions gave and the generator's levels
    // were made with; the sharp one prunes far more but finds solutions in another order.
    SolveResult result = plain.maxSteps > 0 ? Search(level, plain, Lookahead::Plain).Run() : SolveResult{};
    const auto cancelled = [&] { return limits.cancel && limits.cancel->load(std::memory_order_relaxed); };
    if (result.verdict != Verdict::Unknown || cancelled() || result.steps >= limits.maxSteps)
        return result;
    uint64_t taken = result.steps;
    // The SAT back end, which no step count bounds, is asked only within a budget that holds the
    // sharp search's whole allowance: a caller that keeps its work bounded (the generator's
    // candidates, the uniqueness hints) gives a smaller one, and gets Unknown. Such a caller gets
    // the searches alone, as before the walk: the walk's moves would only take steps from the
    // sharp search, which decides within them what the walk cannot (one solution, or none).
    const bool satFollows = limits.complete && limits.maxSteps - taken > limits.sharpSteps;
    // Counts that fill much of an open board leave a great many solutions, each a long path the
    // searches and CDCL are slow to find; a walk over whole boards finds two far sooner (8x8, one
    // laser, count 95: 0.05 s against 1.7 s). It can only show "several". On such levels the sharp
    // search seldom decides what the walk leaves (6 x 6, one laser, counts 27 to 54: 22 of 279,
    // all at the room's very end, where the SAT back end is as quick), so it gets only a short go.
    // What the walks' first moves leave, they go on with beside the sharp search and the SAT back
    // end (WalkBesideTheSearches).
    const bool walks = satFollows && WalkSuits(level);
    if (walks) {
        // Their moves are steps of the budget like any other: walks that use up the rest leave
        // the level undecided, as a search stopped by `maxSteps` does.
        const uint64_t moves = std::min(WalkMoves(level, limits.walkMovesPerField), limits.maxSteps - taken);
        WalkSeries series(level, WalkMoves(level, limits.walkRestartMovesPerField));
        SolveResult walked = series.Run(moves, limits.cancel);
        walked.steps += taken;
        if (walked.verdict == Verdict::Several || cancelled() || walked.steps >= limits.maxSteps)
            return walked;
        return WalkBesideTheSearches(level, limits, taken, moves, series);
    }
    if (limits.sharpSteps > 0) {
        SolveLimits sharp = limits;
        sharp.maxSteps = std::min(limits.maxSteps - taken, limits.sharpSteps);
        result = Search(level, sharp, Lookahead::Sharp).Run();
        result.steps += taken;
        taken = result.steps;
        const bool stoppedByBudget = taken >= limits.maxSteps;
        if (result.verdict != Verdict::Unknown || stoppedByBudget || !limits.complete)
            return result;
    } else if (!limits.complete) {
        return result;
    }
    // What the searches leave undecided, the SAT back end decides: it learns from every failed
    // branch, where the searches repeat the same dead ends under other prefixes.
    result = SolveBySat(level, limits.cancel);
    result.steps += taken;
    return result;
}

const char* VerdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Unsolvable: return "unsolvable";
    case Verdict::Unique: return "unique";
    case Verdict::Several: return "several";
    case Verdict::Unknown: return "unknown";
    }
    return "unknown";
}

}  // namespace rb
