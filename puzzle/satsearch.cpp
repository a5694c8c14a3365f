#include "satsearch.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include <cadical.hpp>

#include "beamsearch.h"

namespace rb {

namespace {

// The reflections from which a count is long (see Run).
constexpr int kLongCount = 24;

constexpr Piece kContents[3] = {Piece::Empty, Piece::Slash, Piece::Backslash};
constexpr int ContentIndex(Piece p) { return p == Piece::Slash ? 1 : p == Piece::Backslash ? 2 : 0; }

class CancelFlag : public CaDiCaL::Terminator {
public:
    explicit CancelFlag(const std::atomic<bool>* cancel) : cancel_(cancel) {}
    bool terminate() override { return cancel_ && cancel_->load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>* cancel_;
};

class SatModel {
public:
    SatModel(const Level& level, const std::atomic<bool>* cancel) : level_(level), terminator_(cancel) {}
    SolveResult Run();

private:
    bool Prepare();
    void Encode();
    int NewVar() { return ++vars_; }
    void Clause(std::initializer_list<int> lits);
    void Clause(const std::vector<int>& lits);
    // A literal that is true when `field` holds `kind`; 0 for a fixed field (then see Holds).
    int Content(Field f, Piece kind) const { return content_[f.x][f.y][ContentIndex(kind)]; }
    int Arrival(int beam, Field f, Direction d) const { return arrival_[beam][f.x][f.y][int(d) - 1]; }
    void AtMost(const std::vector<int>& lits, int most);
    int LongestCount() const
    {
        int longest = 0;
        for (const BeamTarget& b : beams_)
            longest = std::max(longest, b.count);
        return counts_ ? longest : 0;
    }
    std::optional<Solution> ReadModel(bool& circuit);
    Piece ModelPiece(Field f);

    const Level& level_;
    CancelFlag terminator_;
    CaDiCaL::Solver sat_;
    int vars_ = 0;
    int side_ = 4;
    StartBoard start_;
    SectorNumbering sectors_;
    bool hasLimits_ = false;
    bool counts_ = false;
    int facesNeeded_ = 0;  // FacesNeeded of the lasers' targets
    bool longPaths_ = false;  // a long count, or counts that fill an open board (see Run)
    std::vector<BeamTarget> beams_;  // the beams that reach the board
    int content_[kMaxBoardSide][kMaxBoardSide][3] = {};
    int arrival_[kLaserCount][kMaxBoardSide][kMaxBoardSide][4] = {};
    int touched_[kMaxBoardSide][kMaxBoardSide] = {};
    uint64_t calls_ = 0;
    bool impossible_ = false;  // a rule no placement can keep, found while encoding
};

void SatModel::Clause(std::initializer_list<int> lits)
{
    for (const int l : lits)
        sat_.add(l);
    sat_.add(0);
}

void SatModel::Clause(const std::vector<int>& lits)
{
    for (const int l : lits)
        sat_.add(l);
    sat_.add(0);
}

// A sequential counter: at most `most` of `lits` are true.
void SatModel::AtMost(const std::vector<int>& lits, int most)
{
    const int n = int(lits.size());
    if (most >= n)
        return;
    if (most < 0) {
        impossible_ = true;
        return;
    }
    if (most == 0) {
        for (const int l : lits)
            Clause({-l});
        return;
    }
    // s[i][j]: at least j + 1 of the first i + 1 literals are true (implied upwards only).
    std::vector<std::vector<int>> s(n, std::vector<int>(most));
    for (auto& row : s)
        for (int& v : row)
            v = NewVar();
    for (int i = 0; i < n; ++i) {
        Clause({-lits[i], s[i][0]});
        if (i > 0) {
            for (int j = 0; j < most; ++j)
                Clause({-s[i - 1][j], s[i][j]});
            for (int j = 1; j < most; ++j)
                Clause({-lits[i], -s[i - 1][j - 1], s[i][j]});
            Clause({-lits[i], -s[i - 1][most - 1]});
        }
    }
}

// The same set-up the beam search makes; false when no placement can satisfy a laser.
bool SatModel::Prepare()
{
    const TMapRecord& r = level_.record;
    start_ = MakeStartBoard(r);
    side_ = start_.side;
    hasLimits_ = r.HasMirrorLimits();
    counts_ = r.HasBounces();
    if (!LimitsUsable(level_))
        return false;
    sectors_ = NumberSectors(r, level_.sectors);
    BeamTargets targets;
    if (!SetUpTargets(level_, start_, targets))
        return false;
    facesNeeded_ = counts_ ? FacesNeeded(targets) : 0;
    for (const BeamTarget& b : targets) {
        // A laser on the board firing straight off it: its beam leaves at once, and no mirror
        // changes that.
        if (!OnBoard(b.first, side_)) {
            if (b.first != b.exit || b.count > 0)
                return false;
            continue;
        }
        beams_.push_back(b);
    }
    longPaths_ = LongestCount() >= kLongCount || CountsFillAnOpenBoard(level_, start_, targets);
    return true;
}

void SatModel::Encode()
{
    const TMapRecord& r = level_.record;
    const bool exactlyOne = level_.sectors == SectorRule::ExactlyOne;
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            if (!start_.Free({x, y}))
                continue;
            int* c = content_[x][y];
            for (int k = 0; k < 3; ++k)
                c[k] = NewVar();
            Clause({c[0], c[1], c[2]});
            Clause({-c[0], -c[1]});
            Clause({-c[0], -c[2]});
            Clause({-c[1], -c[2]});
            touched_[x][y] = NewVar();
        }
    for (size_t b = 0; b < beams_.size(); ++b)
        for (int x = 0; x < side_; ++x)
            for (int y = 0; y < side_; ++y)
                for (int d = 0; d < 4; ++d)
                    arrival_[b][x][y][d] = NewVar();

