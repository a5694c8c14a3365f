/*
 * Words one check of a level by its code. The laser's name and the field are prepared first, then
 * the switch picks a sentence and fills in those of the check's values that the sentence needs.
 * The number in the check's value field changes its meaning with the code: a direction, a bounce
 * count, a limit, a mode, an object type or a sector.
 */
#include "checktext.h"

#include <QCoreApplication>

#include "texts.h"

namespace texts {

namespace {

QString Tr(const char* source)
{
    return QCoreApplication::translate("CheckText", source);
}

// Makes strings for the arg() overloads that take several strings at once. A bare integer after a
// string would be taken by arg() as a field width, not as the text for the next marker.
QString Number(int64_t n)
{
    return QString::number(n);
}

}  // namespace

QString CheckText(const rb::Check& c)
{
    using rb::CheckCode;
    // The leading form suits the sentences that open with the laser. Those that name a laser
    // further in ask LaserName for another form.
    const QString laser = LaserName(c.laser, NameForm::Leading);
    const QString field = texts::FieldText(c.field);
    switch (c.code) {
    case CheckCode::NoLaser:
        return Tr("Na planszy nie ma żadnego lasera.");
    case CheckCode::BadDirection:
        return Tr("%1 laser: kierunek %2 nie jest od 1 do 4.").arg(laser, Number(c.value));
    case CheckCode::BeamMisses:
        return Tr("%1 laser na %2 strzela obok planszy.").arg(laser, field);
    case CheckCode::LaserNotANumber:
        return Tr("%1 laser: jedna z wartości nie jest liczbą.").arg(laser);
    case CheckCode::LimitNotANumber:
        return Tr("Limit luster nie jest liczbą.");
    case CheckCode::Parity:
        // Even and odd are two whole sentences, so a translator never has to fit a single word
        // into a frame. With evenNeeded set and a value of 3, the text ends "potrzeba parzystej
        // liczby odbić, a jest 3."
        return (c.evenNeeded ? Tr("%1 laser: do wyjścia %2 potrzeba parzystej liczby odbić, a jest %3.")
                             : Tr("%1 laser: do wyjścia %2 potrzeba nieparzystej liczby odbić, a jest %3."))
            .arg(laser, field, Number(c.value));
    case CheckCode::NegativeBounces:
        return Tr("%1 laser: liczba odbić %2 jest ujemna.").arg(laser, Number(c.value));
    case CheckCode::NegativeSlashLimit:
        return Tr("Limit luster „/” jest ujemny (%1).").arg(Number(c.value));
    case CheckCode::NegativeBackslashLimit:
        return Tr("Limit luster „\\” jest ujemny (%1).").arg(Number(c.value));
    case CheckCode::NotAMode:
        return Tr("Tryb gry %1 nie jest jednym z 1, 2, 3, 5–9.").arg(Number(c.value));
    case CheckCode::LaserOffRing:
        return Tr("%1 laser na %2 nie stoi tuż przy krawędzi planszy.").arg(laser, field);
    case CheckCode::ExitOffRing:
        return Tr("%1 laser: wyjście %2 nie leży tuż przy krawędzi planszy.").arg(laser, field);
    case CheckCode::ExitOnLaser:
        return Tr("%1 laser: wyjście %2 jest polem samego lasera.").arg(laser, field);
    case CheckCode::LasersShareField:
        return Tr("%1 i %2 laser stoją na jednym polu %3.")
            .arg(laser, LaserName(c.otherLaser, NameForm::Inner), field);
    case CheckCode::ObjectBadType:
        return Tr("Obiekt nr %1: typ %2 nie jest od 1 do 3.").arg(Number(c.object), Number(c.value));
    case CheckCode::ObjectOffBoard:
        return Tr("Obiekt nr %1 na %2 leży poza planszą.").arg(Number(c.object), field);
    case CheckCode::ObjectOnLaser:
        // The laser is named again in the owner's form, because here it stands after "lasera" 's
        // field and not at the head of the sentence.
        return Tr("Obiekt nr %1 stoi na polu %2 lasera %3.")
            .arg(Number(c.object), LaserName(c.laser, NameForm::Owner), field);
    case CheckCode::ObjectsShareField:
        return Tr("Obiekty nr %1 i %2 leżą na jednym polu %3.").arg(Number(c.object), Number(c.otherObject), field);
    case CheckCode::ObjectsNotSaved:
        // Here value is the mode and count is the number of objects accepted.
        return Tr("Tryb %1 nie zapisuje obiektów startowych (zaakceptowano: %2).").arg(Number(c.value), Number(c.count));
    case CheckCode::FieldWithoutSector:
        return Tr("Pola bez sektora: %1, pierwsze %2.").arg(Number(c.count), field);
    case CheckCode::SectorWithoutFreeField:
        return Tr("Sektor %1 nie ma wolnego pola ani lustra startowego.").arg(Number(c.value));
    }
    // Reached only by a code that has no case above; a new code needs its own sentence or its
    // check shows as empty text.
    return QString();
}

}  // namespace texts
