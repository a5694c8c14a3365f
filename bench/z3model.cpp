#include "z3model.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <z3++.h>

namespace rb {

namespace {

constexpr int kDx[5] = {0, 1, 0, -1, 0};  // 1 right, 2 down, 3 left, 4 up
constexpr int kDy[5] = {0, 0, 1, 0, -1};
constexpr int kAfterSlash[5] = {0, 4, 3, 2, 1};
constexpr int kAfterBackslash[5] = {0, 2, 1, 4, 3};

// A beam's state: on field (x, y), arrived with direction d. One Boolean per state says the beam
// gets there; an integer rank per state rules out cycles that no laser feeds.
class Model {
public:
    explicit Model(const Level& level)
        : level_(level), board_(MakeStartBoard(level.record)), n_(board_.side), solver_(ctx_, "QF_FD")
    {
        // Booleans, small bit-vectors and counting constraints only: Z3's finite-domain (SAT)
        // solver takes them, which is many times faster here than its arithmetic.
        z3::params params(ctx_);
        params.set("timeout", kTimeoutMs);
        solver_.set(params);
        for (int x = 0; x < n_; ++x)
            for (int y = 0; y < n_; ++y) {
                const std::string name = std::to_string(x) + "_" + std::to_string(y);
                slash_.push_back(board_.Free({x, y}) ? ctx_.bool_const(("s" + name).c_str()) : ctx_.bool_val(false));
                backslash_.push_back(board_.Free({x, y}) ? ctx_.bool_const(("b" + name).c_str()) : ctx_.bool_val(false));
                if (board_.Free({x, y}))
                    solver_.add(!(slash_.back() && backslash_.back()));
            }
    }

    // False when some laser cannot be satisfied whatever is placed.
    bool Build()
    {
        const TMapRecord& r = level_.record;
        for (int c = 0; c < kLaserCount; ++c)
            if (r.Lasers[c].Present && !AddLaser(c))
                return false;
        if (r.HasMirrorLimits()) {
            solver_.add(AtMost(slash_, r.MirrorsSlash));
            solver_.add(AtMost(backslash_, r.MirrorsBackslash));
        }
        return AddSectors();
    }

    Verdict Decide()
    {
        std::vector<unsigned> firstPath;
        const z3::check_result first = FindSolution(firstPath);
        if (first != z3::sat)
            return first == z3::unsat ? Verdict::Unsolvable : Verdict::Unknown;
        // Any placement that agrees with the first on every field its beams visit has the same
        // beams and touched mirrors; a placement that differs on one of them touches others.
        solver_.add(DiffersOn(firstPath));
        std::vector<unsigned> secondPath;
        const z3::check_result second = FindSolution(secondPath);
        return second == z3::unknown ? Verdict::Unknown : second == z3::sat ? Verdict::Several : Verdict::Unique;
    }

    // The conflicts the SAT core met so far, or 0 when it reports none.
    uint64_t Conflicts()
    {
        const z3::stats stats = solver_.statistics();
        uint64_t conflicts = 0;
        for (unsigned i = 0; i < stats.size(); ++i)
            if (stats.key(i).find("conflicts") != std::string::npos)
                conflicts += stats.is_uint(i) ? stats.uint_value(i) : uint64_t(stats.double_value(i));
        return conflicts;
    }

    // The first solution only: the work of finding one, as a player does.
    bool FindOne()
    {
        std::vector<unsigned> path;
        return FindSolution(path) == z3::sat;
    }

private:
    // The "reach" Booleans are exact on a beam's own path, but a closed loop of mirrors that no
    // beam enters may also be marked reached, which could pad a reflection count. Each model is
    // therefore traced here; a placement whose real beams fail is cut off by its visited fields
    // (every placement that agrees there fails the same way), and the search goes on.
    z3::check_result FindSolution(std::vector<unsigned>& visitedFree)
    {
        for (;;) {
            const z3::check_result r = solver_.check();
            if (r != z3::sat)
                return r;
            const z3::model m = solver_.get_model();
            Piece pieces[kMaxBoardSide][kMaxBoardSide];
            for (int x = 0; x < n_; ++x)
                for (int y = 0; y < n_; ++y) {
                    pieces[x][y] = board_.pieces[x][y];
                    if (m.eval(slash_[Index(x, y)], true).is_true())
                        pieces[x][y] = Piece::Slash;
                    else if (m.eval(backslash_[Index(x, y)], true).is_true())
                        pieces[x][y] = Piece::Backslash;
                    model_[Index(x, y)] = pieces[x][y];
                }
            bool solved = true;
            std::vector<bool> visited(static_cast<size_t>(n_ * n_), false);
            for (int c = 0; c < kLaserCount; ++c)
                if (level_.record.Lasers[c].Present)
                    solved = TraceSatisfied(c, pieces, visited) && solved;
            visitedFree.clear();
            for (int x = 0; x < n_; ++x)
                for (int y = 0; y < n_; ++y)
                    if (visited[Index(x, y)] && board_.Free({x, y}))
                        visitedFree.push_back(Index(x, y));
            if (solved)
                return z3::sat;
            solver_.add(DiffersOn(visitedFree));
        }
    }

