// The printed booklet's words, for players rather than designers: the rules of play, the sector
// rule a pack is played by, what each level asks beside its picture, and the captions.
#pragma once

#include <QString>
#include <QStringList>

#include "maprecord.h"
#include "solver.h"
#include "vocabulary.h"

namespace texts {

// A sector rule as a designer and a player read it: "brak", "najwyżej jedno lustro w sektorze",
// "dokładnie jedno lustro w sektorze" (the window's choices and the booklet's words).
QString SectorRuleText(rb::SectorRule rule);

// The rules of play, one text a rule, numbered by the caller.
QStringList RulesOfPlay();

// The title page's line under the title: the number of levels and the sector rule.
QString BookletSummary(int levels, rb::SectorRule rule);
// The rule one level is played by, beside its picture.
QString LevelRule(rb::SectorRule rule);
// The same for levels each played by a rule of its own (each says it beside its picture).
QString BookletSummary(int levels);
// The heading of the rules.
QString RulesHeading();

// What a player needs beside the level's picture: its mirror limits and the lasers' reflection
// counts, as the level's mode asks; empty when it asks neither.
QString LevelFacts(const rb::TMapRecord& record);

// "Poziom 3" above a level, "Poziom 3: rozwiązanie" above its solution.
QString LevelCaption(int number);
// A level the designer named: its number and its name.
QString LevelCaption(int number, const QString& name);
// In place of a solution: the level's checks have this many errors.
QString LevelErrors(int errors);
QString SolutionCaption(int number);
// What stands instead of a solution's picture for a level without exactly one solution.
QString NoSolutionPicture(rb::Verdict verdict);

}  // namespace texts