    // The contents a field may hold, each with the literal that says so (0: always so).
    struct Option {
        Piece kind;
        int literal;
    };
    const auto options = [&](Field f) {
        std::vector<Option> o;
        if (start_.Free(f)) {
            for (const Piece kind : kContents)
                o.push_back({kind, Content(f, kind)});
        } else {
            o.push_back({start_.pieces[f.x][f.y], 0});
        }
        return o;
    };
    const auto withCondition = [](std::vector<int> lits, int condition) {
        if (condition != 0)
            lits.push_back(-condition);
        return lits;
    };

    // With reflection counts every arrival carries the reflections made so far (a layer per
    // number): the beam may leave only from the layer of its count, and since every turn moves it
    // one layer up, no circuit can close among the arrivals, so the count is exact. Without
    // counts one layer does.
    constexpr Direction kDirections[] = {Direction::Right, Direction::Down, Direction::Left, Direction::Up};
    for (size_t bi = 0; bi < beams_.size(); ++bi) {
        const int b = int(bi);
        const BeamTarget& beam = beams_[bi];
        const bool counted = counts_;
        if (counted && beam.count > 4 * side_ * side_) {
            impossible_ = true;  // more turns than a path that never repeats an arrival has
            return;
        }
        const int layers = counted ? beam.count + 1 : 1;
        // Where the beam arrives after each step, through each content of the field it acts on:
        // the next arrival, or nothing when it stops, runs out of layers, can no longer make its
        // count, or leaves the board (then `exits` says whether that is its way out).
        struct Step {
            bool onwards = false;
            bool exits = false;
            int j = 0;
            Field next;
            Direction out = Direction::Right;
        };
        const auto step = [&](int j, Field f, Direction d, Piece kind) {
            Step st;
            if (kind == Piece::Block)
                return st;
            st.out = Turn(kind, d);
            st.next = Next(f, st.out);
            st.j = counted ? j + IsMirror(kind) : 0;
            // The searches' count bound, which the clauses would otherwise learn one dead end at
            // a time.
            if (st.j >= layers || !CountFits(beam, counted, f, st.out, st.j))
                return st;
            if (OnBoard(st.next, side_))
                st.onwards = true;
            else
                st.exits = st.next == beam.exit && (!counted || st.j == beam.count);
            return st;
        };
        const auto index = [&](int j, Field f, Direction d) {
            return ((size_t(j) * side_ + f.x) * side_ + f.y) * 4 + size_t(d) - 1;
        };
        // With counts, only the arrivals on some way from the first one to the exit get a
        // literal: with a layer per reflection most (every other axis, every count the rest of
        // the way cannot make) lie on none, and the solver would have to learn each of them
        // false through the long chains of arrivals back to the first. Every step moves the beam
        // straight on in its layer or one layer up, so the arrivals form no circuit and the ways
        // are read off layer by layer, from the top down.
        std::vector<char> live(size_t(layers) * side_ * side_ * 4, 1);
        if (counted) {
            std::vector<char> reached(live.size(), 0), toExit(live.size(), 0);
            reached[index(0, beam.first, beam.d)] = 1;
            for (int j = 0; j < layers; ++j)
                for (bool changed = true; changed;) {
                    changed = false;
                    for (int x = 0; x < side_; ++x)
                        for (int y = 0; y < side_; ++y)
                            for (const Direction d : kDirections) {
                                if (!reached[index(j, {x, y}, d)])
                                    continue;
                                for (const Option& o : options({x, y})) {
                                    const Step st = step(j, {x, y}, d, o.kind);
                                    if (st.onwards && !reached[index(st.j, st.next, st.out)]) {
                                        reached[index(st.j, st.next, st.out)] = 1;
                                        changed = changed || st.j == j;
                                    }
                                }
                            }
                }
            for (int j = layers - 1; j >= 0; --j)
                for (bool changed = true; changed;) {
                    changed = false;
                    for (int x = 0; x < side_; ++x)
                        for (int y = 0; y < side_; ++y)
                            for (const Direction d : kDirections) {
                                char& t = toExit[index(j, {x, y}, d)];
                                if (t)
                                    continue;
                                for (const Option& o : options({x, y})) {
                                    const Step st = step(j, {x, y}, d, o.kind);
                                    if (st.exits || (st.onwards && toExit[index(st.j, st.next, st.out)]))
                                        t = 1;
                                }
                                changed = changed || t;
                            }
                }
            for (size_t i = 0; i < live.size(); ++i)
                live[i] = reached[i] && toExit[i];
        }
        std::vector<int> layer(size_t(layers) * side_ * side_ * 4);
        // 0 for an arrival on no way to the exit: it never happens.
        const auto at = [&](int j, Field f, Direction d) -> int {
            return layers == 1 ? Arrival(b, f, d) : layer[index(j, f, d)];
        };
        if (layers > 1)
            for (int x = 0; x < side_; ++x)
                for (int y = 0; y < side_; ++y)
                    for (const Direction d : kDirections) {
                        std::vector<int> any{-Arrival(b, {x, y}, d)};
                        for (int j = 0; j < layers; ++j) {
                            if (!live[index(j, {x, y}, d)])
                                continue;
                            int& v = layer[index(j, {x, y}, d)];
                            v = NewVar();
                            Clause({-v, Arrival(b, {x, y}, d)});
                            any.push_back(v);
                        }
                        Clause(any);
                    }
        if (at(0, beam.first, beam.d) == 0) {
            impossible_ = true;  // no way from the laser to its exit makes the count
            return;
        }
        Clause({at(0, beam.first, beam.d)});
        if (counted) {
            // Between two reflections the beam runs straight: its arrivals of one layer lie on one
            // line (row or column), in one direction. A literal per layer and line says which, so
            // the solver can weigh where each stretch of the path runs instead of single arrivals.
            for (int j = 0; j < layers; ++j) {
                std::vector<int> lines;
                for (const Direction d : kDirections)
                    for (int line = 0; line < side_; ++line) {
                        std::vector<int> on;
                        for (int k = 0; k < side_; ++k) {
                            const Field f = Horizontal(d) ? Field{k, line} : Field{line, k};
                            if (const int a = at(j, f, d))
                                on.push_back(a);
                        }
                        if (on.empty())
                            continue;
                        const int stretch = NewVar();
                        for (const int a : on)
                            Clause({-a, stretch});
                        on.insert(on.begin(), -stretch);
                        Clause(on);
                        lines.push_back(stretch);
                    }
                // Every reflection but the last brings the beam onto another field; after the
                // last it may leave the board at once.
                if (j < beam.count)
                    Clause(lines);
                AtMost(lines, 1);
            }
        }
        for (int j = 0; j < layers; ++j)
            for (int x = 0; x < side_; ++x)
                for (int y = 0; y < side_; ++y)
                    for (const Direction d : kDirections) {
                        const Field f{x, y};
                        const int a = at(j, f, d);
                        if (a == 0)
                            continue;
                        // Onwards: through each content to the next field, or off the board only at
                        // the exit (with the count made).
                        for (const Option& o : options(f)) {
                            const Step st = step(j, f, d, o.kind);
                            const int next = st.onwards ? at(st.j, st.next, st.out) : 0;
                            if (next != 0)
                                Clause(withCondition({-a, next}, o.literal));
                            else if (!st.exits)
                                Clause(withCondition({-a}, o.literal));
                        }
                        // Backwards: an arrival needs the one before it, but the beam's first.
                        if (f == beam.first && d == beam.d && j == 0)
                            continue;
                        const Field before = Next(f, Opposite(d));
                        if (!OnBoard(before, side_)) {
                            Clause({-a});
                            continue;
                        }
                        for (const Option& o : options(before)) {
                            const int pj = counted ? j - IsMirror(o.kind) : 0;
                            // The turns are their own inverses: the beam came in heading Turn(kind, d).
                            const int previous = o.kind == Piece::Block || pj < 0 ? 0 : at(pj, before, Turn(o.kind, d));
                            if (previous == 0)
                                Clause(withCondition({-a}, o.literal));
                            else
                                Clause(withCondition({-a, previous}, o.literal));
                        }
                    }
        // Every solution's beam leaves by its exit, so it arrives at a field beside the exit
        // heading so that the field's content sends it out there. The clauses above imply it only
        // through the whole path; said outright, the solver reasons back from the exit as well as
        // on from the laser (a level whose exit can be reached only through a blocked field or a
        // full sector is then refuted at once instead of by trying every way round the board).
        if (OnBoard(beam.first, side_)) {
            std::vector<int> last;
            for (const Direction out : kDirections) {
                const Field f = Next(beam.exit, Opposite(out));
                if (!OnBoard(f, side_))
                    continue;
                for (const Option& o : options(f))
                    if (o.kind != Piece::Block)
                        last.push_back(Arrival(b, f, Turn(o.kind, out)));
            }
            std::sort(last.begin(), last.end());
            last.erase(std::unique(last.begin(), last.end()), last.end());
            Clause(last);
        }
        // A laser on the board: its beam must not come back onto its own first arrival.
        if (!beam.fromRing)
            for (const Option& o : options(beam.laser))
                if (o.kind != Piece::Block)
                    Clause(withCondition({-Arrival(b, beam.laser, Turn(o.kind, beam.d))}, o.literal));
    }