    // Some field of `fields` holds something else than in the last model.
    z3::expr DiffersOn(const std::vector<unsigned>& fields)
    {
        z3::expr_vector differ(ctx_);
        for (unsigned i : fields) {
            const Piece p = model_[i];
            differ.push_back(p == Piece::Slash ? !slash_[i] : p == Piece::Backslash ? !backslash_[i]
                                                                                    : slash_[i] || backslash_[i]);
        }
        return z3::mk_or(differ);
    }

    // Rule 3 to 7 for one laser on the given pieces; marks the fields its beam visits.
    bool TraceSatisfied(int c, const Piece (&pieces)[kMaxBoardSide][kMaxBoardSide], std::vector<bool>& visited) const
    {
        const TLaserRecord& l = level_.record.Lasers[c];
        const std::optional<Start> start = FirstState(c);
        if (!start)
            return false;
        int64_t x = start->field.x;
        int64_t y = start->field.y;
        int d = start->direction;
        int reflections = 0;
        std::vector<uint8_t> seen(static_cast<size_t>(n_ * n_), 0);
        while (OnBoard(x, y)) {
            const unsigned i = Index(static_cast<int>(x), static_cast<int>(y));
            if (seen[i] & (1u << d))
                return false;  // loops
            seen[i] |= static_cast<uint8_t>(1u << d);
            visited[i] = true;
            const Piece p = pieces[x][y];
            if (p == Piece::Block)
                return false;
            if (p != Piece::Empty) {
                d = p == Piece::Slash ? kAfterSlash[d] : kAfterBackslash[d];
                ++reflections;
            }
            x += kDx[d];
            y += kDy[d];
        }
        return x == l.ExitX && y == l.ExitY && (!level_.record.HasBounces() || reflections == level_.record.Bounces[c]);
    }

    // Rule 9: per sector the mirrors of its free fields plus its start mirrors, at most one (or
    // exactly one). False when the start mirrors alone break it.
    bool AddSectors()
    {
        if (level_.sectors == SectorRule::None)
            return true;
        std::vector<int32_t> numbers;
        for (int x = 0; x < n_; ++x)
            for (int y = 0; y < n_; ++y) {
                const int32_t s = SectorOf(level_.record, {x, y});
                if (s != 0 && std::find(numbers.begin(), numbers.end(), s) == numbers.end())
                    numbers.push_back(s);
            }
        for (const int32_t s : numbers) {
            z3::expr_vector mirrors(ctx_);
            int fixed = 0;
            for (int x = 0; x < n_; ++x)
                for (int y = 0; y < n_; ++y) {
                    if (SectorOf(level_.record, {x, y}) != s)
                        continue;
                    fixed += IsMirror(board_.pieces[x][y]);
                    if (board_.Free({x, y})) {
                        mirrors.push_back(slash_[Index(x, y)]);
                        mirrors.push_back(backslash_[Index(x, y)]);
                    }
                }
            if (fixed > 1 || (fixed == 0 && mirrors.empty() && level_.sectors == SectorRule::ExactlyOne))
                return false;
            if (mirrors.empty())
                continue;
            solver_.add(z3::atmost(mirrors, unsigned(1 - fixed)));
            if (level_.sectors == SectorRule::ExactlyOne)
                solver_.add(z3::atleast(mirrors, unsigned(1 - fixed)));
        }
        return true;
    }

    static constexpr unsigned kTimeoutMs = 10000;  // per check; past it the verdict is Unknown

    z3::expr AtMost(const std::vector<z3::expr>& terms, int bound)
    {
        if (bound < 0)
            return ctx_.bool_val(false);
        z3::expr_vector v(ctx_);
        for (const z3::expr& t : terms)
            v.push_back(t);
        return z3::atmost(v, static_cast<unsigned>(bound));
    }

    bool OnBoard(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < n_ && y < n_; }
    unsigned Index(int x, int y) const { return static_cast<unsigned>(x * n_ + y); }

    // The first on-board state of the laser's beam, or the field where it leaves at once; nothing
    // when it misses or fires no beam.
    struct Start {
        bool leavesAtOnce = false;
        Field field;
        int direction = 0;
    };
    std::optional<Start> FirstState(int c) const
    {
        const TLaserRecord& l = level_.record.Lasers[c];
        if (level_.LaserUnknown(c) || l.Direction < 1 || l.Direction > 4)
            return std::nullopt;
        const int d = l.Direction;
        int64_t x = l.X;
        int64_t y = l.Y;
        if (OnBoard(x, y)) {
            x += kDx[d];
            y += kDy[d];
            Start s{!OnBoard(x, y), {static_cast<int32_t>(x), static_cast<int32_t>(y)}, d};
            return s;
        }
        const bool enters = kDx[d] != 0 ? (y >= 0 && y < n_ && (kDx[d] > 0 ? x < 0 : x >= n_))
                                        : (x >= 0 && x < n_ && (kDy[d] > 0 ? y < 0 : y >= n_));
        if (!enters)
            return std::nullopt;
        if (kDx[d] != 0)
            x = kDx[d] > 0 ? 0 : n_ - 1;
        else
            y = kDy[d] > 0 ? 0 : n_ - 1;
        return Start{false, {static_cast<int32_t>(x), static_cast<int32_t>(y)}, d};
    }

