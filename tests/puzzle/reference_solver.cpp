/*
 * Finds a level's solutions by brute force, trying an empty field, a '/' and a '\' on each free
 * field within the mirror limits and sector rule, and can also judge one given set of mirrors.
 * Both routes build a board from the record, follow each present laser's beam across it, and
 * reduce a solved board to a key. The key keeps only what matters to the beams, so boards that
 * differ just in mirrors no beam reaches count as one solution. The search changes one shared
 * board in place and must restore it after each try.
 */
#include "reference_solver.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace reference {

using rb::BeamOutcome;
using rb::Field;
using rb::Piece;
using rb::PlacedMirror;

namespace {

// Index 0 is a filler, so directions can be used as they stand. y grows downwards. A beam going
// right (1) that meets a '/' gets kAfterSlash[1] = 4 and goes up.
constexpr int kDx[5] = {0, 1, 0, -1, 0};  // 1 right, 2 down, 3 left, 4 up
constexpr int kDy[5] = {0, 0, 1, 0, -1};
constexpr int kAfterSlash[5] = {0, 4, 3, 2, 1};      // right <-> up, left <-> down
constexpr int kAfterBackslash[5] = {0, 2, 1, 4, 3};  // right <-> down, left <-> up

// The range check on Direction matters beyond the rules: the direction indexes the five-entry
// tables above, so it must be settled before a beam is followed.
bool LaserFires(const rb::Level& level, int laser)
{
    const rb::TLaserRecord& l = level.record.Lasers[laser];
    return l.Present && !level.LaserUnknown(laser) && l.Direction >= 1 && l.Direction <= 4;
}

// Callers pass counts of placed mirrors only; start mirrors do not use up the limits. Slash and
// backslash have separate limits, and one cannot make up for the other.
bool LimitsKept(const rb::TMapRecord& record, int slash, int backslash)
{
    return !record.HasMirrorLimits() || (slash <= record.MirrorsSlash && backslash <= record.MirrorsBackslash);
}

// Maps a sector number to its place in the sorted list without repeats, or -1 for sector 0, which
// is no sector. With sectors 3, 7 and 9, number 7 gives 1. The number must be in the list, as
// MakeBoard sees to.
int SectorIndex(const Board& board, int x, int y)
{
    if (board.sector[x][y] == 0)
        return -1;
    return static_cast<int>(std::lower_bound(board.sectors.begin(), board.sectors.end(), board.sector[x][y]) -
                            board.sectors.begin());
}

bool Reflects(Piece p)
{
    return p == Piece::Slash || p == Piece::Backslash;
}

// One bit per field, eight to a row: (3, 1) is bit 11. Coordinates must lie in 0 to 7 for the
// shift to stay within 64 bits.
uint64_t Bit(int x, int y)
{
    return uint64_t{1} << (y * 8 + x);
}

}  // namespace

// Orders by touched mirrors first and idle sectors second. Both lists are compared in sequence, so
// they must be sorted beforehand, as Play does; otherwise one solution could appear as two.
bool Key::operator<(const Key& other) const
{
    const auto flat = [](const Key& k) {
        std::vector<std::tuple<int, int, int>> out;
        for (const PlacedMirror& m : k.touched)
            out.emplace_back(m.field.x, m.field.y, static_cast<int>(m.kind));
        return out;
    };
    const auto mine = flat(*this);
    const auto theirs = flat(other);
    if (mine != theirs)
        return mine < theirs;
    return idleSectors < other.idleSectors;
}

bool Key::operator==(const Key& other) const
{
    return touched == other.touched && idleSectors == other.idleSectors;
}

Board MakeBoard(const rb::TMapRecord& record)
{
    Board board;
    board.side = std::clamp(record.BoardSide(), 0, rb::kMaxBoardSide);
    const int n = board.side;
    if (record.HasStartObjects()) {
        const int count = std::clamp(record.ObjectCount, 0, rb::kMaxStartObjects);
        for (int k = 0; k < count; ++k) {
            const rb::TStartObject& o = record.Objects[k];
            if (o.X >= 0 && o.Y >= 0 && o.X < n && o.Y < n && o.Type >= 1 && o.Type <= 3)
                board.piece[o.X][o.Y] = static_cast<Piece>(o.Type);  // a later object replaces an earlier one
        }
    }
    // Runs after all start objects are laid, so a field is free only if the last object left it
    // empty. Sector numbers are gathered with repeats here and reduced below.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            board.free[x][y] = board.piece[x][y] == Piece::Empty;
            board.sector[x][y] = record.Sectors[x][y];
            if (record.Sectors[x][y] != 0)
                board.sectors.push_back(record.Sectors[x][y]);
        }
    // A laser standing on the board takes up its field, so no mirror may be placed there.
    for (const rb::TLaserRecord& l : record.Lasers)
        if (l.Present && l.X >= 0 && l.Y >= 0 && l.X < n && l.Y < n)
            board.free[l.X][l.Y] = false;
    // Sorting must come first: unique drops only neighbouring repeats, and SectorIndex relies on
    // the order for its binary search.
    std::sort(board.sectors.begin(), board.sectors.end());
    board.sectors.erase(std::unique(board.sectors.begin(), board.sectors.end()), board.sectors.end());
    return board;
}

