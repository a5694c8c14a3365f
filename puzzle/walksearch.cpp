#include "walksearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>

#include "beamsearch.h"

namespace rb {

namespace {

static_assert(kMaxBoardSide * kMaxBoardSide <= 64, "a beam's fields are kept as bits of one word");

// The walk's settings, chosen by measurement on long typed counts (bench/README.md): a move that
// makes the board worse by d is taken with the chance exp(-d / 0.7); a beam leaving by a wrong
// exit costs as much as 6 turns too few or too many; two moves in five change a field anywhere,
// the rest a field on the way of a beam not yet satisfied (without the first the walk stays on
// the paths it has and seldom finds new ones), the later of two drawn along the way (a change
// early on reroutes all that follows and mostly undoes what the walk has built: drawn evenly,
// the walk took twice as many moves).
constexpr double kTemperature = 0.7;
constexpr int kWrongExit = 6;
constexpr uint32_t kAnyFieldIn5 = 2;
// A beam that stops on a block or runs in a circle is far from anything asked.
constexpr int kStopped = 10;
// A path that never repeats an arrival has at most this many fields.
constexpr int kLongestPath = 4 * kMaxBoardSide * kMaxBoardSide + 1;

// A beam's way over the walk's board. Each field's arrival is kept, so that a change on the way
// is traced again from there: the way before it stays as it was.
struct Way {
    // Arrays first, so that a write past the end of one lands on a member, not beyond.
    BeamHead at[kLongestPath];       // the beam arriving at each field of its way, in order
    uint64_t before[kLongestPath];   // the fields of the way before each
    // Where on the way each of its fields (bit i of `fields`: bit i here) is first reached, so
    // that a change there is traced from that arrival on without looking for it.
    int16_t first[kMaxBoardSide * kMaxBoardSide];
    int length = 0;
    uint64_t fields = 0;
    int cost = 0;  // how far the beam is from its target: turns too few or too many, a wrong exit

    Field FieldAt(int i) const { return {at[i].x, at[i].y}; }
};

// Whether the play shows a solution naming only mirrors some beam reaches: the walk's
// solutions leave out every mirror no beam reaches, so two of them differ only where a beam does.
bool SolvedByTouchedMirrors(const Level& level, const std::vector<PlacedMirror>& placed)
{
    const PlayState play = Play(level, placed);
    if (!play.solved)
        return false;
    return std::all_of(placed.begin(), placed.end(), [&](const PlacedMirror& m) {
        return std::any_of(play.beams.begin(), play.beams.end(), [&](const Beam& beam) {
            return std::any_of(beam.path.begin(), beam.path.end(),
                               [&](const BeamStep& step) { return step.field == m.field; });
        });
    });
}

class Walk {
public:
    Walk(const Level& level, const StartBoard& start, const BeamTargets& targets, uint32_t seed)
        : level_(level), start_(start), targets_(targets), side_(start.side), random_(seed), store_(2 * kLaserCount)
    {
        for (int d = 0; d < kMaxTaken; ++d)
            taken_[d] = uint32_t(std::ldexp(std::exp(-(d + 1) / kTemperature), 32));
        for (int i = 0; i < kLaserCount; ++i) {
            ways_[i] = &store_[i];
            tried_[i] = &store_[kLaserCount + i];
        }
    }

    // Walks until `moves` moves in all or a pair; a later call with more goes on from there, as
    // one call with that many would have gone.
    SolveResult Run(uint64_t moves, const std::atomic<bool>* cancel);

private:
    static constexpr int kMaxTaken = 40;
    int BitIndex(Field f) const { return f.x * side_ + f.y; }
    uint64_t Bit(Field f) const { return uint64_t(1) << BitIndex(f); }
    void Trace(const BeamTarget& t, Way& way, int from, const Way& source) const;
    void TraceAfterChange(int beam, Field changed);
    void TakeTried(int beam);
    void Start();
    Piece RandomContent(uint32_t share);
    bool Taken(int worse) { return worse <= 0 || (worse <= kMaxTaken && random_() < taken_[worse - 1]); }
    Solution Canonical() const;

