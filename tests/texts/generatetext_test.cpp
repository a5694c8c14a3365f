// Why the generator made no level, in both languages: every status, obstacle and shortfall.
#include <gtest/gtest.h>

#include "english.h"
#include "generatetext.h"

namespace {

using rbtest::InEnglish;

// One case: the settings the text is asked about, the result to be explained, and the exact words
// expected in each language. The rows fill it by position, so the order of the fields matters, and
// the two with defaults stand last so that most rows can leave them out.
struct Row {
    const char* name;
    int mode;
    rb::SectorRule sectors;
    // The grade shapes the text in two ways. It can be named in it, as "medium" is when every
    // level was tried, and it can change the advice: for two lasers in mode 1 on 4 x 4, the Easy
    // row is also offered four lasers, while the Hard row is offered only a sector rule.
    rb::Grade grade;
    rb::GenerateResult result;
    // Both must be given in every row. They have no default, so a row that left one out would hold
    // a null pointer, which must not be compared with a std::string. A result with nothing to
    // explain is written as "".
    const char *polish, *english;
    // Half the number of fields on a side: 2 is expected to read as 4 x 4, 3 as 6 x 6, and the
    // default 4 as 8 x 8.
    int size = 4;  // the record's Size
    // Comes after size, so a row that sets the lasers must write the size too: "3, 4" is a 6 x 6
    // board with four lasers. Both are plain ints, so swapping them still compiles and gives 8 x 8
    // with three lasers.
    int lasers = 1;
};

// Builds a result by hand, so no generator runs and the numbers in the texts are fixed. The three
// counts are neighbours of one type and easily swapped. tooPlain is a part of tooEasy, not an
// addition to it: 120, 3, 40 is expected to read as 120 easier, 40 of them plain. The larger of
// tooEasy and tooHard decides the text: 7 and 2 speak of easier levels, 1 and 9 of harder ones,
// and the smaller number is not mentioned.
rb::GenerateResult Result(rb::GenerateStatus status, uint64_t tooEasy = 0, uint64_t tooHard = 0, uint64_t tooPlain = 0)
{
    rb::GenerateResult r;
    r.status = status;
    // The same number serves two kinds of text: "300 attempts" when the time ran out, and the
    // number of levels tried when the settings allow no more. Changing it means changing the
    // expected words of all those rows.
    r.attempts = 300;
    // Has a second decimal on purpose of the check: the texts are expected to show one, "2.0 s",
    // with a dot in Polish as well as in English.
    r.seconds = 2.04;
    r.tooEasy = tooEasy;
    r.tooHard = tooHard;
    r.tooPlain = tooPlain;
    return r;
}

// For results that come from the settings themselves and not from a search that ran out of time.
// The rows give either an obstacle, with status Impossible, or a problem, with status BadSettings,
// and pass None for the other one. The counts of easier, harder and plain levels stay 0.
rb::GenerateResult Refused(rb::GenerateStatus status, rb::Obstacle obstacle, rb::SettingsProblem problem)
{
    rb::GenerateResult r = Result(status);
    r.obstacle = obstacle;
    r.problem = problem;
    return r;
}

// The case where levels of the wanted grade exist but the series already holds them all. It has
// its own function because it needs repeats as well, which Refused does not take.
rb::GenerateResult AllTaken()
{
    rb::GenerateResult r = Refused(rb::GenerateStatus::Impossible, rb::Obstacle::AllInTheSeries, rb::SettingsProblem::None);
    // Must differ from the 300 attempts, since the text shows both: 300 levels tried, 16 of them
    // with the grade and already in the series. With equal numbers a text that mixed them up would
    // still pass.
    r.repeats = 16;
    return r;
}

// Compares whole texts, not parts of them, so a change of wording, punctuation or a number in
// either language has to be made here too.
TEST(GenerateFailureText, EveryReasonInBothLanguages)
{
    using rb::GenerateStatus;
    using rb::Grade;
    using rb::SectorRule;
    // Several rows differ from a neighbour in little more than one input, to show what that input
    // does to the advice. Mode 5 in place of mode 2 adds "start objects" to the choices. One laser
    // in place of two on 4 x 4 changes the reason from "never pin each other" to "a beam always
    // has a way round". With both counts at 0, mode 1 without a sector rule gets a reason of its
    // own, while mode 2 with a rule gets only the general advice.
    const Row rows[] = {
        {"made", 2, SectorRule::None, Grade::Hard, Result(GenerateStatus::Made), "", ""},
        {"cancelled", 2, SectorRule::None, Grade::Hard, Result(GenerateStatus::Cancelled), "Przerwano.", "Stopped."},
        {"out of range", 2, SectorRule::None, Grade::Hard,
         Refused(GenerateStatus::BadSettings, rb::Obstacle::None, rb::SettingsProblem::Lasers),
         "Tych ustawień nie da się użyć: liczba laserów musi wynosić od 1 do 4",
         "These settings cannot be used: the number of lasers must be 1 to 4"},
        {"mode 1 alone", 1, SectorRule::None, Grade::Easy,
         Refused(GenerateStatus::Impossible, rb::Obstacle::NothingPinsTheBeams, rb::SettingsProblem::None),
         "Tryb 1 nie ma liczby odbić ani limitów: bez reguły sektorów jeden promień zawsze ma drogę naokoło. Wybierz "
         "regułę sektorów.",
         "Mode 1 has no counts or limits: without a sector rule a beam always has a way round. Choose a sector rule."},
        {"mode 1, two lasers on 4 x 4, where four pin", 1, SectorRule::None, Grade::Easy,
         Refused(GenerateStatus::Impossible, rb::Obstacle::NothingPinsTheBeams, rb::SettingsProblem::None),
         "Tryb 1 nie ma liczby odbić ani limitów: bez reguły sektorów 2 lasery na planszy 4 x 4 nie przypinają się "
         "nawzajem w żadnym poziomie (sprawdzono każdy taki poziom). Wybierz regułę sektorów lub 4 lasery.",
         "Mode 1 has no counts or limits: without a sector rule 2 lasers never pin each other on a board of 4 fields a "
         "side (every such level was tried). Choose a sector rule or four lasers.",
         2, 2},
        {"mode 3 without objects, four lasers on 6 x 6", 3, SectorRule::None, Grade::Easy,
         Refused(GenerateStatus::Impossible, rb::Obstacle::NothingPinsTheBeams, rb::SettingsProblem::None),
         "Tryb 3 bez obiektów na starcie nie ma liczby odbić ani limitów: bez reguły sektorów 4 lasery na planszy 6 x 6 "
         "nie przypinają się nawzajem w żadnym poziomie (sprawdzono każdy taki poziom). Wybierz regułę sektorów lub "
         "obiekty na starcie.",
         "Mode 3 without start objects has no counts or limits: without a sector rule 4 lasers never pin each other on "
         "a board of 6 fields a side (every such level was tried). Choose a sector rule or start objects.",
         3, 4},
        {"mode 1, two lasers on 4 x 4, hard: four too rare", 1, SectorRule::None, Grade::Hard,
         Refused(GenerateStatus::Impossible, rb::Obstacle::NothingPinsTheBeams, rb::SettingsProblem::None),
         "Tryb 1 nie ma liczby odbić ani limitów: bez reguły sektorów 2 lasery na planszy 4 x 4 nie przypinają się "
         "nawzajem w żadnym poziomie (sprawdzono każdy taki poziom). Wybierz regułę sektorów.",
         "Mode 1 has no counts or limits: without a sector rule 2 lasers never pin each other on a board of 4 fields a "
         "side (every such level was tried). Choose a sector rule.",
         2, 2},
        {"mode 3 without objects, one laser on 4 x 4", 3, SectorRule::None, Grade::Easy,
         Refused(GenerateStatus::Impossible, rb::Obstacle::NothingPinsTheBeams, rb::SettingsProblem::None),
         "Tryb 3 bez obiektów na starcie nie ma liczby odbić ani limitów: bez reguły sektorów jeden promień zawsze ma "
         "drogę naokoło. Wybierz regułę sektorów, obiekty na starcie lub 4 lasery.",
         "Mode 3 without start objects has no counts or limits: without a sector rule a beam always has a way round. "
         "Choose a sector rule, start objects or four lasers.",
         2},
        {"a lone count on a wide board", 2, SectorRule::None, Grade::Medium,
         Refused(GenerateStatus::Impossible, rb::Obstacle::OneCountNeverPins, rb::SettingsProblem::None),
         "Z jednym laserem i samą liczbą odbić każda liczba od 2 w górę ma na planszy 8 x 8 kilka rozwiązań "
         "(sprawdzono każdy taki poziom), a liczby 0 i 1 nie wymagają więcej luster niż laserów: żaden poziom nie jest "
         "trudniejszy niż „łatwy”. Wybierz więcej laserów lub regułę sektorów.",
         "With one laser and only its count to go by, every count of 2 or more has several solutions on a board of 8 "
         "fields a side (every such level was tried), and counts 0 and 1 need no more mirrors than lasers: no level "
         "is harder than \"easy\". Choose more lasers or a sector rule."},
        {"a lone count on a wide board, a mode with start objects", 5, SectorRule::None, Grade::Hard,
         Refused(GenerateStatus::Impossible, rb::Obstacle::OneCountNeverPins, rb::SettingsProblem::None),
         "Z jednym laserem i samą liczbą odbić każda liczba od 2 w górę ma na planszy 8 x 8 kilka rozwiązań "
         "(sprawdzono każdy taki poziom), a liczby 0 i 1 nie wymagają więcej luster niż laserów: żaden poziom nie jest "
         "trudniejszy niż „łatwy”. Wybierz więcej laserów, regułę sektorów lub obiekty na starcie.",
         "With one laser and only its count to go by, every count of 2 or more has several solutions on a board of 8 "
         "fields a side (every such level was tried), and counts 0 and 1 need no more mirrors than lasers: no level "
         "is harder than \"easy\". Choose more lasers, a sector rule or start objects."},
        {"only limits on one laser", 6, SectorRule::None, Grade::Medium,
         Refused(GenerateStatus::Impossible, rb::Obstacle::OnlyLimitsNeverPin, rb::SettingsProblem::None),
         "Z jednym laserem i samymi limitami luster każdy poziom z jednym rozwiązaniem jest „łatwy” (sprawdzono każdy "
         "taki poziom): promień idzie tam najprostszą drogą. Wybierz więcej laserów, regułę sektorów lub tryb z liczbą "
         "odbić.",
         "With one laser and only mirror limits to go by, every level with exactly one solution is \"easy\" (every "
         "such level was tried): the beam takes its simplest way there. Choose more lasers, a sector rule or a mode "
         "with counts."},
        {"only limits on one laser, a mode with start objects", 8, SectorRule::None, Grade::Expert,
         Refused(GenerateStatus::Impossible, rb::Obstacle::OnlyLimitsNeverPin, rb::SettingsProblem::None),
         "Z jednym laserem i samymi limitami luster każdy poziom z jednym rozwiązaniem jest „łatwy” (sprawdzono każdy "
         "taki poziom): promień idzie tam najprostszą drogą. Wybierz więcej laserów, regułę sektorów, tryb z liczbą "
         "odbić lub obiekty na starcie.",
         "With one laser and only mirror limits to go by, every level with exactly one solution is \"easy\" (every "
         "such level was tried): the beam takes its simplest way there. Choose more lasers, a sector rule, a mode with "
         "counts or start objects."},
        {"every level tried", 2, SectorRule::None, Grade::Medium,
         Refused(GenerateStatus::Impossible, rb::Obstacle::NoLevelHasTheGrade, rb::SettingsProblem::None),
         "Sprawdzono każdy poziom, na jaki pozwalają te ustawienia (liczba: 300): żaden nie ma jednego rozwiązania i "
         "trudności „średni”. Wybierz inną trudność, więcej laserów lub regułę sektorów.",
         "Every level these settings allow was tried (300): none has exactly one solution and the grade \"medium\"; "
         "choose another grade, more lasers or a sector rule."},
        {"every level of the grade in the series", 2, SectorRule::None, Grade::Hard, AllTaken(),
         "Sprawdzono każdy poziom, na jaki pozwalają te ustawienia (liczba: 300): wszystkie o trudności „trudny” "
         "(liczba: 16) są już w tej serii. Poproś o mniej poziomów tej trudności albo wybierz więcej laserów lub "
         "regułę sektorów.",
         "Every level these settings allow was tried (300): all those with the grade \"hard\" (16) are in this series "
         "already; ask for fewer levels of this grade, more lasers or a sector rule."},
        {"every level tried, a mode with start objects", 5, SectorRule::None, Grade::Medium,
         Refused(GenerateStatus::Impossible, rb::Obstacle::NoLevelHasTheGrade, rb::SettingsProblem::None),
         "Sprawdzono każdy poziom, na jaki pozwalają te ustawienia (liczba: 300): żaden nie ma jednego rozwiązania i "
         "trudności „średni”. Wybierz inną trudność, więcej laserów, regułę sektorów lub obiekty na starcie.",
         "Every level these settings allow was tried (300): none has exactly one solution and the grade \"medium\"; "
         "choose another grade, more lasers, a sector rule or start objects."},
        {"only exits pin", 1, SectorRule::None, Grade::Easy, Result(GenerateStatus::NotMet, 0, 0),
         "Nie znaleziono poziomu o tych ustawieniach w 2.0 s (próby: 300). Bez liczby odbić, limitów i reguły sektorów "
         "promienie prawie zawsze mają drogę naokoło: wybierz regułę sektorów.",
         "No level with these settings was found in 2.0 s (300 attempts). With no counts, limits or sector rule beams "
         "almost always have a way round: choose a sector rule."},
        {"plain without a sector rule", 2, SectorRule::None, Grade::Hard, Result(GenerateStatus::NotMet, 120, 0, 0),
         "Nie znaleziono poziomu o tych ustawieniach w 2.0 s (próby: 300). Wychodziły łatwiejsze (liczba: 120): bez "
         "reguły sektorów to, co tryb 2 mówi graczowi, przypina promienie głównie tam, gdzie od razu je widać. Wybierz "
         "regułę sektorów, daj więcej czasu lub wybierz łatwiejszą trudność.",
         "No level with these settings was found in 2.0 s (300 attempts). 120 came out easier: without a sector rule, "
         "what mode 2 tells a player pins the beams mostly where they are worked out at once; choose a sector rule, "
         "allow more time or ask for an easier grade."},
        {"plain without a sector rule, some on their one simplest path", 5, SectorRule::None, Grade::Medium,
         Result(GenerateStatus::NotMet, 120, 3, 40),
         "Nie znaleziono poziomu o tych ustawieniach w 2.0 s (próby: 300). Wychodziły łatwiejsze (liczba: 120, z tego "
         "40 z promieniem na jedynej najprostszej drodze lub ze zbyt małą liczbą luster): bez reguły sektorów to, co "
         "tryb 5 mówi graczowi, przypina promienie głównie tam, gdzie od razu je widać. Wybierz regułę sektorów, daj "
         "więcej czasu lub wybierz łatwiejszą trudność.",
         "No level with these settings was found in 2.0 s (300 attempts). 120 came out easier (40 with a beam on its "
         "one simplest path or too few mirrors): without a sector rule, what mode 5 tells a player pins the beams "
         "mostly where they are worked out at once; choose a sector rule, allow more time or ask for an easier grade."},
        {"easier under a sector rule", 2, SectorRule::AtMostOne, Grade::Expert, Result(GenerateStatus::NotMet, 7, 2),
         "Nie znaleziono poziomu o tych ustawieniach w 2.0 s (próby: 300). Wychodziły łatwiejsze (liczba: 7): wybierz "
         "regułę sektorów, dodaj laser lub wybierz łatwiejszą trudność; albo daj więcej czasu.",
         "No level with these settings was found in 2.0 s (300 attempts). 7 came out easier: choose a sector rule, add "
         "a laser or ask for an easier grade; or allow more time."},
        {"harder", 2, SectorRule::None, Grade::Easy, Result(GenerateStatus::NotMet, 1, 9),
         "Nie znaleziono poziomu o tych ustawieniach w 2.0 s (próby: 300). Wychodziły trudniejsze (liczba: 9): zabierz "
         "laser lub wybierz trudniejszą trudność; albo daj więcej czasu.",
         "No level with these settings was found in 2.0 s (300 attempts). 9 came out harder: take a laser away or ask "
         "for a harder grade; or allow more time."},
        {"nothing unique", 2, SectorRule::ExactlyOne, Grade::Hard, Result(GenerateStatus::NotMet),
         "Nie znaleziono poziomu o tych ustawieniach w 2.0 s (próby: 300). Daj więcej czasu, wybierz regułę sektorów "
         "lub inną trudność.",
         "No level with these settings was found in 2.0 s (300 attempts). Allow more time, choose a sector rule or "
         "another grade."},
    };
    // The checks inside are EXPECT and not ASSERT, so a wrong row does not stop the loop and one
    // run reports every text that differs.
    for (const Row& r : rows) {
        // All rows share the same two checks, so a failure's line number does not tell which case
        // it was; the trace adds the row's name to the message.
        SCOPED_TRACE(r.name);
        // Made anew for each row, so nothing carries over from the row before. Fields not set
        // below keep their defaults, and the mode 3 rows, whose texts say "without start objects",
        // rely on those defaults asking for none.
        rb::GeneratorSettings settings;
        settings.size = r.size;
        settings.lasers = r.lasers;
        settings.mode = r.mode;
        settings.sectors = r.sectors;
        settings.grade = r.grade;
        // Polish is the language the texts are written in, so it is what comes out with no
        // translator installed. toStdString gives UTF-8, so the Polish letters in the rows must be
        // compiled as UTF-8 as well.
        EXPECT_EQ(texts::GenerateFailureText(settings, r.result).toStdString(), r.polish);
        // The text has to be made inside the lambda, because the translator is installed only
        // while InEnglish runs it; a text made earlier would stay Polish. InEnglish removes the
        // translator before it returns, which is what lets the next row's first check see Polish
        // again. Capturing by reference is enough, as the lambda is called at once and not kept.
        EXPECT_EQ(InEnglish([&] { return texts::GenerateFailureText(settings, r.result); }).toStdString(), r.english);
    }
}

}  // namespace
