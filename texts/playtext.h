// Beams and verdicts in words, as the preview shows them.
#pragma once

#include <QString>

#include "rules.h"
#include "generator.h"
#include "grader.h"
#include "solver.h"

namespace texts {

// One beam as a line: "Zielony: wychodzi (4, 1), odbicia 1/1, spełniony". Reflections are
// shown against the laser's count in the modes that have counts.
QString BeamText(const rb::Beam& beam, const rb::TMapRecord& record);

// The search's verdict as a sentence; where two solutions differ it names the first few fields.
QString VerdictText(const rb::SolveResult& result);

// The verdict as a list shows it: "brak rozwiązań", "jedno rozwiązanie", "kilka rozwiązań",
// "nie wiadomo" (also for a value that is no verdict).
QString VerdictWord(rb::Verdict verdict);

// A difficulty grade as the designer reads it: "łatwy" / "easy", ... "ekspert" / "expert".
QString GradeText(rb::Grade grade);

// Which generator setting is out of its range, as the end of a sentence: "liczba laserów musi
// wynosić od 1 do 4". Empty for SettingsProblem::None.
QString SettingsProblemText(rb::SettingsProblem problem);

}  // namespace texts