    // What stands on (x, y) turns arrival direction d into the returned direction, under the
    // returned condition; 0 for a block.
    struct Turn {
        int out;
        z3::expr when;
    };
    std::vector<Turn> Turns(int x, int y, int d)
    {
        const Piece p = board_.pieces[x][y];
        const unsigned i = Index(x, y);
        if (board_.Free({x, y}))
            return {{d, !slash_[i] && !backslash_[i]}, {kAfterSlash[d], slash_[i]}, {kAfterBackslash[d], backslash_[i]}};
        switch (p) {
        case Piece::Slash: return {{kAfterSlash[d], ctx_.bool_val(true)}};
        case Piece::Backslash: return {{kAfterBackslash[d], ctx_.bool_val(true)}};
        case Piece::Block: return {{0, ctx_.bool_val(true)}};
        case Piece::Empty: break;
        }
        return {{d, ctx_.bool_val(true)}};
    }

    bool AddLaser(int c)
    {
        const TLaserRecord& l = level_.record.Lasers[c];
        const std::optional<Start> start = FirstState(c);
        if (!start)
            return false;
        if (start->leavesAtOnce)
            return start->field == Field{l.ExitX, l.ExitY} &&
                   (!level_.record.HasBounces() || level_.record.Bounces[c] == 0);
        const std::string tag = "l" + std::to_string(c) + "_";
        std::vector<z3::expr> reach;
        for (int x = 0; x < n_; ++x)
            for (int y = 0; y < n_; ++y)
                for (int d = 1; d <= 4; ++d) {
                    const std::string name = tag + std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(d);
                    reach.push_back(ctx_.bool_const(("r" + name).c_str()));
                }
        const auto state = [&](int x, int y, int d) { return static_cast<unsigned>((x * n_ + y) * 4 + d - 1); };

        const unsigned first = state(start->field.x, start->field.y, start->direction);

        // Incoming edges of every state, and the ways out of the board.
        std::vector<z3::expr_vector> incoming;
        for (unsigned i = 0; i < reach.size(); ++i)
            incoming.emplace_back(ctx_);
        z3::expr_vector leaveAtExit(ctx_);
        z3::expr_vector reflections(ctx_);
        for (int x = 0; x < n_; ++x)
            for (int y = 0; y < n_; ++y)
                for (int d = 1; d <= 4; ++d) {
                    const unsigned from = state(x, y, d);
                    for (const Turn& t : Turns(x, y, d)) {
                        if (t.out == 0)
                            continue;
                        if (t.out != d)
                            reflections.push_back(reach[from] && t.when);
                        const int nx = x + kDx[t.out];
                        const int ny = y + kDy[t.out];
                        if (!OnBoard(nx, ny)) {
                            if (Field{nx, ny} == Field{l.ExitX, l.ExitY})
                                leaveAtExit.push_back(reach[from] && t.when);
                            continue;
                        }
                        const unsigned to = state(nx, ny, t.out);
                        incoming[to].push_back(reach[from] && t.when);
                    }
                }
        for (unsigned i = 0; i < reach.size(); ++i)
            solver_.add(i == first ? reach[i] : reach[i] == z3::mk_or(incoming[i]));
        solver_.add(z3::mk_or(leaveAtExit));
        if (level_.record.HasBounces()) {
            const int bounces = level_.record.Bounces[c];
            if (bounces < 0)
                return false;
            std::vector<int> ones(reflections.size(), 1);
            solver_.add(z3::pbeq(reflections, ones.data(), bounces));
        }
        return true;
    }

    const Level& level_;
    StartBoard board_;
    int n_;
    z3::context ctx_;
    z3::solver solver_;
    std::vector<z3::expr> slash_;  // per field, Index(x, y)
    std::vector<z3::expr> backslash_;
    std::vector<Piece> model_ = std::vector<Piece>(kMaxBoardSide * kMaxBoardSide);  // the last model, by Index
};

}  // namespace

Verdict Z3Verdict(const Level& level)
{
    Model model(level);
    if (!model.Build())
        return Verdict::Unsolvable;
    return model.Decide();
}

Z3Effort Z3Conflicts(const Level& level)
{
    Z3Effort effort;
    {
        Model model(level);
        if (model.Build() && model.FindOne())
            effort.find = model.Conflicts();
    }
    Model model(level);
    if (model.Build()) {
        model.Decide();
        effort.decide = model.Conflicts();
    }
    return effort;
}

}  // namespace rb
