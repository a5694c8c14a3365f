// How hard a level with exactly one solution is, measured the way a player finds its solution: a
// solver that keeps, for every free field, what may still stand there (nothing, '/', '\'),
// applies deductions until nothing more follows, and, when they stall, tries beam paths from the
// simplest before it supposes anything. Proving the solution is the only one costs nothing.
//
// The deductions (each follows from the rules of play in rules.h):
//  D1 Beams.      Every beam is followed from its laser through the fields whose content is
//                 known, and, for a laser beside the board, backwards from its exit (a path runs
//                 the same both ways). A beam that ends anywhere but where it must (a block, a
//                 loop, another ring field, the wrong count) breaks a rule.
//  D2 Next field. Where a beam reaches a field still open, each content it could take there is
//                 followed on through the known fields; one that ends as in D1 is struck off. A
//                 field left with one content takes it.
//  D3 Counts.     In the modes with reflection counts a beam with k reflections still to make
//                 needs at least as many turns as the shortest way to its exit, and the rest an
//                 even number (every turn swaps the axis); a content that breaks this is struck.
//  D4 Limits.     A kind of mirror whose limit is used up is struck everywhere; under "exactly
//                 one" the mirrors still owed to empty sectors count against the limits, and
//                 when they use up the rest no field outside those sectors may hold a mirror.
//  D5 Sectors.    A sector that holds a mirror strikes the mirrors from its other fields; under
//                 "exactly one", the one field of an empty sector that can still hold a mirror
//                 must hold one, and a sector with none breaks the rule.
//  D6 Exits.      A beam that can no longer reach its exit (with its count) through fields that
//                 could still hold what it needs breaks a rule.
// The search when the deductions stall: of the beams still open, the one with the fewest ways
// to its exit (each way a content for every open field it crosses) has them laid down one after
// the other, the simplest first: fewest turns, then shortest. Each is followed by the deductions
// and, when they stall again, by the next beam's ways inside it; a way after which they break a
// rule is wrong. A beam with more ways than a player weighs at once gets its simplest few and
// then suppositions ("if '/' stood here") on the field where it stands. The search ends at the
// first solution.
//
// Grades: easy (no way or supposition laid down was wrong: the deductions alone, or every beam's
// first simplest way), medium (wrong ones, each refuted by the deductions as soon as it was laid),
// hard (a wrong one had to be followed one level of ways deeper), expert (deeper, or more than
// 20,000 laid down). The score is everything laid down on the way, right and wrong, so it orders
// levels within and across grades and board sizes. Standard C++ only.
#pragma once

#include <cstdint>

#include "solver.h"

namespace rb {

enum class Grade : uint8_t { Easy = 0, Medium = 1, Hard = 2, Expert = 3 };

struct GradeResult {
    Grade grade = Grade::Expert;
    // Orders levels within and across grades and board sizes: the ways and suppositions laid
    // down on the way to the solution (0 for a level the deductions solve alone).
    uint64_t score = 0;
    // The deductions broke a rule on every way, on a level that has a solution: a fault of the
    // grader, never a grade (the grade then says expert, for callers that only show it).
    bool contradiction = false;
};

// A verdict and, when there is exactly one solution, its grade, from one run.
struct Assessment {
    SolveResult solve;
    bool graded = false;  // the verdict is Unique and the grade below applies
    GradeResult grade;
};

// Grades a level that has exactly one solution; on a level without one it reports a
// contradiction. Deterministic. Stops early, as expert, when `limits` cancels it.
GradeResult GradeLevel(const Level& level, const SolveLimits& limits = {});

// Whether the laser's beam, at a player's first look (the deductions on the start board done), has
// more ways to its exit than a player weighs at once and none among the simplest a player looks
// through (by ever more turns, up to a few more than the board is wide): a long count, whose way
// is found only by supposing. False for a beam the deductions settle.
bool NoWayInSight(const Level& level, LaserColour laser);

// Solves the level and grades it when its solution is unique: what the preview, the checker and
// a pack's level list show.
Assessment Assess(const Level& level, const SolveLimits& limits = {});

// The grade's name in reports and on the command line: easy, medium, hard, expert.
const char* GradeName(Grade grade);
// Reads a name GradeName gives; false when it is none of them.
bool ParseGrade(const char* name, Grade& grade);

// A sector rule's name in reports and on the command line: none, at-most-one, exactly-one.
const char* SectorRuleName(SectorRule rule);
// Reads a name SectorRuleName gives; false when it is none of them.
bool ParseSectorRule(const char* name, SectorRule& rule);

}  // namespace rb
