// The checks in words: every code has a sentence in both languages, exactly as the window and
// the checker have always shown it.
#include <gtest/gtest.h>

#include <set>

#include "check_cases.h"
#include "checktext.h"
#include "english.h"
#include "texts.h"

namespace {

using rb::Check;
using rb::CheckCode;
using rbtest::InEnglish;

// Holds the sentences that texts::CheckText builds from a Check to fixed Polish and English
// strings. A table of hand-made checks pins the exact wording, and a count of the codes in it is
// compared with rb::kCheckCodeCount. A second suite runs rb::CheckLevel on sample levels and looks
// for fragments in the words of the first check reported. Polish is what the texts give with no
// translator installed; English comes from making the same call inside InEnglish. The laser colour
// names are tested on their own at the end.
Check Make(CheckCode code, void (*fill)(Check&) = nullptr)
{
    // Whatever fill leaves alone keeps the defaults of Check, so a row sets only the values its
    // sentence needs.
    Check check;
    check.code = code;
    // Codes whose sentence takes no values, such as NoLaser, pass no fill, and calling a null
    // function pointer would be undefined.
    if (fill)
        fill(check);
    return check;
}

// The strings are literals that live as long as the program, so a copied row can keep bare
// pointers to them.
struct Wording {
    const char* name;
    Check check;
    const char* polish;
    const char* english;  // the checker's words, in its text and JSON output
};

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of Wording.
// Without it gtest would print a row as raw bytes.
void PrintTo(const Wording& w, std::ostream* out) { *out << w.name; }

// The lambdas capture nothing, which is what lets them convert to the plain function pointer Make
// takes. Some codes have two rows because a value changes the words and not just the numbers:
// Parity with evenNeeded true and value 1 gives "needs an even number of reflections, not 1", with
// evenNeeded false and value 2 "an odd number of reflections, not 2".
const Wording kWordings[] = {
    {"no laser", Make(CheckCode::NoLaser), "Na planszy nie ma żadnego lasera.", "There is no laser on the board."},
    {"bad direction", Make(CheckCode::BadDirection, [](Check& c) { c.laser = rb::Red, c.value = 0; }),
     "Czerwony laser: kierunek 0 nie jest od 1 do 4.", "Red laser: direction 0 is not 1 to 4."},
    {"beam misses", Make(CheckCode::BeamMisses, [](Check& c) { c.laser = rb::Yellow, c.field = {-1, 2}; }),
     "Żółty laser na (-1, 2) strzela obok planszy.", "Yellow laser at (-1, 2) fires past the board."},
    {"laser not a number", Make(CheckCode::LaserNotANumber, [](Check& c) { c.laser = rb::Green; }),
     "Zielony laser: jedna z wartości nie jest liczbą.", "Green laser: one of its values is not a number."},
    {"limit not a number", Make(CheckCode::LimitNotANumber), "Limit luster nie jest liczbą.",
     "A mirror limit is not a number."},
    {"parity even",
     Make(CheckCode::Parity, [](Check& c) { c.laser = rb::Green, c.field = {4, 3}, c.evenNeeded = true, c.value = 1; }),
     "Zielony laser: do wyjścia (4, 3) potrzeba parzystej liczby odbić, a jest 1.",
     "Green laser: exit (4, 3) needs an even number of reflections, not 1."},
    {"parity odd",
     Make(CheckCode::Parity, [](Check& c) { c.laser = rb::Blue, c.field = {2, -1}, c.evenNeeded = false, c.value = 2; }),
     "Niebieski laser: do wyjścia (2, -1) potrzeba nieparzystej liczby odbić, a jest 2.",
     "Blue laser: exit (2, -1) needs an odd number of reflections, not 2."},
    {"negative bounces", Make(CheckCode::NegativeBounces, [](Check& c) { c.laser = rb::Green, c.value = -2; }),
     "Zielony laser: liczba odbić -2 jest ujemna.", "Green laser: reflection count -2 is negative."},
    {"negative slash limit", Make(CheckCode::NegativeSlashLimit, [](Check& c) { c.value = -1; }),
     "Limit luster „/” jest ujemny (-1).", "The limit of '/' mirrors is negative (-1)."},
    {"negative backslash limit", Make(CheckCode::NegativeBackslashLimit, [](Check& c) { c.value = -3; }),
     "Limit luster „\\” jest ujemny (-3).", "The limit of '\\' mirrors is negative (-3)."},
    {"not a mode", Make(CheckCode::NotAMode, [](Check& c) { c.value = -2147483648LL; }),
     "Tryb gry -2147483648 nie jest jednym z 1, 2, 3, 5–9.", "Game mode -2147483648 is not one of 1, 2, 3, 5–9."},
    {"laser off the ring", Make(CheckCode::LaserOffRing, [](Check& c) { c.laser = rb::Red, c.field = {1, 1}; }),
     "Czerwony laser na (1, 1) nie stoi tuż przy krawędzi planszy.",
     "Red laser at (1, 1) is not beside an edge of the board."},
    {"exit off the ring", Make(CheckCode::ExitOffRing, [](Check& c) { c.laser = rb::Green, c.field = {-1, -1}; }),
     "Zielony laser: wyjście (-1, -1) nie leży tuż przy krawędzi planszy.",
     "Green laser: exit (-1, -1) is not beside an edge of the board."},
    {"exit on the laser", Make(CheckCode::ExitOnLaser, [](Check& c) { c.laser = rb::Yellow, c.field = {-1, 1}; }),
     "Żółty laser: wyjście (-1, 1) jest polem samego lasera.", "Yellow laser: exit (-1, 1) is the laser's own field."},
    {"lasers share a field",
     Make(CheckCode::LasersShareField, [](Check& c) { c.laser = rb::Green, c.otherLaser = rb::Blue, c.field = {-1, 1}; }),
     "Zielony i niebieski laser stoją na jednym polu (-1, 1).", "Green and blue lasers stand on one field (-1, 1)."},
    {"lasers share a field, later colours",
     Make(CheckCode::LasersShareField, [](Check& c) { c.laser = rb::Red, c.otherLaser = rb::Yellow, c.field = {0, 4}; }),
     "Czerwony i żółty laser stoją na jednym polu (0, 4).", "Red and yellow lasers stand on one field (0, 4)."},
    {"object of a bad type", Make(CheckCode::ObjectBadType, [](Check& c) { c.object = 1, c.value = 4; }),
     "Obiekt nr 1: typ 4 nie jest od 1 do 3.", "Object 1: type 4 is not 1 to 3."},
    {"object off the board", Make(CheckCode::ObjectOffBoard, [](Check& c) { c.object = 2, c.field = {4, 2}; }),
     "Obiekt nr 2 na (4, 2) leży poza planszą.", "Object 2 at (4, 2) is off the board."},
    {"object on a laser",
     Make(CheckCode::ObjectOnLaser, [](Check& c) { c.object = 1, c.laser = rb::Red, c.field = {1, 1}; }),
     "Obiekt nr 1 stoi na polu czerwonego lasera (1, 1).", "Object 1 stands on the red laser's field (1, 1)."},
    {"object on the yellow laser",
     Make(CheckCode::ObjectOnLaser, [](Check& c) { c.object = 10, c.laser = rb::Yellow, c.field = {0, 0}; }),
     "Obiekt nr 10 stoi na polu żółtego lasera (0, 0).", "Object 10 stands on the yellow laser's field (0, 0)."},
    {"objects share a field",
     Make(CheckCode::ObjectsShareField, [](Check& c) { c.object = 1, c.otherObject = 2, c.field = {0, 0}; }),
     "Obiekty nr 1 i 2 leżą na jednym polu (0, 0).", "Objects 1 and 2 lie on one field (0, 0)."},
    {"objects not saved", Make(CheckCode::ObjectsNotSaved, [](Check& c) { c.value = 6, c.count = 2; }),
     "Tryb 6 nie zapisuje obiektów startowych (zaakceptowano: 2).", "Mode 6 does not save start objects (2 accepted)."},
    {"field without a sector", Make(CheckCode::FieldWithoutSector, [](Check& c) { c.count = 1, c.field = {0, 3}; }),
     "Pola bez sektora: 1, pierwsze (0, 3).", "Fields without a sector: 1, the first (0, 3)."},
    {"sector without a free field", Make(CheckCode::SectorWithoutFreeField, [](Check& c) { c.value = 2; }),
     "Sektor 2 nie ma wolnego pola ani lustra startowego.", "Sector 2 has no free field and no start mirror."},
};

class CheckWording : public testing::TestWithParam<Wording> {};

TEST_P(CheckWording, IsTheSentenceOfEachLanguage)
{
    const Wording& w = GetParam();
    // toStdString gives UTF-8, so the Polish literals must be UTF-8 too. One side is a
    // std::string, so the contents are compared and not the pointers.
    EXPECT_EQ(texts::CheckText(w.check).toStdString(), w.polish);
    // The text has to be built inside the lambda, while the English translator is installed. Built
    // before the call, it would come back in Polish.
    EXPECT_EQ(InEnglish([&] { return texts::CheckText(w.check); }).toStdString(), w.english);
}

// gtest wants case names that differ and hold only letters, digits and underscores, while the
// rows' names have spaces and commas. The last argument is what turns a row into its case name.
INSTANTIATE_TEST_SUITE_P(Codes, CheckWording, testing::ValuesIn(kWordings), rbtest::CaseName());

// A plain TEST does not use the fixture of the same name: it is listed under CheckWording, and the
// rows under Codes/CheckWording.
TEST(CheckWording, EveryCodeHasWords)
{
    // A set, because several rows may share a code: the 24 rows above hold 21 different codes.
    std::set<int> worded;
    for (const Wording& w : kWordings)
        worded.insert(int(w.check.code));
    // When kCheckCodeCount grows with a new code, this fails until the table has a row for it.
    EXPECT_EQ(int(worded.size()), rb::kCheckCodeCount) << "a code without a row above";
    // Codes are taken to run from 0 without gaps. Each is tried with the default values of Check,
    // so a sentence must come out even when no field was filled in.
    for (int code = 0; code < rb::kCheckCodeCount; ++code)
        EXPECT_FALSE(texts::CheckText(Make(CheckCode(code))).isEmpty()) << code;
}

// The checks that levels give, in words: what the first one says, and every one in two
// different languages.
class LevelChecksInWords : public testing::TestWithParam<rbtest::CheckCase> {};

// A sample level that gives no checks passes without a comparison, as the loop has nothing to
// visit and the last block is skipped.
TEST_P(LevelChecksInWords, NameTheSlip)
{
    const rbtest::CheckCase& c = GetParam();
    const std::vector<Check> checks = rb::CheckLevel(c.level);
    for (const Check& k : checks) {
        // One level can give several checks, so a failure has to tell which code it belongs to.
        SCOPED_TRACE(rb::CheckName(k.code));
        const std::string polish = texts::CheckText(k).toStdString();
        const std::string english = InEnglish([&] { return texts::CheckText(k); }).toStdString();
        EXPECT_FALSE(polish.empty());
        EXPECT_FALSE(english.empty());
        // Qt returns the untranslated text when a translation has no entry for it, so a sentence
        // missing from the English one would show up as two equal strings.
        EXPECT_NE(polish, english);
    }
    // Only the first check is held to the expected fragments, so the order in which CheckLevel
    // reports matters: another check put ahead of the expected one fails the case.
    if (!checks.empty()) {
        const std::string polish = texts::CheckText(checks[0]).toStdString();
        const std::string english = InEnglish([&] { return texts::CheckText(checks[0]); }).toStdString();
        // A fragment is enough here, since the table above pins whole sentences. The full text is
        // printed when the fragment is not found.
        EXPECT_NE(polish.find(c.plHas), std::string::npos) << polish;
        EXPECT_NE(english.find(c.enHas), std::string::npos) << english;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelChecksInWords, testing::ValuesIn(rbtest::kCheckCases), rbtest::CaseName());

// Polish inflects the colour: Leading opens a sentence ("Żółty laser na"), Inner stands within one
// ("i żółty laser"), and Owner is the genitive ("polu żółtego lasera").
TEST(LaserNames, EachColourInEveryFormAndLanguage)
{
    using texts::NameForm;
    struct Row {
        rb::LaserColour laser;
        const char *leading, *inner, *owner;
        // English needs only two forms, so Inner and Owner are both compared with englishInner.
        const char *english, *englishInner;
    };
    const Row rows[] = {
        {rb::Green, "Zielony", "zielony", "zielonego", "Green", "green"},
        {rb::Red, "Czerwony", "czerwony", "czerwonego", "Red", "red"},
        {rb::Yellow, "Żółty", "żółty", "żółtego", "Yellow", "yellow"},
        {rb::Blue, "Niebieski", "niebieski", "niebieskiego", "Blue", "blue"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.english);
        EXPECT_EQ(texts::LaserName(r.laser, NameForm::Leading).toStdString(), r.leading);
        EXPECT_EQ(texts::LaserName(r.laser, NameForm::Inner).toStdString(), r.inner);
        EXPECT_EQ(texts::LaserName(r.laser, NameForm::Owner).toStdString(), r.owner);
        EXPECT_EQ(InEnglish([&] { return texts::LaserName(r.laser, NameForm::Leading); }).toStdString(), r.english);
        EXPECT_EQ(InEnglish([&] { return texts::LaserName(r.laser, NameForm::Inner); }).toStdString(), r.englishInner);
        EXPECT_EQ(InEnglish([&] { return texts::LaserName(r.laser, NameForm::Owner); }).toStdString(), r.englishInner);
    }
    // 7 is none of the four colours above. Such a value gives a question mark, and the call also
    // relies on the default of the form argument.
    EXPECT_EQ(texts::LaserName(rb::LaserColour(7)).toStdString(), "?");
}

}  // namespace