    const Level& level_;
    const StartBoard& start_;
    const BeamTargets& targets_;
    int side_;
    std::mt19937 random_;
    uint32_t taken_[kMaxTaken];
    Piece board_[kMaxBoardSide][kMaxBoardSide];
    std::vector<Way> store_;  // on the heap: the ways are large
    Way* ways_[kLaserCount];   // each beam's way on the board
    Way* tried_[kLaserCount];  // its way with a move being tried, from triedFrom_ on; copied in when taken
    int triedFrom_[kLaserCount] = {};
    bool started_ = false;
    uint64_t move_ = 0;              // moves made
    int cost_ = 0;                   // the ways' costs together
    std::vector<Solution> found_;    // the solutions the boards so far showed (one at most)
};

// Traces the beam on from the `from`th field of `source`'s way (0: from its start) into `way`,
// which may be `source` itself: only its fields from there on are written, so a way tried is the
// way it came from up to there without copying that part (on a long count the part before the
// change is most of the way).
void Walk::Trace(const BeamTarget& t, Way& way, int from, const Way& source) const
{
    BeamHead h = from == 0 ? BeamHead{t.first.x, t.first.y, t.d, 0} : source.at[from];
    way.fields = from == 0 ? 0 : source.before[from];
    way.length = from;
    while (start_.OnBoard({h.x, h.y})) {
        if (way.length == kLongestPath) {
            way.cost = t.count + kStopped;
            return;
        }
        way.at[way.length] = h;
        way.before[way.length] = way.fields;
        const Field at{h.x, h.y};
        if (!StepThrough(t, false, board_[at.x][at.y], h)) {
            way.cost = t.count + kStopped;
            return;
        }
        const int bit = BitIndex(at);
        if (!(way.fields >> bit & 1))
            way.first[bit] = int16_t(way.length);
        ++way.length;
        way.fields |= uint64_t(1) << bit;
    }
    way.cost = std::abs(h.reflections - t.count) + (Field{h.x, h.y} == t.exit ? 0 : kWrongExit);
}

// The beam's way with the changed field, into tried_ from its first arrival there on (the same
// as its way before that).
void Walk::TraceAfterChange(int beam, Field changed)
{
    const Way& way = *ways_[beam];
    const int from = way.first[BitIndex(changed)];
    triedFrom_[beam] = from;
    Trace(targets_.at[beam], *tried_[beam], from, way);
}

// The way tried for the beam becomes its way.
void Walk::TakeTried(int beam)
{
    Way& way = *ways_[beam];
    const Way& tried = *tried_[beam];
    const int from = triedFrom_[beam];
    std::copy(tried.at + from, tried.at + tried.length, way.at + from);
    std::copy(tried.before + from, tried.before + tried.length, way.before + from);
    // The fields the tried way reaches first from the change on; the others keep their place.
    for (uint64_t later = tried.fields & ~tried.before[from]; later != 0; later &= later - 1) {
        const int bit = std::countr_zero(later);
        way.first[bit] = tried.first[bit];
    }
    way.length = tried.length;
    way.fields = tried.fields;
    way.cost = tried.cost;
}

// Empty with the chance 1 - share / 2^32, else either mirror.
Piece Walk::RandomContent(uint32_t share)
{
    if (random_() >= share)
        return Piece::Empty;
    return random_() & 1 ? Piece::Slash : Piece::Backslash;
}

// The placed mirrors some beam touches, sorted by field: a solution names no other.
Solution Walk::Canonical() const
{
    uint64_t touched = 0;
    for (int i = 0; i < targets_.count; ++i)
        touched |= ways_[i]->fields;
    Solution solution;
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y)
            if (start_.Free({x, y}) && IsMirror(board_[x][y]) && (touched & Bit({x, y})))
                solution.push_back({{{x, y}, board_[x][y]}, false});
    return solution;
}

// Starts from a board as full of mirrors as the counts suggest.
void Walk::Start()
{
    int counts = 0;
    for (const BeamTarget& t : targets_)
        counts += t.count;
    const double density = std::min(0.9, 0.2 + counts / (1.2 * side_ * side_));
    const auto share = uint32_t(std::ldexp(density, 32));
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y)
            board_[x][y] = start_.Free({x, y}) ? RandomContent(share) : start_.pieces[x][y];
    for (int i = 0; i < targets_.count; ++i) {
        Trace(targets_.at[i], *ways_[i], 0, *ways_[i]);
        cost_ += ways_[i]->cost;
    }
}

SolveResult Walk::Run(uint64_t moves, const std::atomic<bool>* cancel)
{
    if (!started_)
        Start();
    started_ = true;
    SolveResult result;
    constexpr Piece kContents[3] = {Piece::Empty, Piece::Slash, Piece::Backslash};
    // The board each move leaves is looked at, the last one's too (and again by a Run that goes
    // on from there, which finds nothing new on it).
    for (;; ++move_) {
        if ((move_ & 1023) == 0 && cancel && cancel->load(std::memory_order_relaxed))
            break;
        if (cost_ == 0) {
            Solution found = Canonical();
            std::vector<PlacedMirror> placed;
            for (const SolutionMirror& m : found)
                placed.push_back(m.mirror);
            if (SolvedByTouchedMirrors(level_, placed) && (found_.empty() || found_[0] != found)) {
                found_.push_back(std::move(found));
                if (found_.size() == 2) {
                    result.verdict = Verdict::Several;
                    result.solutions = found_;
                    result.differing = FieldsWhereSolutionsDiffer(found_[0], found_[1]);
                    result.steps = move_;
                    return result;
                }
            }
        }
        if (move_ >= moves)
            break;
        // A field on the way of a beam still off its target (any beam, once all are on theirs),
        // or now and then any field.
        int off[kLaserCount], n = 0;
        for (int i = 0; i < targets_.count; ++i)
            if (ways_[i]->cost > 0 || cost_ == 0)
                off[n++] = i;
        if (n == 0)
            break;  // no beam to steer by: cannot happen while a level has a laser, kept safe anyway
        const Way& way = *ways_[off[random_() % n]];
        Field f;
        if (random_() % 5 < kAnyFieldIn5 || way.length == 0)
            f = {int(random_() % side_), int(random_() % side_)};
        else
            f = way.FieldAt(int(std::max(random_() % way.length, random_() % way.length)));
        if (!start_.Free(f))
            continue;
        const Piece before = board_[f.x][f.y];
        Piece now;
        do
            now = kContents[random_() % 3];
        while (now == before);
        board_[f.x][f.y] = now;
        // Only the beams that cross the field can change.
        int changed = cost_;
        for (int i = 0; i < targets_.count; ++i)
            if (ways_[i]->fields & Bit(f)) {
                TraceAfterChange(i, f);
                changed += tried_[i]->cost - ways_[i]->cost;
            }
        if (!Taken(changed - cost_)) {
            board_[f.x][f.y] = before;
            continue;
        }
        for (int i = 0; i < targets_.count; ++i)
            if (ways_[i]->fields & Bit(f))
                TakeTried(i);
        cost_ = changed;
    }
    result.verdict = Verdict::Unknown;
    result.steps = move_;
    return result;
}

}  // namespace

