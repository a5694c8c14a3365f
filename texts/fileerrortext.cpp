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

}  // namespace

QString FileErrorText(const rb::FileError& error)
{
    switch (error.problem) {
    case rb::FileProblem::None: return QString();
    case rb::FileProblem::System:
        for (const SystemReason& reason : kSystemReasons)
            if (reason.errnoValue == error.sysErrno)
                return Tr(reason.text);
        return Tr("system odmówił (błąd nr %1)").arg(error.sysErrno);
    case rb::FileProblem::NotRegularFile: return Tr("to nie jest zwykły plik");
    case rb::FileProblem::TooLarge: return Tr("plik jest większy niż jakikolwiek plik tego rodzaju");
    case rb::FileProblem::Incomplete: return Tr("plik okazał się krótszy, niż podał system (zmienił się w trakcie czytania albo dysk zawiódł)");
    }
    return QString();
}

}  // namespace texts
