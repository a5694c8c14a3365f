// Why a file could not be read or written, in words of both languages: never the system's
// English inside a Polish sentence.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "english.h"
#include "fileerrortext.h"
#include "mapfile.h"
#include "mapreader.h"

namespace {

using rbtest::InEnglish;

// Holds the texts about file trouble to fixed words in both languages: system errors by errno, the
// program's own file problems, map bytes that cannot be read, an empty map file and a module that
// does not load. File errors are made by hand through rb::FileError, while the first read errors
// come from running rb::ParseMapFile on short byte strings. For those read errors the English is
// compared with the reader's own message, so the translation and rb::EnglishText have to change
// together. InEnglish has its translator installed only while its lambda runs; outside it the
// texts are Polish.
TEST(FileErrorText, EachSystemErrorAUserCanMeetHasItsOwnWords)
{
    struct Row {
        int errnoValue;
        const char *polish, *english;
    };
    const Row rows[] = {
        {ENOENT, "nie ma takiego pliku ani folderu", "no such file or folder"},
        {EACCES, "brak uprawnień", "permission denied"},
        {EPERM, "system nie pozwala na tę operację", "the system does not allow it"},
        {ENOSPC, "brak miejsca na dysku", "no space left on the disk"},
        {EROFS, "dysk jest tylko do odczytu", "the disk is read-only"},
        {EISDIR, "to jest folder, nie plik", "it is a folder, not a file"},
        {ENOTDIR, "część ścieżki nie jest folderem", "a part of the path is not a folder"},
        {ENXIO, "nie ma takiego urządzenia", "no such device"},
        {EIO, "dysk zgłosił błąd odczytu lub zapisu", "the disk reported a read or write error"},
        {EDQUOT, "wyczerpany przydział miejsca na dysku", "the disk quota is used up"},
        {EFBIG, "plik byłby za duży", "the file would be too large"},
        {ELOOP, "za dużo dowiązań symbolicznych w ścieżce", "too many symbolic links in the path"},
        {ENAMETOOLONG, "nazwa pliku jest za długa", "the file name is too long"},
        {EMFILE, "otwarto za dużo plików naraz", "too many files are open"},
    };
    // These gather the expected words of the rows already visited, to show that no two errno
    // values share a sentence.
    std::set<std::string> polishSeen, englishSeen;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.english);
        const rb::FileError error = rb::FileError::System(r.errnoValue);
        EXPECT_EQ(texts::FileErrorText(error).toStdString(), r.polish);
        EXPECT_EQ(InEnglish([&] { return texts::FileErrorText(error); }).toStdString(), r.english);
        // insert reports false in second when the string is already in the set, so a repeated
        // sentence fails at the row that repeats it.
        EXPECT_TRUE(polishSeen.insert(r.polish).second);
        EXPECT_TRUE(englishSeen.insert(r.english).second);
    }
}

TEST(FileErrorText, EveryOtherProblemReadsWellInBothLanguages)
{
    struct Row {
        rb::FileError error;
        const char *polish, *english;
    };
    // ETXTBSY stands for an errno without words of its own, where the text falls back to naming
    // the number. A default FileError holds no problem and gives an empty text in both languages.
    const Row rows[] = {
        {rb::FileError::System(ETXTBSY), "system odmówił (błąd nr " "26" ")", "the system refused (error 26)"},
        {rb::FileError::Of(rb::FileProblem::NotRegularFile), "to nie jest zwykły plik", "not a regular file"},
        {rb::FileError::Of(rb::FileProblem::TooLarge), "plik jest większy niż jakikolwiek plik tego rodzaju",
         "the file is larger than any file of its kind"},
        {rb::FileError::Of(rb::FileProblem::Incomplete),
         "plik okazał się krótszy, niż podał system (zmienił się w trakcie czytania albo dysk zawiódł)",
         "the file turned out shorter than the system said (it changed while being read, or the disk failed)"},
        {rb::FileError::Of(rb::FileProblem::LinkToBackup),
         "to łącze do własnej kopii zapasowej, którą zastępuje każde uruchomienie",
         "it is a link to its own backup, which every start replaces"},
        {rb::FileError::Of(rb::FileProblem::WouldBeTooLarge),
         "plik byłby większy niż 64 MiB, a tak dużej mapy nie odczyta ani edytor, ani narzędzia",
         "the file would be larger than 64 MiB, and neither the editor nor the tools read a map that large"},
        {rb::FileError{}, "", ""},
    };
    // Checked while compiling, so a platform that numbers ETXTBSY differently stops the build
    // instead of failing the row at run time.
    static_assert(ETXTBSY == 26, "the row above names Linux's number");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.english);
        EXPECT_EQ(texts::FileErrorText(r.error).toStdString(), r.polish);
        EXPECT_EQ(InEnglish([&] { return texts::FileErrorText(r.error); }).toStdString(), r.english);
    }
}