    // A field a beam arrives at is touched; an untouched one holds nothing, but an idle mirror.
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            const int t = touched_[x][y];
            if (t == 0)
                continue;
            std::vector<int> any{-t};
            for (size_t b = 0; b < beams_.size(); ++b)
                for (int d = 0; d < 4; ++d) {
                    any.push_back(arrival_[b][x][y][d]);
                    Clause({-arrival_[b][x][y][d], t});
                }
            Clause(any);
            if (!exactlyOne || sectors_.of[x][y] < 0)
                Clause({t, content_[x][y][0]});
        }
    // An idle mirror stands where the solution names it: on the first untouched free field of
    // its sector (x, then y), and without limits a '/'. Without this the solver would weigh every
    // place and kind of it, one solution in many disguises.
    if (exactlyOne)
        for (int x = 0; x < side_; ++x)
            for (int y = 0; y < side_; ++y) {
                const int s = sectors_.of[x][y];
                if (s < 0 || !start_.Free({x, y}))
                    continue;
                const int idle = -touched_[x][y];
                if (!hasLimits_)
                    Clause({-idle, -content_[x][y][2]});
                for (int ex = 0; ex <= x; ++ex)
                    for (int ey = 0; ey < (ex == x ? y : side_); ++ey)
                        if (sectors_.of[ex][ey] == s && start_.Free({ex, ey}))
                            Clause({-idle, content_[x][y][0], touched_[ex][ey]});
            }

