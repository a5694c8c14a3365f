/*
 * Words the results of play and solving: one beam's path, a solver's verdict, a grade and a
 * problem with the settings. Each function maps an enumerator to a marked or directly translated
 * Polish text, and the beam and verdict texts add fields and counts from their arguments.
 * VerdictWord and SettingsProblemText give lower-case phrases that other texts build into
 * sentences, so their form matters beyond this code.
 */
#include "playtext.h"

#include <QCoreApplication>
#include <QStringList>

#include "texts.h"

namespace texts {

namespace {

// The context is a parameter because the functions keep separate ones; equal Polish words can then
// be translated differently in each.
QString Tr(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source);
}

}  // namespace

// Joins the laser's name, where the beam ended, its reflections and whether it is satisfied. The
// last comes from the beam as given and is not worked out again from the counts.
QString BeamText(const rb::Beam& beam, const rb::TMapRecord& record)
{
    QString where;
    switch (beam.outcome) {
    // Only the outcomes that end at a field read beam.at; a beam that misses the board or does not
    // exist is worded without one.
    case rb::BeamOutcome::Leaves: where = Tr("BeamText", "wychodzi %1").arg(texts::FieldText(beam.at)); break;
    case rb::BeamOutcome::Blocked: where = Tr("BeamText", "blok %1").arg(texts::FieldText(beam.at)); break;
    case rb::BeamOutcome::Loops: where = Tr("BeamText", "pętla %1").arg(texts::FieldText(beam.at)); break;
    case rb::BeamOutcome::Misses: where = Tr("BeamText", "omija planszę"); break;
    case rb::BeamOutcome::None: where = Tr("BeamText", "brak promienia"); break;
    }
    // The required count appears only when the record asks for bounces: 2 reflections where 3 are
    // asked give "odbicia 2/3", otherwise just "odbicia 2".
    const QString reflections =
        record.HasBounces() ? Tr("BeamText", "odbicia %1/%2").arg(beam.reflections).arg(record.Bounces[beam.laser])
                            : Tr("BeamText", "odbicia %1").arg(beam.reflections);
    return QStringLiteral("%1: %2, %3, %4")
        .arg(LaserName(beam.laser), where, reflections,
             beam.satisfied ? Tr("BeamText", "spełniony") : Tr("BeamText", "niespełniony"));
}

// NoSolutionPicture raises the first letter and adds the full stop, so these phrases must stay
// lower-case and unpunctuated.
QString VerdictWord(rb::Verdict verdict)
{
    switch (verdict) {
    case rb::Verdict::Unsolvable: return Tr("VerdictWord", "brak rozwiązań");
    case rb::Verdict::Unique: return Tr("VerdictWord", "jedno rozwiązanie");
    case rb::Verdict::Several: return Tr("VerdictWord", "kilka rozwiązań");
    // Leaves the switch for the shared return below, so a value outside the enumerators also reads
    // as not known.
    case rb::Verdict::Unknown: break;
    }
    return Tr("VerdictWord", "nie wiadomo");
}

QString VerdictText(const rb::SolveResult& result)
{
    switch (result.verdict) {
    case rb::Verdict::Unsolvable: return Tr("VerdictText", "Rozwiązanie: brak (poziomu nie da się rozwiązać).");
    case rb::Verdict::Unique: return Tr("VerdictText", "Rozwiązanie: jedyne.");
    case rb::Verdict::Several: {
        // The fields are framed on the board; the words name the first few of them.
        constexpr size_t kNamed = 6;
        QStringList fields;
        for (size_t i = 0; i < result.differing.size() && i < kNamed; ++i)
            fields << texts::FieldText(result.differing[i]);
        QString named = fields.join(QStringLiteral(", "));
        // Nine differing fields give six names and "i jeszcze 3"; exactly six are all named, with
        // no remainder.
        if (result.differing.size() > kNamed)
            named = Tr("VerdictText", "%1 i jeszcze %2").arg(named).arg(result.differing.size() - kNamed);
        return Tr("VerdictText", "Rozwiązania: kilka; różnią się na polach %1.").arg(named);
    }
    case rb::Verdict::Unknown: return Tr("VerdictText", "Rozwiązanie: nie wiadomo (przekroczono limit szukania).");
    }
    return QString();
}

QString GradeText(rb::Grade grade)
{
    // In the order of rb::Grade.
    static const char* const kGrades[] = {
        QT_TRANSLATE_NOOP("GradeText", "łatwy"), QT_TRANSLATE_NOOP("GradeText", "średni"),
        QT_TRANSLATE_NOOP("GradeText", "trudny"), QT_TRANSLATE_NOOP("GradeText", "ekspert")};
    const auto index = static_cast<size_t>(grade);
    // An index past the table is held to the last entry, "ekspert". A negative grade becomes a
    // huge size_t in the cast and ends there too, so the array is not read out of bounds.
    return QCoreApplication::translate("GradeText", kGrades[index < std::size(kGrades) ? index : std::size(kGrades) - 1]);
}

// These phrases follow the colon in GenerateFailureText. The allowed ranges are written into the
// words, so they have to be changed together with the limits the generator accepts.
QString SettingsProblemText(rb::SettingsProblem problem)
{
    switch (problem) {
    case rb::SettingsProblem::None: break;
    case rb::SettingsProblem::BoardSize:
        return QCoreApplication::translate("SettingsProblemText", "rozmiar planszy musi wynosić 4, 6 lub 8");
    case rb::SettingsProblem::Mode:
        return QCoreApplication::translate("SettingsProblemText", "tryb gry musi wynosić 1, 2, 3 lub od 5 do 9");
    case rb::SettingsProblem::Lasers:
        return QCoreApplication::translate("SettingsProblemText", "liczba laserów musi wynosić od 1 do 4");
    case rb::SettingsProblem::Objects:
        return QCoreApplication::translate("SettingsProblemText", "liczba obiektów startowych musi wynosić od 0 do 10");
    }
    return {};
}

}  // namespace texts