bool WalkSuits(const Level& level)
{
    const TMapRecord& r = level.record;
    if (!r.HasBounces() || r.HasMirrorLimits() || level.sectors != SectorRule::None)
        return false;  // known without the set-up
    const StartBoard start = MakeStartBoard(r);
    BeamTargets targets;
    return SetUpTargets(level, start, targets) && CountsFillAnOpenBoard(level, start, targets);
}

uint64_t WalkMoves(const Level& level, uint64_t movesPerField)
{
    const int side = PlaySide(level.record);
    return movesPerField * uint64_t(side * side);
}

// The board and the targets the walk reads, kept beside it for as long as it may go on.
struct Walker::State {
    StartBoard start;
    BeamTargets targets;
    std::optional<Walk> walk;  // none when the level gives the walk no beam to steer by
};

Walker::Walker(const Level& level, uint32_t seed) : state_(std::make_unique<State>())
{
    state_->start = MakeStartBoard(level.record);
    if (SetUpTargets(level, state_->start, state_->targets) && state_->targets.count > 0)
        state_->walk.emplace(level, state_->start, state_->targets, seed);
}

Walker::~Walker() = default;
Walker::Walker(Walker&&) noexcept = default;

SolveResult Walker::Run(uint64_t moves, const std::atomic<bool>* cancel)
{
    if (!state_->walk)
        return {Verdict::Unknown, {}, {}, 0};
    return state_->walk->Run(moves, cancel);
}

SolveResult FindSeveralByWalk(const Level& level, uint64_t moves, const std::atomic<bool>* cancel, uint32_t seed)
{
    return Walker(level, seed).Run(moves, cancel);
}

uint64_t LubyTerm(uint64_t i)
{
    // Term i (from 1) is 2^(k-1) when i = 2^k - 1, else term i - (2^(k-1) - 1) for the least k
    // with i < 2^k - 1: the sequence so far, then again, then twice the longest. There is no term
    // 0; it is taken as the first.
    i = std::max<uint64_t>(i, 1);
    for (;;) {
        uint64_t k = 1;
        while ((uint64_t(1) << k) - 1 < i)
            ++k;
        if (i == (uint64_t(1) << k) - 1)
            return uint64_t(1) << (k - 1);
        i -= (uint64_t(1) << (k - 1)) - 1;
    }
}

WalkSeries::WalkSeries(const Level& level, uint64_t unit, uint32_t firstSeed)
    : level_(level), unit_(std::max<uint64_t>(unit, 1)), seed_(firstSeed)
{
}

WalkSeries::~WalkSeries() = default;

SolveResult WalkSeries::Run(uint64_t moves, const std::atomic<bool>* cancel)
{
    if (pair_)
        return *pair_;
    for (;;) {
        if (!walker_) {
            walker_.emplace(level_, seed_);
            length_ = unit_ * LubyTerm(walk_);
        }
        const uint64_t until = std::min(length_, moves > made_ ? moves - made_ : 0);
        SolveResult result = walker_->Run(until, cancel);
        result.steps += made_;
        if (result.verdict == Verdict::Several) {
            pair_ = result;
            return result;
        }
        // The moves asked for, or a walk stopped short (a cancel, or no beam to steer by).
        if (result.steps >= moves || result.steps < made_ + until)
            return result;
        made_ += length_;
        walker_.reset();
        ++walk_;
        ++seed_;
    }
}

SideBySide AnswerOfWalksAndSearches(const std::optional<SolveResult>& walked, const std::optional<SolveResult>& searched)
{
    if (searched && (searched->verdict == Verdict::Unique || searched->verdict == Verdict::Unsolvable))
        return SideBySide::Searches;
    if (!walked)
        return SideBySide::NotYet;
    if (walked->verdict == Verdict::Several)
        return SideBySide::Walks;
    return searched ? SideBySide::Searches : SideBySide::NotYet;
}

}  // namespace rb