    // Sectors: at most one mirror each, start mirrors included; under "exactly one", one.
    if (level_.sectors != SectorRule::None)
        for (int s = 0; s < sectors_.count; ++s) {
            std::vector<int> mirrors;
            int startMirrors = 0;
            for (int x = 0; x < side_; ++x)
                for (int y = 0; y < side_; ++y) {
                    if (sectors_.of[x][y] != s)
                        continue;
                    if (start_.Free({x, y}))
                        mirrors.push_back(-content_[x][y][0]);
                    else
                        startMirrors += IsMirror(start_.pieces[x][y]);
                }
            AtMost(mirrors, 1 - startMirrors);
            if (exactlyOne && startMirrors == 0)
                Clause(mirrors);
        }

    // A field left empty takes its room from every beam (BoardFaces): with long counts only so
    // much may go unused (FacesNeeded). The paths imply it, but only once drawn to their ends;
    // said outright, the solver keeps the board full of mirrors from the start (8x8, count 95:
    // decided in 2.6 s instead of not in 20 s). Below a long count, or counts that fill much of an
    // open board together, the room hardly binds and is not stated.
    if (longPaths_) {
        std::vector<int> unused;
        for (int x = 0; x < side_; ++x)
            for (int y = 0; y < side_; ++y)
                if (start_.Free({x, y}))
                    for (int k = 0; k < FaceRoom(start_, {x, y}); ++k)
                        unused.push_back(content_[x][y][0]);
        AtMost(unused, BoardFaces(start_) - facesNeeded_);
    }

