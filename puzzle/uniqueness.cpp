/*
 * Searches for single changes that rule out a level's other solutions while keeping the one that
 * is meant. The search compares the meant solution with a different one, and the fields where
 * their mirrors or beams part become places to try a block or a new sector. Each candidate is
 * applied to a copy of the level, replayed with the meant mirrors, and only then given to the
 * solver. Candidates are tried in the order they were gathered, so that order decides which
 * suggestions fill the result first.
 */
#include "uniqueness.h"

#include <algorithm>

#include "beamgeometry.h"
#include "checks.h"

namespace rb {

namespace {

constexpr int kRight = 1, kUp = 4;  // directions as the file stores them
constexpr int StepX(int d) { return StepX(Direction(d)); }
constexpr int StepY(int d) { return StepY(Direction(d)); }

bool Contains(const std::vector<Field>& fields, Field f)
{
    return std::find(fields.begin(), fields.end(), f) != fields.end();
}

}  // namespace

Level ApplyChange(const Level& level, const LevelChange& change)
{
    Level changed = level;
    TMapRecord& r = changed.record;
    switch (change.kind) {
    case ChangeKind::Block:
    case ChangeKind::StartMirror:
        // A full or negative count leaves the copy as it was, since the count is also the index
        // written to.
        if (r.ObjectCount >= 0 && r.ObjectCount < kMaxStartObjects)
            r.Objects[r.ObjectCount++] = {change.field.x, change.field.y,
                                          change.kind == ChangeKind::Block ? 3 : int32_t(change.mirror)};
        break;
    case ChangeKind::SlashLimit: r.MirrorsSlash = change.value; break;
    case ChangeKind::BackslashLimit: r.MirrorsBackslash = change.value; break;
    case ChangeKind::Sector:
        if (change.field.x >= 0 && change.field.y >= 0 && change.field.x < kSectorsCapacity &&
            change.field.y < kSectorsCapacity)
            r.Sectors[change.field.x][change.field.y] = change.value;
        break;
    }
    return changed;
}

std::vector<LevelChange> SuggestUnique(const Level& level, const std::vector<PlacedMirror>& intended,
                                       const SolveResult& known, size_t most, int trials, const SolveLimits& limits)
{
    std::vector<LevelChange> found;
    // Both solutions are read below, so a result without two of them ends here.
    if (known.verdict != Verdict::Several || known.solutions.size() < 2)
        return found;
    // The solution meant, with the idle mirrors the solver's form names when it is the solver's.
    std::vector<PlacedMirror> meant = intended;
    if (!Play(level, meant).solved) {
        meant.clear();
        for (const SolutionMirror& m : known.solutions[0])
            meant.push_back(m.mirror);
    }
    // Compares as sets, because the intended mirrors may come in a different order from the
    // solver's sorted ones; the idle flag plays no part.
    const auto sameAsMeant = [&](const Solution& s) {
        if (s.size() != meant.size())
            return false;
        return std::all_of(s.begin(), s.end(), [&](const SolutionMirror& m) {
            return std::find(meant.begin(), meant.end(), m.mirror) != meant.end();
        });
    };
    const Solution& other = sameAsMeant(known.solutions[0]) ? known.solutions[1] : known.solutions[0];

    const TMapRecord& r = level.record;
    const StartBoard start = MakeStartBoard(r);
    // Fields the meant solution's beams reach, and those where the other one differs from it.
    std::vector<Field> reached;
    for (const Beam& b : Play(level, meant).beams)
        for (const BeamStep& s : b.path)
            if (start.OnBoard(s.field))
                reached.push_back(s.field);
    std::vector<Field> differ;
    for (const SolutionMirror& m : other)
        if (std::find(meant.begin(), meant.end(), m.mirror) == meant.end())
            differ.push_back(m.mirror.field);
    // Adds fields that only the other solution's beams visit: a block there can cut that solution
    // without touching a beam of the meant one.
    for (const Beam& b : Play(level, [&] {
             std::vector<PlacedMirror> mirrors;
             for (const SolutionMirror& m : other)
                 mirrors.push_back(m.mirror);
             return mirrors;
         }()).beams)
        for (const BeamStep& s : b.path)
            if (start.OnBoard(s.field) && !Contains(differ, s.field) && !Contains(reached, s.field))
                differ.push_back(s.field);

    std::vector<LevelChange> candidates;
    // Without a spare slot ApplyChange would return the level unchanged, so such candidates would
    // only waste trials.
    const bool objectRoom = r.HasStartObjects() && r.ObjectCount >= 0 && r.ObjectCount < kMaxStartObjects;
    if (objectRoom) {
        // A differing mirror can stand on a field the meant beams cross; a block there would break
        // the meant solution, so it is passed over.
        for (const Field f : differ)
            if (start.Free(f) && !Contains(reached, f))
                candidates.push_back({ChangeKind::Block, f, Piece::Block, 0});
        for (const PlacedMirror& m : meant)
            candidates.push_back({ChangeKind::StartMirror, m.field, m.kind, 0});
    }
    if (r.HasMirrorLimits() && !level.unknownLimits) {
        const PlayState play = Play(level, meant);
        // The new limit is exactly what the meant solution uses, the tightest it still fits: with
        // a limit of 5 and 3 used, the candidate is 3.
        if (play.slashUsed < r.MirrorsSlash)
            candidates.push_back({ChangeKind::SlashLimit, {}, Piece::Slash, play.slashUsed});
        if (play.backslashUsed < r.MirrorsBackslash)
            candidates.push_back({ChangeKind::BackslashLimit, {}, Piece::Backslash, play.backslashUsed});
    }
    if (level.sectors != SectorRule::None) {
        for (const Field f : differ) {
            std::vector<int32_t> tried;
            for (int d = kRight; d <= kUp; ++d) {
                const Field n{f.x + StepX(d), f.y + StepY(d)};
                if (!start.OnBoard(n))
                    continue;
                const int32_t s = r.Sectors[n.x][n.y];
                // Only a neighbour's sector is offered, and each once: a field in sector 5 with
                // neighbours 2, 2, 0 and 5 yields the single candidate 2.
                if (s == r.Sectors[f.x][f.y] || s == 0 || std::find(tried.begin(), tried.end(), s) != tried.end())
                    continue;
                tried.push_back(s);
                candidates.push_back({ChangeKind::Sector, f, Piece::Empty, s});
            }
        }
    }

    // Taken as a baseline, so a level that already has errors can still get suggestions; only a
    // change that adds errors is dropped.
    const int errorsBefore = ErrorCount(CheckLevel(level));
    for (const LevelChange& change : candidates) {
        if (found.size() >= most || trials <= 0)
            break;
        if (limits.cancel && limits.cancel->load(std::memory_order_relaxed))
            break;
        const Level changed = ApplyChange(level, change);
        // The meant solution, less a mirror that became a start mirror, must still solve it.
        std::vector<PlacedMirror> still = meant;
        if (change.kind == ChangeKind::StartMirror)
            std::erase_if(still, [&](const PlacedMirror& m) { return m.field == change.field; });
        // These checks come before the trial is counted, so rejected candidates cost no solver
        // run.
        if (!Play(changed, still).solved || ErrorCount(CheckLevel(changed)) > errorsBefore)
            continue;
        --trials;
        SolveLimits bounded = limits;
        // Keeps one hard candidate from using up the caller's whole budget; a run that ends
        // Unknown is not suggested.
        bounded.maxSteps = std::min<uint64_t>(limits.maxSteps, 5'000'000);
        if (Solve(changed, bounded).verdict == Verdict::Unique)
            found.push_back(change);
    }
    return found;
}

}  // namespace rb
