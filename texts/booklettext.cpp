/*
 * Puts together the Polish source sentences of the booklet and has them translated at the moment
 * each function is called. Most texts go through Tr under one translation context, while the
 * sector rules use a context of their own and are then set into the summary and the level's rule
 * line. LevelFacts reads a map record, and NoSolutionPicture reshapes the phrase that VerdictWord
 * gives. Nothing is kept between calls, so the functions can be called in any order.
 */
#include "booklettext.h"

#include <QCoreApplication>

#include "playtext.h"
#include "texts.h"

namespace texts {

namespace {

// The context here must stay equal to the one in the QT_TRANSLATE_NOOP marks of kRules. A lookup
// under another context finds no translation and gives back the Polish source.
QString Tr(const char* text)
{
    return QCoreApplication::translate("Booklet", text);
}

// In the words a player at a table uses: what the pictures show and what to do, no field
// numbers, no file's names.
const char* const kRules[] = {
    QT_TRANSLATE_NOOP("Booklet", "Plansza ma 4, 6 albo 8 pól na bok. Wokół niej biegnie pas pól, na których stoją "
                                 "lasery (strzałki) i ich wyjścia (kółka w kolorze lasera)."),
    QT_TRANSLATE_NOOP("Booklet", "Każdy laser wysyła promień w kierunku swojej strzałki. Promień biegnie prosto przez "
                                 "puste pola i nad polami innych laserów."),
    QT_TRANSLATE_NOOP("Booklet", "Lustro '/' kieruje promień lecący w prawo w górę, lecący w górę w prawo, lecący w "
                                 "lewo w dół, a lecący w dół w lewo."),
    QT_TRANSLATE_NOOP("Booklet", "Lustro '\\' kieruje promień lecący w prawo w dół, lecący w dół w prawo, lecący w "
                                 "lewo w górę, a lecący w górę w lewo. Lustra odbijają z obu stron, a promienie "
                                 "mogą się krzyżować."),
    QT_TRANSLATE_NOOP("Booklet", "Ciemny kwadrat to blok: zatrzymuje promień. Lustra i bloki narysowane na planszy "
                                 "już stoją: nie wolno ich ruszać ani stawiać niczego na ich polach."),
    QT_TRANSLATE_NOOP("Booklet", "Promień opuszcza planszę na pierwszym polu pasa, do którego dotrze. Laser jest "
                                 "spełniony, gdy jego promień wychodzi w jego kółku."),
    QT_TRANSLATE_NOOP("Booklet", "Zadanie: postaw lustra '/' i '\\' na wolnych polach planszy tak, aby każdy laser "
                                 "był spełniony."),
    QT_TRANSLATE_NOOP("Booklet", "Gdy przy poziomie podano odbicia, promień każdego lasera musi odbić się od luster "
                                 "dokładnie tyle razy, ile podano przy jego kolorze."),
    QT_TRANSLATE_NOOP("Booklet", "Gdy przy poziomie podano lustra, możesz postawić najwyżej tyle luster '/' i "
                                 "najwyżej tyle luster '\\', ile podano. Bez tej liczby luster może być dowolnie wiele."),
    QT_TRANSLATE_NOOP("Booklet", "Pola w jednym kolorze tworzą sektor (białe pola do żadnego nie należą). Gdy na "
                                 "pierwszej stronie podano regułę sektorów, liczą się w niej wszystkie lustra sektora, "
                                 "także narysowane."),
};

}  // namespace

// Uses the context "SectorRule" instead of Tr, so these phrases are translated apart from the
// booklet's sentences. A value outside the enumerators falls past the switch and gives an empty
// string.
QString SectorRuleText(rb::SectorRule rule)
{
    switch (rule) {
    case rb::SectorRule::None: return QCoreApplication::translate("SectorRule", "brak");
    case rb::SectorRule::AtMostOne: return QCoreApplication::translate("SectorRule", "najwyżej jedno lustro w sektorze");
    case rb::SectorRule::ExactlyOne: return QCoreApplication::translate("SectorRule", "dokładnie jedno lustro w sektorze");
    }
    return {};
}

// kRules holds only marked source texts, since QT_TRANSLATE_NOOP leaves a literal as it is. The
// translation happens in this loop, so a list made after a change of translator is in the new
// language. The order of the array is the order of the rules.
QStringList RulesOfPlay()
{
    QStringList rules;
    for (const char* rule : kRules)
        rules << Tr(rule);
    return rules;
}

QString BookletSummary(int levels, rb::SectorRule rule)
{
    return Tr("Poziomów: %1. Reguła sektorów: %2.").arg(levels).arg(SectorRuleText(rule));
}

QString LevelRule(rb::SectorRule rule)
{
    return Tr("Reguła sektorów: %1.").arg(SectorRuleText(rule));
}

QString BookletSummary(int levels)
{
    return Tr("Poziomów: %1.").arg(levels);
}

QString RulesHeading()
{
    return Tr("Zasady gry");
}

// Collects up to two parts and joins them with "; ", so a record with neither limits nor bounces
// gives an empty string. Limits of 3 and 2 alone give "lustra: '/' najwyżej 3, '\' najwyżej 2".
QString LevelFacts(const rb::TMapRecord& record)
{
    QStringList facts;
    if (record.HasMirrorLimits())
        facts << Tr("lustra: '/' najwyżej %1, '\\' najwyżej %2").arg(record.MirrorsSlash).arg(record.MirrorsBackslash);
    if (record.HasBounces()) {
        QStringList counts;
        // The same index picks the laser, its bounce count and its colour name, so Lasers, Bounces
        // and rb::LaserColour must keep one order.
        for (int i = 0; i < rb::kLaserCount; ++i)
            if (record.Lasers[i].Present)
                counts << QStringLiteral("%1 %2")
                              .arg(LaserName(static_cast<rb::LaserColour>(i), NameForm::Inner))
                              .arg(record.Bounces[i]);
        // A record can ask for bounces and have no laser present; the heading "odbicia:" would
        // then stand with nothing after it.
        if (!counts.isEmpty())
            facts << Tr("odbicia: %1").arg(counts.join(QStringLiteral(", ")));
    }
    return facts.join(QStringLiteral("; "));
}

QString LevelCaption(int number)
{
    return Tr("Poziom %1").arg(number);
}

QString LevelCaption(int number, const QString& name)
{
    // The number goes in before the name, because each arg() call fills the lowest marker left. A
    // name that itself contains "%1" is thus inserted last and printed as typed.
    return name.isEmpty() ? LevelCaption(number) : QStringLiteral("%1. %2").arg(number).arg(name);
}

QString LevelErrors(int errors)
{
    return Tr("Poziom ma błędy: %1.").arg(errors);
}

QString SolutionCaption(int number)
{
    return Tr("Poziom %1: rozwiązanie").arg(number);
}

QString NoSolutionPicture(rb::Verdict verdict)
{
    // A unique solution has a picture, so no words are needed in its place.
    if (verdict == rb::Verdict::Unique)
        return {};
    const QString word = VerdictWord(verdict);  // a sentence of its own: "Kilka rozwiązań."
    return word.left(1).toUpper() + word.mid(1) + QLatin1Char('.');
}

}  // namespace texts