    if (hasLimits_) {
        std::vector<int> slashes, backslashes;
        for (int x = 0; x < side_; ++x)
            for (int y = 0; y < side_; ++y)
                if (start_.Free({x, y})) {
                    slashes.push_back(content_[x][y][1]);
                    backslashes.push_back(content_[x][y][2]);
                }
        AtMost(slashes, r.MirrorsSlash);
        AtMost(backslashes, r.MirrorsBackslash);
    }
}

Piece SatModel::ModelPiece(Field f)
{
    if (!start_.Free(f))
        return start_.pieces[f.x][f.y];
    for (const Piece kind : kContents)
        if (sat_.val(Content(f, kind)) > 0)
            return kind;
    return Piece::Empty;
}

// The solution the model names, in the form the beam search gives it, or nothing when the model
// holds a closed circuit of arrivals (`circuit`: then ruled out) or fails the rules.
std::optional<Solution> SatModel::ReadModel(bool& circuit)
{
    circuit = false;
    Piece board[kMaxBoardSide][kMaxBoardSide];
    std::vector<PlacedMirror> placed;
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y) {
            board[x][y] = ModelPiece({x, y});
            if (start_.Free({x, y}) && IsMirror(board[x][y]))
                placed.push_back({{x, y}, board[x][y]});
        }
    bool visited[kMaxBoardSide][kMaxBoardSide] = {};
    bool inCircuit[kMaxBoardSide][kMaxBoardSide][4] = {};
    std::vector<std::vector<int>> circuits;
    const std::vector<Beam> traced = TraceBeams(level_, placed);
    for (size_t b = 0; b < beams_.size(); ++b) {
        bool onPath[kMaxBoardSide][kMaxBoardSide][4] = {};
        const auto own = std::find_if(traced.begin(), traced.end(),
                                      [&](const Beam& t) { return t.laser == beams_[b].colour; });
        for (const BeamStep& step : own->path)
            if (OnBoard(step.field, side_)) {
                onPath[step.field.x][step.field.y][int(step.direction) - 1] = true;
                visited[step.field.x][step.field.y] = true;
            }
        for (int x = 0; x < side_; ++x)
            for (int y = 0; y < side_; ++y)
                for (int d = 0; d < 4; ++d) {
                    if (onPath[x][y][d] || sat_.val(arrival_[b][x][y][d]) <= 0)
                        continue;
                    // An arrival off the beam's path: it lies on a circuit of the board the model
                    // names, which no beam can enter while its fields hold what they hold now.
                    circuit = true;
                    if (inCircuit[x][y][d])
                        continue;
                    // The contents of the circuit's fields, as the model has them; while they hold,
                    // no beam arrives anywhere on it.
                    std::vector<int> contents;
                    std::vector<std::tuple<int, int, int>> states;
                    Field f{x, y};
                    Direction dir = Direction(d + 1);
                    for (int steps = 0; steps < 4 * kMaxBoardSide * kMaxBoardSide && OnBoard(f, side_); ++steps) {
                        states.push_back({f.x, f.y, int(dir) - 1});
                        inCircuit[f.x][f.y][int(dir) - 1] = true;
                        if (start_.Free(f))
                            contents.push_back(-Content(f, board[f.x][f.y]));
                        if (board[f.x][f.y] == Piece::Block)
                            break;
                        dir = Turn(board[f.x][f.y], dir);
                        f = Next(f, dir);
                        if (f == Field{x, y} && dir == Direction(d + 1))
                            break;
                    }
                    std::sort(contents.begin(), contents.end());
                    contents.erase(std::unique(contents.begin(), contents.end()), contents.end());
                    for (size_t other = 0; other < beams_.size(); ++other)
                        for (const auto& [sx, sy, sd] : states) {
                            std::vector<int> clause{-arrival_[other][sx][sy][sd]};
                            clause.insert(clause.end(), contents.begin(), contents.end());
                            circuits.push_back(std::move(clause));
                        }
                }
    }

