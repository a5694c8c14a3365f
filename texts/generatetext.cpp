/*
 * Turns the outcome of a level generator run into a translated message for the designer. The run's
 * status picks the branch: a cancelled run gets a fixed phrase, bad settings get the wording of
 * their problem, impossible settings get the text of their obstacle, and an unmet search gets its
 * time and attempts followed by advice drawn from its counts. The obstacle and shortfall helpers
 * take the same settings and result, so the numbers in a message come from the run it describes.
 * Nothing is stored between calls, but the language depends on the translation installed when the
 * call is made.
 */
#include "generatetext.h"

#include <QCoreApplication>

#include "playtext.h"

namespace texts {

namespace {

// The literal passed in is both the Polish text and the lookup key, so rewording it here detaches
// its translation until the catalogue is updated too. With no matching translation the Polish
// comes back unchanged.
QString Tr(const char* source)
{
    return QCoreApplication::translate("GenerateText", source);
}

// The texts state results of exhaustive checks, so they hold just for the combinations the
// generator reports under each obstacle; widening what it offers means revisiting the wording.
QString ObstacleText(const rb::GeneratorSettings& settings, const rb::GenerateResult& result)
{
    switch (result.obstacle) {
    case rb::Obstacle::None: break;
    case rb::Obstacle::NothingPinsTheBeams: {
        // Mode 3 is named apart: its start objects are the setting that would pin the beams. Four
        // lasers are offered only on 4 x 4, the one board where they were seen to pin each other,
        // and only for an easy level: harder ones worth playing are a few dozen in 119 million.
        const bool objects = settings.mode == 3;
        // Each .arg belongs to its own branch and replaces the lowest-numbered marker left, at
        // every place it occurs. One call therefore fills both sides of "%2 x %2": 3 lasers at
        // size 2 give "3 lasery na planszy 4 x 4". The one-laser text for mode 3 has no markers
        // and so takes no .arg.
        const QString why =
            settings.lasers == 1
                ? (objects ? Tr("Tryb 3 bez obiektów na starcie nie ma liczby odbić ani limitów: bez reguły sektorów "
                                "jeden promień zawsze ma drogę naokoło.")
                           : Tr("Tryb %1 nie ma liczby odbić ani limitów: bez reguły sektorów jeden promień zawsze ma "
                                "drogę naokoło.")
                                 .arg(settings.mode))
                : (objects ? Tr("Tryb 3 bez obiektów na starcie nie ma liczby odbić ani limitów: bez reguły sektorów "
                                "%1 lasery na planszy %2 x %2 nie przypinają się nawzajem w żadnym poziomie "
                                "(sprawdzono każdy taki poziom).")
                                 .arg(settings.lasers)
                                 .arg(2 * settings.size)
                           : Tr("Tryb %1 nie ma liczby odbić ani limitów: bez reguły sektorów %2 lasery na planszy "
                                "%3 x %3 nie przypinają się nawzajem w żadnym poziomie (sprawdzono każdy taki poziom).")
                                 .arg(settings.mode)
                                 .arg(settings.lasers)
                                 .arg(2 * settings.size));
        // The size setting is half the board's side, so 2 means the 4 x 4 board.
        const bool four = settings.size == 2 && settings.grade == rb::Grade::Easy;
        // The advice names just what these settings can still change: start objects in mode 3,
        // four lasers on an easy 4 x 4 board. Both apply for an easy mode 3 level of size 2, and
        // neither for mode 1 at size 3, which leaves the sector rule alone.
        const QString change = objects ? (four ? Tr("Wybierz regułę sektorów, obiekty na starcie lub 4 lasery.")
                                               : Tr("Wybierz regułę sektorów lub obiekty na starcie."))
                                       : (four ? Tr("Wybierz regułę sektorów lub 4 lasery.")
                                               : Tr("Wybierz regułę sektorów."));
        return why + QLatin1Char(' ') + change;
    }
    // Whole sentences are kept for each variant instead of joining fragments, so a translation can
    // order its words freely. The .arg after the parentheses fills whichever variant was chosen.
    case rb::Obstacle::OneCountNeverPins:
        // In mode 5, asking for start objects is one more way out.
        return (rb::GameModeOf(settings.mode).startObjects
                    ? Tr("Z jednym laserem i samą liczbą odbić każda liczba od 2 w górę ma na planszy %1 x %1 kilka "
                         "rozwiązań (sprawdzono każdy taki poziom), a liczby 0 i 1 nie wymagają więcej luster niż "
                         "laserów: żaden poziom nie jest trudniejszy niż „łatwy”. Wybierz więcej laserów, regułę "
                         "sektorów lub obiekty na starcie.")
                    : Tr("Z jednym laserem i samą liczbą odbić każda liczba od 2 w górę ma na planszy %1 x %1 kilka "
                         "rozwiązań (sprawdzono każdy taki poziom), a liczby 0 i 1 nie wymagają więcej luster niż "
                         "laserów: żaden poziom nie jest trudniejszy niż „łatwy”. Wybierz więcej laserów lub regułę "
                         "sektorów."))
            .arg(2 * settings.size);
    case rb::Obstacle::OnlyLimitsNeverPin:
        // In mode 8, asking for start objects is one more way out.
        return rb::GameModeOf(settings.mode).startObjects
                   ? Tr("Z jednym laserem i samymi limitami luster każdy poziom z jednym rozwiązaniem jest „łatwy” "
                        "(sprawdzono każdy taki poziom): promień idzie tam najprostszą drogą. Wybierz więcej laserów, "
                        "regułę sektorów, tryb z liczbą odbić lub obiekty na starcie.")
                   : Tr("Z jednym laserem i samymi limitami luster każdy poziom z jednym rozwiązaniem jest „łatwy” "
                        "(sprawdzono każdy taki poziom): promień idzie tam najprostszą drogą. Wybierz więcej laserów, "
                        "regułę sektorów lub tryb z liczbą odbić.");
    case rb::Obstacle::NoLevelHasTheGrade: {
        // In a mode that carries start objects, asking for some is one more way out.
        const QString text =
            rb::GameModeOf(settings.mode).startObjects
                ? Tr("Sprawdzono każdy poziom, na jaki pozwalają te ustawienia (liczba: %1): żaden nie ma jednego "
                     "rozwiązania i trudności „%2”. Wybierz inną trudność, więcej laserów, regułę sektorów lub "
                     "obiekty na starcie.")
                : Tr("Sprawdzono każdy poziom, na jaki pozwalają te ustawienia (liczba: %1): żaden nie ma jednego "
                     "rozwiązania i trudności „%2”. Wybierz inną trudność, więcej laserów lub regułę sektorów.");
        // The attempts must go in before the grade, since the markers are filled in number order:
        // 120 attempts at the easy grade read "(liczba: 120)" and then „łatwy”.
        return text.arg(result.attempts).arg(GradeText(settings.grade));
    }
    case rb::Obstacle::AllInTheSeries:
        // Here the repeats are the levels of the wanted grade that the series already holds, while
        // the attempts are all the levels tried.
        return Tr("Sprawdzono każdy poziom, na jaki pozwalają te ustawienia (liczba: %1): wszystkie o trudności „%2” "
                  "(liczba: %3) są już w tej serii. Poproś o mniej poziomów tej trudności albo wybierz więcej laserów "
                  "lub regułę sektorów.")
            .arg(result.attempts)
            .arg(GradeText(settings.grade))
            .arg(result.repeats);
    }
    // Reached for no obstacle. The switch has no default, so a compiler that warns about unhandled
    // enumerators can point out a new obstacle; without a case it would give an empty text.
    return {};
}

// What to change, from the counts of the candidates that came out unique.
QString ShortfallText(const rb::GeneratorSettings& settings, const rb::GenerateResult& result)
{
    // The choice of shortfall is made by the generator library from the same counts; this function
    // just words it.
    switch (rb::FindShortfall(settings, result)) {
    case rb::Shortfall::None: break;
    case rb::Shortfall::OnlyExits:
        return Tr("Bez liczby odbić, limitów i reguły sektorów promienie prawie zawsze mają drogę naokoło: wybierz "
                  "regułę sektorów.");
    case rb::Shortfall::PlainWithoutSectors:
        // The plain levels are worded as part of the easier ones, "%1, z tego %2", so with 40 too
        // easy and 15 of them too plain the text gives 40 and 15, not a sum of 55. With none, the
        // shorter text below avoids saying "z tego 0".
        if (result.tooPlain > 0)
            return Tr("Wychodziły łatwiejsze (liczba: %1, z tego %2 z promieniem na jedynej najprostszej drodze lub "
                      "ze zbyt małą liczbą luster): bez reguły sektorów to, co tryb %3 mówi graczowi, przypina "
                      "promienie głównie tam, gdzie od razu je widać. Wybierz regułę sektorów, daj więcej czasu lub "
                      "wybierz łatwiejszą trudność.")
                .arg(result.tooEasy)
                .arg(result.tooPlain)
                .arg(settings.mode);
        return Tr("Wychodziły łatwiejsze (liczba: %1): bez reguły sektorów to, co tryb %2 mówi graczowi, przypina "
                  "promienie głównie tam, gdzie od razu je widać. Wybierz regułę sektorów, daj więcej czasu lub "
                  "wybierz łatwiejszą trudność.")
            .arg(result.tooEasy)
            .arg(settings.mode);
    case rb::Shortfall::Easier:
        return Tr("Wychodziły łatwiejsze (liczba: %1): wybierz regułę sektorów, dodaj laser lub wybierz łatwiejszą "
                  "trudność; albo daj więcej czasu.")
            .arg(result.tooEasy);
    case rb::Shortfall::Harder:
        return Tr("Wychodziły trudniejsze (liczba: %1): zabierz laser lub wybierz trudniejszą trudność; albo daj "
                  "więcej czasu.")
            .arg(result.tooHard);
    case rb::Shortfall::NoneUnique:
        return Tr("Daj więcej czasu, wybierz regułę sektorów lub inną trudność.");
    }
    return {};
}

}  // namespace

// An empty result stands for a level made, so a new failure status needs its own case here or it
// will read as success.
QString GenerateFailureText(const rb::GeneratorSettings& settings, const rb::GenerateResult& result)
{
    switch (result.status) {
    case rb::GenerateStatus::Made: break;
    case rb::GenerateStatus::Cancelled: return Tr("Przerwano.");
    case rb::GenerateStatus::BadSettings:
        return Tr("Tych ustawień nie da się użyć: %1").arg(SettingsProblemText(result.problem));
    case rb::GenerateStatus::Impossible: return ObstacleText(settings, result);
    case rb::GenerateStatus::NotMet:
        // The seconds are formatted beforehand to fix one decimal, so 12.34 shows as 12.3, with a
        // point in every language. The advice is inserted last, already complete, so no later .arg
        // can touch its text.
        return Tr("Nie znaleziono poziomu o tych ustawieniach w %1 s (próby: %2). %3")
            .arg(QString::number(result.seconds, 'f', 1))
            .arg(result.attempts)
            .arg(ShortfallText(settings, result));
    }
    return {};
}

}  // namespace texts
