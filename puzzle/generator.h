// A level generator: a pure function of its settings and a seed. It makes a candidate (lasers
// on the ring, start objects, a random set of mirrors whose beams give the exits, counts and
// limits, or on 4 x 4 without a sector rule now and then beams grown one by one with many
// reflections, sectors grown around the mirrors), asks the solver, mends a candidate with several
// solutions where the mode allows (a block, a field moved to another sector), then steers it
// towards the grade asked for (a block moved, a limit raised, a sector border moved: information
// taken away from a level that is too easy, given to one that is too hard; a change that lets other
// solutions in is mended as above before it is given up), and keeps only a level
// with exactly one solution and exactly that grade. From "medium" up a level must be worth
// playing: more placed mirrors than lasers, and no beam that takes the one simplest path
// (fewest turns, then shortest) from its laser to its exit. It runs until a level is made, it is
// cancelled or its time is up; settings no level can meet are refused at once, with the reason.
// Where the settings allow few enough levels (one laser on 4 x 4 with only a count to go by) it
// tries every one instead, and when none will do it says so.
// The same settings and seed give the same level on any machine and with any number of threads.
// Standard C++ only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "grader.h"
#include "levelkit.h"
#include "rules.h"

namespace rb {

struct GeneratorSettings {
    int32_t size = 4;       // the record's Size: 2, 3 or 4 (a board of 4, 6 or 8 fields a side)
    int32_t mode = 1;       // 1, 2, 3 or 5 to 9
    int lasers = 1;         // 1 to 4
    SectorRule sectors = SectorRule::None;
    Grade grade = Grade::Easy;
    int objects = 0;        // start objects, in the modes that carry them: 0 to 10
    uint64_t seed = 0;
};

// Which setting is out of its range, so that the window and the command line can word it.
enum class SettingsProblem { None, BoardSize, Mode, Lasers, Objects };

// Why settings are refused before any attempt; None when they can be tried.
SettingsProblem CheckSettings(const GeneratorSettings& settings);

// Why settings within their ranges can never give a level: a code the window and the command line
// word, with what to change.
enum class Obstacle {
    None,
    // Lasers with nothing but their exits to go by (mode 1, or mode 3 without start objects, and no
    // sector rule), no more than MostBeamsThatNeverPin: no level has one solution. A lone beam
    // always has another way to its exit; more were tried in every level, every laser place and
    // exit (bench/README.md, "Several lasers with only their exits"): two and three on every board
    // and four on 6 x 6 never pin each other. Four on 4 x 4 do in many levels; four on 8 x 8 are
    // too many to try.
    NothingPinsTheBeams,
    // One laser and nothing but its count to go by (mode 2, or mode 5 without start objects, and no
    // sector rule) on a board of 6 or 8 fields a side, and a grade above easy: every count of 2 or
    // more has several solutions there, and counts 0 and 1 need no more mirrors than lasers, so no
    // level is worth playing. Found by trying every such level (bench/README.md, "One laser with
    // only its count"); on 4 x 4 every level is tried at run time instead (NoLevelHasTheGrade).
    OneCountNeverPins,
    // One laser and nothing but the mirror limits to go by (mode 6, or mode 8 without start
    // objects, and no sector rule), and a grade above easy: on every board size each level with
    // exactly one solution is easy (the beam takes its simplest way). Found by trying every such
    // level, each limit from 0 to the board's fields (bench/README.md, "One laser with only its
    // limits").
    OnlyLimitsNeverPin,
    // Every level the settings allow was tried (one laser on 4 x 4 with a count and nothing else
    // to go by), and none has exactly one solution and the grade asked for: found after trying
    // them all, not before any attempt.
    NoLevelHasTheGrade,
    // As NoLevelHasTheGrade, but some levels have the grade: the series holds every one of them
    // already (GenerateOptions::avoid).
    AllInTheSeries,
};

// The obstacle these settings meet before any attempt, or None.
Obstacle FindObstacle(const GeneratorSettings& settings);

// The level's only information is where its beams leave (no counts, no limits, no start objects,
// no sector rule): beams then pin each other only where they cross, which is rare, so settings
// not met in time are best mended with a sector rule.
bool OnlyExitsPin(const GeneratorSettings& settings);

// The most lasers beside a board of `size` (the record's Size) that never pin each other by their
// exits alone (Obstacle::NothingPinsTheBeams): 3 on 4 x 4 and 8 x 8, 4 on 6 x 6.
int MostBeamsThatNeverPin(int32_t size);

struct GenerateOptions {
    int threads = 1;                            // attempts tried side by side; never changes the level
    double seconds = 60;                        // time allowed, 0 for none
    uint64_t maxAttempts = 0;                   // candidates tried before giving up, 0 for no limit
    const std::atomic<bool>* cancel = nullptr;  // set to true: stop soon, with nothing
    // Called now and then from one of the working threads with the attempts made so far.
    std::function<void(uint64_t attempts)> progress;
    // The levels a series already holds: a candidate equal to one of them is passed over, so that
    // no level comes twice (on 4 x 4 with one laser only a few dozen levels have each grade).
    std::vector<TMapRecord> avoid;
};

enum class GenerateStatus { Made, NotMet, Cancelled, BadSettings, Impossible };

struct GenerateResult {
    GenerateStatus status = GenerateStatus::NotMet;
    TMapRecord record;         // Made: the level
    GradeResult grade;         // Made: its grade and score
    uint64_t attempts = 0;     // candidates tried (Made: the index of the one kept, plus one)
    SettingsProblem problem = SettingsProblem::None;  // BadSettings: the setting refused
    Obstacle obstacle = Obstacle::None;                // Impossible: why
    double seconds = 0;        // time taken
    // NotMet: how many candidates came out with exactly one solution but another grade, the
    // closest being below (too easy) or above (too hard) the grade asked for.
    uint64_t tooEasy = 0;
    uint64_t tooHard = 0;
    // Of those too easy: how many had the grade asked for, or a harder one, but were not worth
    // playing (a beam on its one simplest path, or no more mirrors than lasers).
    uint64_t tooPlain = 0;
    // Candidates of the grade asked for passed over as already in the series.
    uint64_t repeats = 0;
};

// The level for these settings and seed, or why there is none within the time and attempts allowed.
GenerateResult GenerateLevel(const GeneratorSettings& settings, const GenerateOptions& options = {});

// The level a series of these settings with the grades `grades`, in order, starts at: the first
// that is refused before any attempt (a setting out of its range, or an obstacle), else 0. A series
// is checked so before its first level is made, so that no level is made for a series such a
// refusal would end: it starts at the refused level, which ends it at once. (A grade that only
// trying every level shows missing, on 4 x 4 with one laser and a count, is still found when its
// turn comes.)
size_t FirstLevelToTry(const GeneratorSettings& settings, const std::vector<Grade>& grades);

// Why settings within their ranges gave no level in the time and attempts allowed, read from the
// result's counts: what the window and the command line word, each with what to change.
enum class Shortfall {
    None,        // a level was made, or the run ended for another reason
    OnlyExits,   // OnlyExitsPin: beams almost always have a way round; a sector rule pins them
    // Came out easier, from "medium" up without a sector rule: what the mode tells a player pins
    // the beams where they are worked out at once.
    PlainWithoutSectors,
    Easier,      // came out easier
    Harder,      // came out harder
    NoneUnique,  // nothing came out with exactly one solution
};

// The shortfall of a run that ended NotMet; None for any other status.
Shortfall FindShortfall(const GeneratorSettings& settings, const GenerateResult& result);

// The seed of the n-th level of a series that starts at `seed` (what the command line uses for
// --count), so that one level of a series can be made again on its own.
uint64_t SeriesSeed(uint64_t seed, uint64_t n);

// The level the generator's settings play as: the record and the sector rule.
Level MakePlayLevel(const TMapRecord& record, SectorRule sectors);

// Whether the beam of `laser` in `beam` (traced with the solution's mirrors) takes the one
// simplest path from its laser to its exit that the start board allows: fewest turns, then
// shortest (in the modes with counts: the shortest with its count of turns). A player tries that
// path first, so such a beam is solved at once. Where several paths tie for simplest, a player
// has to choose among them, and a beam on one of them is not solved by that alone; nor is a beam
// whose way a player does not see at the first look (NoWayInSight), found only by supposing.
// Only paths a board can hold count (a field holds one thing on every pass).
bool TakesTheSimplestPath(const Level& level, int laser, const Beam& beam);

// A difficulty curve: how many levels of each grade a series holds, easiest first.
struct CurveStep {
    Grade grade = Grade::Easy;
    int count = 0;
};
// Reads "easy:4,medium:4,hard:3,expert:1"; false, with nothing read, when the text is not one.
bool ParseCurve(const std::string& text, std::vector<CurveStep>& curve);


}  // namespace rb