    // The beams' mirrors, and an idle mirror for each sector that owes one, as the beam search
    // names them.
    Solution solution;
    std::vector<PlacedMirror> played;
    int slashes = 0, backslashes = 0;
    for (const PlacedMirror& m : placed)
        if (visited[m.field.x][m.field.y]) {
            solution.push_back({m, false});
            played.push_back(m);
            (m.kind == Piece::Slash ? slashes : backslashes) += 1;
        }
    bool idleKept = true;
    if (level_.sectors == SectorRule::ExactlyOne) {
        bool filled[kMaxBoardSide * kMaxBoardSide] = {};
        for (int x = 0; x < side_; ++x)
            for (int y = 0; y < side_; ++y)
                if (const int s = sectors_.of[x][y]; s >= 0 && IsMirror(board[x][y]) && (!start_.Free({x, y}) || visited[x][y]))
                    filled[s] = true;
        const auto idleField = [&](int x, int y) { return start_.Free({x, y}) && !visited[x][y]; };
        const auto any = [](int, int, Piece) { return true; };
        const auto place = [&](const PlacedMirror& m) {
            solution.push_back({m, true});
            played.push_back(m);
        };
        idleKept = PlaceIdleMirrors(level_, side_, sectors_, filled, slashes, backslashes, idleField, any, place);
    }
    // A circuit does no harm while the beams' own mirrors solve the level; when they do not (its
    // turns made up a count, say), it is ruled out and the solver asked again. Clauses only once
    // the model is read: adding one ends the satisfied state.
    if (!idleKept || !Play(level_, played).solved) {
        for (const std::vector<int>& clause : circuits)
            Clause(clause);
        return std::nullopt;
    }
    std::sort(solution.begin(), solution.end(),
              [](const SolutionMirror& a, const SolutionMirror& b) { return a.mirror.field < b.mirror.field; });
    // Another solution must differ on a field a beam visits: the beams' paths then differ.
    std::vector<int> block;
    for (int x = 0; x < side_; ++x)
        for (int y = 0; y < side_; ++y)
            if (visited[x][y] && start_.Free({x, y}))
                block.push_back(-Content({x, y}, board[x][y]));
    Clause(block);
    return solution;
}

SolveResult SatModel::Run()
{
    SolveResult result;
    result.verdict = Verdict::Unsolvable;
    if (!Prepare())
        return result;
    sat_.set("quiet", 1);
    // Arrivals the clauses leave free should stay false: a solver that guesses them true builds
    // circuits that each cost another call to rule out.
    sat_.set("phase", 0);
    // A long count on an open board leaves one long path to find among many that nearly fit:
    // CaDiCaL's settings for satisfiable problems find it far sooner (6x6, count 41: 0.03 s
    // against 2.1 s; 8x8, count 81: 0.4 s against 8.4 s), but are up to four times slower on the
    // sector-heavy levels the searches hand over, whose counts stay below this. Several beams
    // whose counts fill an open board together are alike (6 x 6, counts 20, 8 and 19: 0.2 s
    // against 18 s; counts 16, 20 and 13, no solution: 6 s against 26 s).
    if (longPaths_)
        sat_.configure("sat");
    Encode();
    if (impossible_)
        return result;
    sat_.connect_terminator(&terminator_);
    while (result.solutions.size() < 2) {
        ++calls_;
        const int answer = sat_.solve();
        if (answer == 20)
            break;
        if (answer != 10) {
            result.verdict = Verdict::Unknown;
            result.solutions.clear();
            result.steps = calls_;
            return result;
        }
        bool circuit = false;
        std::optional<Solution> solution = ReadModel(circuit);
        if (solution) {
            result.solutions.push_back(std::move(*solution));
        } else if (!circuit) {
            // A model that fails the rules without a circuit would be a fault of the encoding;
            // saying "unknown" is honest where a wrong verdict is not.
            result.verdict = Verdict::Unknown;
            result.solutions.clear();
            result.steps = calls_;
            return result;
        }
    }
    sat_.disconnect_terminator();
    result.steps = calls_;
    result.verdict = result.solutions.empty() ? Verdict::Unsolvable
                     : result.solutions.size() == 1 ? Verdict::Unique
                                                    : Verdict::Several;
    if (result.verdict == Verdict::Several)
        result.differing = FieldsWhereSolutionsDiffer(result.solutions[0], result.solutions[1]);
    return result;
}

}  // namespace

SolveResult SolveBySat(const Level& level, const std::atomic<bool>* cancel)
{
    return SatModel(level, cancel).Run();
}

}  // namespace rb
