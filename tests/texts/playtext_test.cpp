// Beams and verdicts in words, in both languages, as the preview shows them.
#include <gtest/gtest.h>

#include "english.h"
#include "booklettext.h"
#include "grader.h"
#include "playtext.h"

namespace {

using rbtest::InEnglish;

// Compares the words for beams, verdicts, sector rules, grades and settings problems with fixed
// strings in Polish and English. The inputs are filled in by hand, so neither a beam is traced nor
// a level solved, and a failure points at the wording. Each test walks a local table and asks for
// each text twice, once with no translator installed and once inside InEnglish. Sector rules also
// have a fixed name that is not translated, and that name is parsed back to the rule it came from.
rb::Beam MakeBeam(rb::LaserColour laser, rb::BeamOutcome outcome, rb::Field at, int reflections, bool satisfied)
{
    rb::Beam beam;
    beam.laser = laser;
    beam.outcome = outcome;
    beam.at = at;
    beam.reflections = reflections;
    beam.satisfied = satisfied;
    return beam;
}

TEST(BeamText, EveryOutcomeInBothLanguages)
{
    rb::TMapRecord counted;
    // Mode 2 makes the text show the wanted count after a slash. Red's 3 below gives "reflections
    // 0/3"; Green is left at its default and gives "0/0".
    counted.Mode = 2;
    counted.Bounces[rb::Red] = 3;
    const rb::TMapRecord plain;  // mode 0 counts nothing
    struct Row {
        rb::Beam beam;
        // Points at one of the two records above, which outlive the table.
        const rb::TMapRecord* record;
        const char *polish, *english;
    };
    // Leaves, Blocked and Loops name the field in brackets. Misses and None have no field to name,
    // so the empty one passed for them does not appear in the words. The satisfied flag is taken
    // as given and not worked out from the reflections.
    const Row rows[] = {
        {MakeBeam(rb::Green, rb::BeamOutcome::Leaves, {4, 1}, 1, true), &plain,
         "Zielony: wychodzi (4, 1), odbicia 1, spełniony", "Green: leaves (4, 1), reflections 1, satisfied"},
        {MakeBeam(rb::Red, rb::BeamOutcome::Blocked, {2, 2}, 0, false), &counted,
         "Czerwony: blok (2, 2), odbicia 0/3, niespełniony", "Red: blocked (2, 2), reflections 0/3, not satisfied"},
        {MakeBeam(rb::Yellow, rb::BeamOutcome::Loops, {1, 0}, 4, false), &plain,
         "Żółty: pętla (1, 0), odbicia 4, niespełniony", "Yellow: loops (1, 0), reflections 4, not satisfied"},
        {MakeBeam(rb::Blue, rb::BeamOutcome::Misses, {}, 0, false), &plain,
         "Niebieski: omija planszę, odbicia 0, niespełniony", "Blue: misses the board, reflections 0, not satisfied"},
        {MakeBeam(rb::Green, rb::BeamOutcome::None, {}, 0, false), &counted,
         "Zielony: brak promienia, odbicia 0/0, niespełniony", "Green: no beam, reflections 0/0, not satisfied"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.english);
        EXPECT_EQ(texts::BeamText(r.beam, *r.record).toStdString(), r.polish);
        EXPECT_EQ(InEnglish([&] { return texts::BeamText(r.beam, *r.record); }).toStdString(), r.english);
    }
}

TEST(VerdictText, EveryVerdictInBothLanguages)
{
    rb::SolveResult several;
    several.verdict = rb::Verdict::Several;
    // Two differing fields are few enough to be listed in full, in the order given here.
    several.differing = {{0, 0}, {1, 0}};
    // The copy keeps the verdict Several, so only the list of fields has to be replaced.
    rb::SolveResult many = several;
    // Long enough to be cut short: the text lists the first six of these eight fields and counts
    // the rest, 8 - 6, as "and 2 more".
    many.differing = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
    struct Row {
        rb::Verdict verdict;
        const rb::SolveResult* result;
        const char *polish, *english;
    };
    // For these three the verdict alone decides the sentence, so the other fields stay at their
    // defaults.
    rb::SolveResult unsolvable, unique, unknown;
    unsolvable.verdict = rb::Verdict::Unsolvable;
    unique.verdict = rb::Verdict::Unique;
    unknown.verdict = rb::Verdict::Unknown;
    const Row rows[] = {
        {rb::Verdict::Unsolvable, &unsolvable, "Rozwiązanie: brak (poziomu nie da się rozwiązać).",
         "Solution: none (the level cannot be solved)."},
        {rb::Verdict::Unique, &unique, "Rozwiązanie: jedyne.", "Solution: unique."},
        {rb::Verdict::Several, &several, "Rozwiązania: kilka; różnią się na polach (0, 0), (1, 0).",
         "Solutions: several; they differ at (0, 0), (1, 0)."},
        {rb::Verdict::Several, &many,
         "Rozwiązania: kilka; różnią się na polach (0, 0), (1, 0), (2, 0), (3, 0), (0, 1), (1, 1) i jeszcze 2.",
         "Solutions: several; they differ at (0, 0), (1, 0), (2, 0), (3, 0), (0, 1), (1, 1) and 2 more."},
        {rb::Verdict::Unknown, &unknown, "Rozwiązanie: nie wiadomo (przekroczono limit szukania).",
         "Solution: unknown (the search gave up)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.english);
        EXPECT_EQ(texts::VerdictText(*r.result).toStdString(), r.polish);
        EXPECT_EQ(InEnglish([&] { return texts::VerdictText(*r.result); }).toStdString(), r.english);
    }
}

// The list's word and the booklet's sentence for a level without one solution say the same.
TEST(VerdictWord, EveryVerdictInBothLanguagesAndInTheBooklet)
{
    struct Row {
        rb::Verdict verdict;
        const char *polish, *english, *bookletPolish, *bookletEnglish;
    };
    // The booklet's sentence is the list's word with a capital and a full stop, except for Unique,
    // where it is empty because there is a solution to show. The value 99 is outside the enum and
    // must read like Unknown in both places.
    const Row rows[] = {
        {rb::Verdict::Unsolvable, "brak rozwiązań", "no solution", "Brak rozwiązań.", "No solution."},
        {rb::Verdict::Unique, "jedno rozwiązanie", "one solution", "", ""},
        {rb::Verdict::Several, "kilka rozwiązań", "several solutions", "Kilka rozwiązań.", "Several solutions."},
        {rb::Verdict::Unknown, "nie wiadomo", "unknown", "Nie wiadomo.", "Unknown."},
        {static_cast<rb::Verdict>(99), "nie wiadomo", "unknown", "Nie wiadomo.", "Unknown."},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(texts::VerdictWord(r.verdict).toStdString(), r.polish);
        EXPECT_EQ(InEnglish([&] { return texts::VerdictWord(r.verdict); }).toStdString(), r.english);
        EXPECT_EQ(texts::NoSolutionPicture(r.verdict).toStdString(), r.bookletPolish);
        EXPECT_EQ(InEnglish([&] { return texts::NoSolutionPicture(r.verdict); }).toStdString(), r.bookletEnglish);
    }
}

// Where the window lists sector rules and where the booklet names one, the same words.
TEST(SectorRuleText, EveryRuleInBothLanguages)
{
    struct Row {
        rb::SectorRule rule;
        // The name is the same in each language and is what ParseSectorRule accepts; the other two
        // are for people and follow the translation.
        const char *polish, *english, *name;
    };
    const Row rows[] = {
        {rb::SectorRule::None, "brak", "none", "none"},
        {rb::SectorRule::AtMostOne, "najwyżej jedno lustro w sektorze", "at most one mirror per sector", "at-most-one"},
        {rb::SectorRule::ExactlyOne, "dokładnie jedno lustro w sektorze", "exactly one mirror per sector", "exactly-one"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(texts::SectorRuleText(r.rule).toStdString(), r.polish);
        EXPECT_EQ(InEnglish([&] { return texts::SectorRuleText(r.rule); }).toStdString(), r.english);
        EXPECT_EQ(std::string(rb::SectorRuleName(r.rule)), r.name);
        rb::SectorRule parsed = rb::SectorRule::None;
        // The way back from the name: a rule written by SectorRuleName must be read as the same
        // rule.
        EXPECT_TRUE(rb::ParseSectorRule(r.name, parsed));
        EXPECT_EQ(parsed, r.rule);
    }
    // Starts at a rule other than None, so a failed parse that reset its output would be noticed
    // below.
    rb::SectorRule untouched = rb::SectorRule::ExactlyOne;
    // Names must match exactly: an empty string, a capital letter, underscores for hyphens and a
    // trailing space are each refused.
    for (const char* bad : {"", "None", "at_most_one", "exactly-one "})
        EXPECT_FALSE(rb::ParseSectorRule(bad, untouched)) << bad;
    EXPECT_EQ(untouched, rb::SectorRule::ExactlyOne);
}

TEST(GradeText, EveryGradeInBothLanguages)
{
    struct Row {
        rb::Grade grade;
        const char *polish, *english;
    };
    // The words are in lower case because they are also quoted inside sentences, as in the
    // generator's "the grade "medium"".
    const Row rows[] = {{rb::Grade::Easy, "łatwy", "easy"},
                        {rb::Grade::Medium, "średni", "medium"},
                        {rb::Grade::Hard, "trudny", "hard"},
                        {rb::Grade::Expert, "ekspert", "expert"}};
    for (const Row& r : rows) {
        EXPECT_EQ(texts::GradeText(r.grade).toStdString(), r.polish);
        EXPECT_EQ(InEnglish([&] { return texts::GradeText(r.grade); }).toStdString(), r.english);
    }
}

TEST(SettingsProblemText, EveryProblemInBothLanguages)
{
    struct Row {
        rb::SettingsProblem problem;
        const char *polish, *english;
    };
    // Apart from the empty text for None, these are clauses without a capital or a full stop. The
    // generator's text sets them after a colon: "These settings cannot be used: the number of
    // lasers must be 1 to 4".
    const Row rows[] = {
        {rb::SettingsProblem::None, "", ""},
        {rb::SettingsProblem::BoardSize, "rozmiar planszy musi wynosić 4, 6 lub 8", "the board size must be 4, 6 or 8"},
        {rb::SettingsProblem::Mode, "tryb gry musi wynosić 1, 2, 3 lub od 5 do 9", "the game mode must be 1, 2, 3 or 5 to 9"},
        {rb::SettingsProblem::Lasers, "liczba laserów musi wynosić od 1 do 4", "the number of lasers must be 1 to 4"},
        {rb::SettingsProblem::Objects, "liczba obiektów startowych musi wynosić od 0 do 10",
         "the number of start objects must be 0 to 10"}};
    for (const Row& r : rows) {
        EXPECT_EQ(texts::SettingsProblemText(r.problem).toStdString(), r.polish);
        EXPECT_EQ(InEnglish([&] { return texts::SettingsProblemText(r.problem); }).toStdString(), r.english);
    }
}

}  // namespace