// The beam steps before it looks, so the laser's own field is not examined at the start. It leaves
// on the first field outside: going right along row 1 of a 4 x 4 board, it ends at (4, 1), which
// is what the exit is compared with.
Trace TraceLaser(const rb::Level& level, const Board& board, int laser)
{
    Trace t;
    if (!LaserFires(level, laser))
        return t;
    const rb::TLaserRecord& l = level.record.Lasers[laser];
    const int64_t n = board.side;
    const auto onBoard = [n](int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < n && y < n; };
    int d = l.Direction;
    int64_t x = l.X;
    int64_t y = l.Y;
    if (!onBoard(x, y)) {
        // Off the board the beam only passes; jump to the field just before the edge, if its line
        // crosses the board at all.
        const bool enters = kDx[d] != 0 ? (y >= 0 && y < n && (kDx[d] > 0 ? x < 0 : x >= n))
                                        : (x >= 0 && x < n && (kDy[d] > 0 ? y < 0 : y >= n));
        if (!enters) {
            t.outcome = BeamOutcome::Misses;
            return t;
        }
        // Stops one step short of the edge because the loop moves first. A laser far off to the
        // left starts from x = -1, and its first field is x = 0, however distant it was.
        if (kDx[d] != 0)
            x = kDx[d] > 0 ? -1 : n;
        else
            y = kDy[d] > 0 ? -1 : n;
    }
    uint8_t seen[rb::kMaxBoardSide][rb::kMaxBoardSide] = {};
    for (;;) {
        x += kDx[d];
        y += kDy[d];
        if (!onBoard(x, y)) {
            t.outcome = BeamOutcome::Leaves;
            t.at = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
            break;
        }
        // A beam may cross a field in several directions, but entering it twice in the same one
        // means it repeats forever. With four direction bits per field, the loop is bound to end.
        if (seen[x][y] & (1u << d)) {
            t.outcome = BeamOutcome::Loops;
            break;
        }
        seen[x][y] |= static_cast<uint8_t>(1u << d);
        t.visited |= Bit(static_cast<int>(x), static_cast<int>(y));
        const Piece p = board.piece[x][y];
        if (p == Piece::Block) {
            t.outcome = BeamOutcome::Blocked;
            t.at = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
            break;
        }
        if (p == Piece::Slash) {
            d = kAfterSlash[d];
            ++t.reflections;
        } else if (p == Piece::Backslash) {
            d = kAfterBackslash[d];
            ++t.reflections;
        }
    }
    // Reflections count start mirrors as well as placed ones, and a mirror struck twice counts
    // twice.
    t.satisfied = t.outcome == BeamOutcome::Leaves && t.at == Field{l.ExitX, l.ExitY} &&
                  (!level.record.HasBounces() || t.reflections == level.record.Bounces[laser]);
    return t;
}

namespace {

// Plays the board as it stands; `placed` are the free fields holding a placed mirror.
Evaluation Play(const rb::Level& level, const Board& board, const std::vector<Field>& placed)
{
    Evaluation e;
    bool allSatisfied = true;
    for (int c = 0; c < rb::kLaserCount; ++c) {
        if (!level.record.Lasers[c].Present)
            continue;
        const Trace t = TraceLaser(level, board, c);
        e.visited |= t.visited;
        allSatisfied = allSatisfied && t.satisfied;
    }
    int slash = 0;
    int backslash = 0;
    std::vector<int> mirrorsInSector(board.sectors.size(), 0);
    for (const Field f : placed)
        (board.piece[f.x][f.y] == Piece::Slash ? slash : backslash) += 1;
    // Unlike the limits above, the sector rule counts start mirrors too.
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y)
            if (Reflects(board.piece[x][y]) && SectorIndex(board, x, y) >= 0)
                ++mirrorsInSector[SectorIndex(board, x, y)];
    bool sectorsKept = true;
    for (int count : mirrorsInSector) {
        if (level.sectors == rb::SectorRule::AtMostOne && count > 1)
            sectorsKept = false;
        if (level.sectors == rb::SectorRule::ExactlyOne && count != 1)
            sectorsKept = false;
    }
    e.solved = allSatisfied && sectorsKept && LimitsKept(level.record, slash, backslash);
    if (!e.solved)
        return e;
    // A mirror that a beam reaches enters the key with its field and kind. An idle one is dropped,
    // except under ExactlyOne, where its sector is noted but not its field or kind: a '/' or a '\'
    // anywhere unlit in sector 3 gives the same key.
    for (const Field f : placed) {
        if (e.visited & Bit(f.x, f.y))
            e.key.touched.push_back({f, board.piece[f.x][f.y]});
        else if (level.sectors == rb::SectorRule::ExactlyOne && board.sector[f.x][f.y] != 0)
            e.key.idleSectors.push_back(board.sector[f.x][f.y]);
    }
    std::sort(e.key.touched.begin(), e.key.touched.end(),
              [](const PlacedMirror& a, const PlacedMirror& b) { return a.field < b.field; });
    std::sort(e.key.idleSectors.begin(), e.key.idleSectors.end());
    return e;
}