// Why bytes are no map file, for every kind of line the reader expects: Polish in the Polish
// window, and in English exactly the reader's own English message, which the checker prints.
TEST(MapReadErrorText, EveryExpectedLineInBothLanguages)
{
    const std::string cut = rb::FormatMapRecord(rb::TMapRecord{});
    struct Row {
        std::string bytes;
        const char* polish;
    };
    const Row rows[] = {
        {"hello\r\n", "wiersz 1: oczekiwano rozmiaru planszy 2, 3 lub 4, jest 'hello'"},
        {"2\n", "wiersz 1: oczekiwano CR LF na końcu wiersza"},
        {"2\r\nx\r\n", "wiersz 2: oczekiwano pustego wiersza, jest 'x'"},
        {"2\r\n\r\n", "wiersz 3: oczekiwano numeru sektora, a plik się skończył"},
        {cut.substr(0, cut.size() - 5), "wiersz 25: oczekiwano trybu gry, a plik się skończył"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.polish);
        const rb::MapReadResult read = rb::ParseMapFile(r.bytes);
        // ASSERT leaves the test at once, so the failure and error fields are not looked at after
        // a read that worked.
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(texts::MapReadErrorText(read.failure).toStdString(), r.polish);
        EXPECT_EQ(InEnglish([&] { return texts::MapReadErrorText(read.failure); }).toStdString(), read.error);
    }
    // Every value of the enum has words in both languages, and the English is the reader's.
    for (int e = int(rb::MapExpected::LineEnd); e <= int(rb::MapExpected::ObjectType); ++e) {
        // Errors are made by hand here, as no bytes are needed to reach each expectation. The loop
        // runs from LineEnd to ObjectType, so these must stay the first and last values of the
        // enum for new ones to be covered.
        rb::MapReadError error;
        error.line = 7;
        error.expected = rb::MapExpected(e);
        SCOPED_TRACE(rb::EnglishText(error.expected));
        // The exact Polish is not pinned for each value, only that it differs from the English.
        EXPECT_NE(texts::MapReadErrorText(error).toStdString(), rb::EnglishText(error));
        EXPECT_EQ(InEnglish([&] { return texts::MapReadErrorText(error); }).toStdString(), rb::EnglishText(error));
    }
}

TEST(NoMapText, InBothLanguages)
{
    EXPECT_EQ(texts::NoMapText().toStdString(), "plik nie zawiera żadnej mapy");
    EXPECT_EQ(InEnglish([] { return texts::NoMapText(); }).toStdString(), "the file holds no map");
}

TEST(MissingModuleText, NamesTheModuleInBothLanguages)
{
    // The module's name goes into both sentences unchanged, between quotes.
    const QString module = QStringLiteral("raybench2-svg");
    EXPECT_EQ(texts::MissingModuleText(module).toStdString(), "nie można wczytać części programu 'raybench2-svg'");
    EXPECT_EQ(InEnglish([&] { return texts::MissingModuleText(module); }).toStdString(),
              "the part of the program 'raybench2-svg' cannot be loaded");
}

}  // namespace
