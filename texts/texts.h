// The words the libraries' codes are shown in. Every function here gives its Polish source text
// through QCoreApplication::translate, so the language is the one whose translation is installed.
#pragma once

#include <QObject>
#include <QString>

#include "vocabulary.h"

namespace texts {

// Installs the English translation of these texts (built into the library) in the running
// application for as long as `owner` lives (a window, or the application itself); false when it
// could not be loaded. Needs a QCoreApplication.
// Qt's own words (the standard buttons, the file dialog) go back to English with it.
bool InstallEnglish(QObject* owner);

// Installs Qt's own Polish words (qtbase_pl, and qt_pl where present, from Qt's translations
// folder) in the running application, once however often it is called; false when they are not
// installed. InstallEnglish takes them out again.
bool InstallQtPolish();

// A field as every text writes it: "(x, y)".
QString FieldText(rb::Field field);

// How a laser's colour is written: as a sentence or a line starts ("Zielony", "Green"), inside a
// sentence ("zielony", "green"), and as the owner of something ("zielonego", "green").
enum class NameForm { Leading, Inner, Owner };
QString LaserName(rb::LaserColour laser, NameForm form = NameForm::Leading);

}  // namespace texts
