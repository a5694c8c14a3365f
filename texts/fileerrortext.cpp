/*
 * Turns file and map reading errors into short phrases without a closing full stop, ready to be
 * set into a caller's message. Two tables hold the marked Polish texts: one is searched by errno,
 * the other is indexed by what the map reader expected. MapReadErrorText hands a failure of the
 * file itself to FileErrorText and words only errors in the content. Translation happens when a
 * phrase is asked for, not when the tables are built.
 */
#include "fileerrortext.h"

#include <QCoreApplication>
#include <cerrno>
#include <iterator>

namespace texts {

namespace {

QString Tr(const char* source)
{
    return QCoreApplication::translate("FileErrorText", source);
}

// The system's refusals that opening, reading, writing and renaming a map file or a picture can
// meet in a user's folders.
struct SystemReason {
    // The key of the search in FileErrorText. The order of the table does not matter as long as no
    // errno appears twice, because the first match wins.
    int errnoValue;
    const char* text;
};
const SystemReason kSystemReasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("FileErrorText", "nie ma takiego pliku ani folderu")},
    {EACCES, QT_TRANSLATE_NOOP("FileErrorText", "brak uprawnień")},
    {EPERM, QT_TRANSLATE_NOOP("FileErrorText", "system nie pozwala na tę operację")},
    {ENOSPC, QT_TRANSLATE_NOOP("FileErrorText", "brak miejsca na dysku")},
    {EROFS, QT_TRANSLATE_NOOP("FileErrorText", "dysk jest tylko do odczytu")},
    {EISDIR, QT_TRANSLATE_NOOP("FileErrorText", "to jest folder, nie plik")},
    {ENOTDIR, QT_TRANSLATE_NOOP("FileErrorText", "część ścieżki nie jest folderem")},
    {ENXIO, QT_TRANSLATE_NOOP("FileErrorText", "nie ma takiego urządzenia")},
    {EIO, QT_TRANSLATE_NOOP("FileErrorText", "dysk zgłosił błąd odczytu lub zapisu")},
    {EDQUOT, QT_TRANSLATE_NOOP("FileErrorText", "wyczerpany przydział miejsca na dysku")},
    {EFBIG, QT_TRANSLATE_NOOP("FileErrorText", "plik byłby za duży")},
    {ELOOP, QT_TRANSLATE_NOOP("FileErrorText", "za dużo dowiązań symbolicznych w ścieżce")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("FileErrorText", "nazwa pliku jest za długa")},
    {EMFILE, QT_TRANSLATE_NOOP("FileErrorText", "otwarto za dużo plików naraz")},
};

// What the reader expected, in the order of rb::MapExpected.
const char* const kExpected[] = {
    "",
    QT_TRANSLATE_NOOP("FileErrorText", "CR LF na końcu wiersza"),
    QT_TRANSLATE_NOOP("FileErrorText", "pustego wiersza"),
    QT_TRANSLATE_NOOP("FileErrorText", "rozmiaru planszy 2, 3 lub 4"),
    QT_TRANSLATE_NOOP("FileErrorText", "numeru sektora"),
    QT_TRANSLATE_NOOP("FileErrorText", "znacznika lasera 0 lub 1"),
    QT_TRANSLATE_NOOP("FileErrorText", "kolumny lasera"),
    QT_TRANSLATE_NOOP("FileErrorText", "wiersza lasera"),
    QT_TRANSLATE_NOOP("FileErrorText", "kierunku lasera"),
    QT_TRANSLATE_NOOP("FileErrorText", "kolumny wyjścia"),
    QT_TRANSLATE_NOOP("FileErrorText", "wiersza wyjścia"),
    QT_TRANSLATE_NOOP("FileErrorText", "trybu gry"),
    QT_TRANSLATE_NOOP("FileErrorText", "liczby odbić"),
    QT_TRANSLATE_NOOP("FileErrorText", "liczby luster '/'"),
    QT_TRANSLATE_NOOP("FileErrorText", "liczby luster '\\'"),
    QT_TRANSLATE_NOOP("FileErrorText", "liczby obiektów od 0 do 10"),
    QT_TRANSLATE_NOOP("FileErrorText", "kolumny obiektu"),
    QT_TRANSLATE_NOOP("FileErrorText", "wiersza obiektu"),
    QT_TRANSLATE_NOOP("FileErrorText", "typu obiektu"),
};
// Nineteen texts require ObjectType to have the value 18. An enumerator added before it without a
// text stops the build; two texts swapped do not, so the order has to be checked by eye. The texts
// are in the genitive where the grammar asks for it, since they follow "oczekiwano".
static_assert(std::size(kExpected) == static_cast<size_t>(rb::MapExpected::ObjectType) + 1);

}  // namespace

QString MapReadErrorText(const rb::MapReadError& error)
{
    // Checked first because a file that could not be read has no line or expected item worth
    // reporting.
    if (error.file.failed())
        return FileErrorText(error.file);
    const auto expected = static_cast<size_t>(error.expected);
    // The range test keeps a value beyond the table, such as an enumerator added after ObjectType,
    // from reading past its end. It gives an empty string, as for no error.
    if (error.expected == rb::MapExpected::Nothing || expected >= std::size(kExpected))
        return QString();
    QString text = Tr("wiersz %1: oczekiwano %2").arg(error.line).arg(Tr(kExpected[expected]));
    // What was found is filled into its own fragment and then appended. Text from the file that
    // happens to contain "%1" therefore cannot take the place of the line number or the expected
    // item. At the end of the file the result reads like "wiersz 12: oczekiwano trybu gry, a plik
    // się skończył".
    switch (error.found) {
    case rb::MapFound::Nothing: break;
    case rb::MapFound::Text: text += Tr(", jest '%1'").arg(QString::fromStdString(error.foundText)); break;
    case rb::MapFound::EndOfFile: text += Tr(", a plik się skończył"); break;
    }
    return text;
}

QString FileErrorText(const rb::FileError& error)
{
    switch (error.problem) {
    case rb::FileProblem::None: return QString();
    case rb::FileProblem::System:
        for (const SystemReason& reason : kSystemReasons)
            if (reason.errnoValue == error.sysErrno)
                return Tr(reason.text);
        // An errno the table lacks still reaches the user as a number: 71 on Linux gives "system
        // odmówił (błąd nr 71)".
        return Tr("system odmówił (błąd nr %1)").arg(error.sysErrno);
    case rb::FileProblem::NotRegularFile: return Tr("to nie jest zwykły plik");
    case rb::FileProblem::TooLarge: return Tr("plik jest większy niż jakikolwiek plik tego rodzaju");
    case rb::FileProblem::Incomplete: return Tr("plik okazał się krótszy, niż podał system (zmienił się w trakcie czytania albo dysk zawiódł)");
    case rb::FileProblem::LinkToBackup: return Tr("to łącze do własnej kopii zapasowej, którą zastępuje każde uruchomienie");
    // The 64 MiB is part of the sentence and is not filled in from the error, so a change of the
    // limit has to be made here and in the translations too.
    case rb::FileProblem::WouldBeTooLarge: return Tr("plik byłby większy niż 64 MiB, a tak dużej mapy nie odczyta ani edytor, ani narzędzia");
    }
    return QString();
}

QString NoMapText()
{
    return Tr("plik nie zawiera żadnej mapy");
}

QString MissingModuleText(const QString& module)
{
    return QCoreApplication::translate("FileErrorText", "nie można wczytać części programu '%1'").arg(module);
}

}  // namespace texts