// State of the depth-first search. The board, placed and the counters describe the same partial
// assignment, and each Assign call leaves them as it found them.
struct Search {
    const rb::Level& level;
    Board board;
    std::vector<Field> freeFields;
    std::vector<int> sectorOf;         // per free field: index into board.sectors, or -1
    std::vector<int> mirrorsInSector;  // start mirrors and mirrors placed so far
    std::vector<Field> placed;
    int slash = 0;
    int backslash = 0;
    Enumeration result;

    void Leaf()
    {
        // A sector still without a mirror can only be rejected here, since until the last field is
        // decided a later one might fill it.
        if (level.sectors == rb::SectorRule::ExactlyOne)
            for (int count : mirrorsInSector)
                if (count != 1)
                    return;
        ++result.assignments;
        // Most assignments fail the first laser: look no further then.
        for (int c = 0; c < rb::kLaserCount; ++c)
            if (level.record.Lasers[c].Present && !TraceLaser(level, board, c).satisfied)
                return;
        const Evaluation e = Play(level, board, placed);
        if (e.solved)
            result.solutions.insert(e.key);
    }

    // Decides field i and recurses for the rest. Sixteen free fields without limits or sectors
    // give 3^16 = 43,046,721 leaves, so branches are cut as early as possible.
    void Assign(size_t i)
    {
        if (i == freeFields.size()) {
            Leaf();
            return;
        }
        Assign(i + 1);  // empty
        const Field f = freeFields[i];
        for (Piece kind : {Piece::Slash, Piece::Backslash}) {
            int& used = kind == Piece::Slash ? slash : backslash;
            ++used;
            const int s = sectorOf[i];
            if (s >= 0)
                ++mirrorsInSector[s];
            // Counts only grow further down, so a sector holding two mirrors, or a limit passed,
            // cannot recover and the branch is skipped. The counters are undone below whether or
            // not it was entered.
            const bool sectorFull = s >= 0 && level.sectors != rb::SectorRule::None && mirrorsInSector[s] > 1;
            if (LimitsKept(level.record, slash, backslash) && !sectorFull) {
                board.piece[f.x][f.y] = kind;
                placed.push_back(f);
                Assign(i + 1);
                placed.pop_back();
                board.piece[f.x][f.y] = Piece::Empty;
            }
            if (s >= 0)
                --mirrorsInSector[s];
            --used;
        }
    }
};

}  // namespace

Evaluation Evaluate(const rb::Level& level, const std::vector<PlacedMirror>& mirrors)
{
    Board board = MakeBoard(level.record);
    std::vector<Field> placed;
    for (const PlacedMirror& m : mirrors) {
        // Free fields start out empty, so the last test catches a second mirror given for the same
        // field. A rejected list yields a default Evaluation without tracing a beam.
        if (!board.OnBoardFree(m.field) || !Reflects(m.kind) || board.piece[m.field.x][m.field.y] != Piece::Empty)
            return {};
        board.piece[m.field.x][m.field.y] = m.kind;
        placed.push_back(m.field);
    }
    return Play(level, board, placed);
}

Enumeration EnumerateSolutions(const rb::Level& level)
{
    Search search{level, MakeBoard(level.record), {}, {}, {}, {}, 0, 0, {}};
    Board& board = search.board;
    search.mirrorsInSector.assign(board.sectors.size(), 0);
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y) {
            // freeFields and sectorOf grow together, so index i means the same field in both.
            // Start mirrors go into the sector counts once, before the search adds its own.
            if (board.free[x][y]) {
                search.freeFields.push_back({x, y});
                search.sectorOf.push_back(SectorIndex(board, x, y));
            } else if (Reflects(board.piece[x][y]) && SectorIndex(board, x, y) >= 0) {
                ++search.mirrorsInSector[SectorIndex(board, x, y)];
            }
        }
    // A start mirror too many in a sector cannot be undone by placing more.
    if (level.sectors != rb::SectorRule::None)
        for (int count : search.mirrorsInSector)
            if (count > 1)
                return {};
    search.Assign(0);
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // solution set would be copied.
    return std::move(search.result);
}

// Uses the same board building as the search, so the number equals the depth of its recursion and
// tells how costly an enumeration may be.
int FreeFieldCount(const rb::TMapRecord& record)
{
    const Board board = MakeBoard(record);
    int count = 0;
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y)
            count += board.free[x][y] ? 1 : 0;
    return count;
}

}  // namespace reference
