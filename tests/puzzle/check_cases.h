// The checks' table of cases: a level with a slip, the codes it must give in order, and words
// the first check's Polish and English sentences hold. The rules library's test asks for the
// codes, the wording library's test for the words.
#pragma once

#include <string>
#include <vector>

#include "checks.h"
#include "levelbuilder.h"

namespace rbtest {

using rb::Level;

// Each string is one row, the first being y = 0, and each character is one field. A dot is a free
// field; other characters put start objects there.
inline const std::vector<std::string> kEmpty4 = {"....", "....", "....", "...."};
// Position (-1, 1), direction 1 (to the right), exit (4, 1): the beam runs straight along row 1 of
// a 4 x 4 board, so alone it gives no code in mode 1. A sixth number, where a laser has one, is
// its reflection count.
inline const LaserAt kClean = {-1, 1, 1, 4, 1};
// Keeps a slot empty, since the place in the list sets the colour: green, red, yellow, blue. Thus
// {kClean, kAbsent, kAbsent, kClean} is a green and a blue laser. The two absent ones both stand
// at (0, 0), yet must not be reported as sharing a field.
inline const LaserAt kAbsent = {0, 0, 1, 0, 0, 0, false};

// A row with no codes demands that no check fires at all, so these rows catch checks that are too
// eager.
struct CheckCase {
    const char* name;
    Level level;
    std::vector<std::string> codes;  // exactly these, in this order
    // Which message these belong to follows from the order of codes: if the order changes, another
    // check comes first and the words must change with it.
    std::string plHas, enHas;        // some word of the first check's messages
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. Without it a failing case would be printed as raw bytes.
inline void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// Applies a slip to a copy inside the table's initialiser, for values a drawn board cannot
// express, such as an object of type 4. The plain function pointer accepts only lambdas that
// capture nothing.
inline Level Edit(Level level, void (*edit)(Level&))
{
    edit(level);
    return level;
}

inline const std::vector<std::string> kSectorsAll = {"1122", "1122", "3344", "3344"};
// Differs from kSectorsAll in one field: the dot in the last row leaves (0, 3) without a sector,
// the field the message must name as first.
inline const std::vector<std::string> kSectorsGap = {"1122", "1122", "3344", ".344"};

// Painting does not switch a sector rule on. With kSectorsGap and no rule given to MakeLevel, the
// level is still expected to give no code.
inline Level Painted(Level level, const std::vector<std::string>& sectors)
{
    PaintSectors(level, sectors);
    return level;
}

// Must stay below the constants it copies, as they are initialised in order of definition. Codes
// are grouped by kind, errors first, and by laser colour within a kind: the last row has two
// beam-misses, then two parity, before any warning. Parity follows from each reflection swapping
// horizontal and vertical: from (-1, 1) heading right, exit (4, 3) needs an even count and exit
// (2, -1) an odd one. In "2211" over "..S#" sector 1 holds only a mirror and a block, and the
// mirror already satisfies exactly one.
inline const CheckCase kCheckCases[] = {
    {"clean", MakeLevel(kEmpty4, 1, {kClean}), {}, "", ""},
    {"clean with every rule and value",
     Painted(Edit(MakeLevel({"....", "...S", "....", "#..."}, 9,
                            {{-1, 1, 1, 1, 4, 1}, {2, -1, 2, 4, 2, 3}, {4, 3, 3, -1, 2, 0}, {1, 4, 4, 1, -1, 2}},
                            rb::SectorRule::ExactlyOne),
                  [](Level& l) { l.record.MirrorsSlash = l.record.MirrorsBackslash = 0; }),
             kSectorsAll),
     {}, "", ""},
    {"no laser", MakeLevel(kEmpty4, 1, {}), {"no-laser"}, "lasera", "no laser"},
    {"bad direction", MakeLevel(kEmpty4, 1, {kClean, {-1, 2, 0, 4, 2}}), {"bad-direction"}, "Czerwony laser: kierunek 0",
     "Red laser: direction 0"},
    {"beam misses", MakeLevel(kEmpty4, 1, {kClean, kClean, {-1, 2, 3, 4, 2}}), {"beam-misses", "lasers-share-field"},
     "Żółty laser na (-1, 2)", "Yellow laser at (-1, 2)"},
    {"laser not a number",
     Edit(MakeLevel(kEmpty4, 2, {{-1, 1, 1, 1, 4, 2}}), [](Level& l) { l.unknownLaser[0] = true; }),
     {"laser-not-a-number"}, "Zielony", "Green"},
    {"limit not a number",
     Edit(MakeLevel(kEmpty4, 6, {{-1, 1, 1, 4, 1}}), [](Level& l) { l.unknownLimits = true; }),
     {"limit-not-a-number"}, "Limit luster", "mirror limit"},
    {"limit not a number, mode without limits",
     Edit(MakeLevel(kEmpty4, 1, {{-1, 1, 1, 4, 1}}), [](Level& l) { l.unknownLimits = true; }), {}, "", ""},
    {"parity: same axis, odd count", MakeLevel(kEmpty4, 2, {{-1, 1, 1, 4, 3, 1}}), {"parity"},
     "parzystej liczby odbić, a jest 1", "even number of reflections, not 1"},
    {"parity: other axis, even count", MakeLevel(kEmpty4, 7, {{-1, 1, 1, 2, -1, 2}}), {"parity"},
     "do wyjścia (2, -1) potrzeba nieparzystej", "exit (2, -1) needs an odd"},
    {"parity: a laser on the board", MakeLevel(kEmpty4, 5, {{-1, 0, 1, 4, 0}, {0, 2, 3, -1, 2, 1}}),
     {"parity", "laser-off-ring"}, "Czerwony", "Red"},
    {"negative values",
     Edit(MakeLevel(kEmpty4, 9, {{-1, 1, 1, 4, 1, -2}}),
          [](Level& l) {
              // With the laser's count of -2 this makes three negative values, hence the code
              // three times. The values differ so that the expected "-2" shows the laser's count
              // is reported before the mirror limits. Being even, -2 also suits the straight exit,
              // so parity has nothing to report.
              l.record.MirrorsSlash = -1;
              l.record.MirrorsBackslash = -3;
          }),
     {"negative-value", "negative-value", "negative-value"}, "-2", "-2"},
    {"mode 0", MakeLevel(kEmpty4, 0, {kClean}), {"not-a-mode"}, "Tryb gry 0", "Game mode 0"},
    {"mode 4", MakeLevel(kEmpty4, 4, {kClean}), {"not-a-mode"}, "4", "4"},
    {"mode -1", MakeLevel(kEmpty4, -1, {kClean}), {"not-a-mode"}, "-1", "-1"},
    {"laser off the ring", MakeLevel(kEmpty4, 1, {kClean, {1, 1, 1, 4, 1}}), {"laser-off-ring"},
     "Czerwony laser na (1, 1)", "Red laser at (1, 1)"},
    {"laser in a corner", MakeLevel(kEmpty4, 1, {{4, -1, 3, -1, 0}}), {"beam-misses", "laser-off-ring"}, "", ""},
    {"exit off the ring", MakeLevel(kEmpty4, 1, {{-1, 1, 1, -1, -1}}), {"exit-off-ring"}, "wyjście (-1, -1)",
     "exit (-1, -1)"},
    {"exit on the laser", MakeLevel(kEmpty4, 1, {{-1, 1, 1, -1, 1}}), {"exit-on-laser"}, "(-1, 1)", "(-1, 1)"},
    {"lasers share a field", MakeLevel(kEmpty4, 1, {kClean, kAbsent, kAbsent, kClean}), {"lasers-share-field"},
     "Zielony i niebieski laser", "Green and blue lasers"},
    {"object of a bad type", Edit(MakeLevel({"....", "....", "..S.", "...."}, 3, {kClean}),
                                  [](Level& l) { l.record.Objects[0].Type = 4; }),
     {"object-bad-type"}, "Obiekt nr 1: typ 4", "Object 1: type 4"},
    {"object off the board", Edit(MakeLevel({"....", "....", "S.S.", "...."}, 5, {kClean}),
                                  [](Level& l) { l.record.Objects[1].X = 4; }),
     {"object-off-board"}, "Obiekt nr 2 na (4, 2)", "Object 2 at (4, 2)"},
    {"object on a laser", MakeLevel({"....", ".#..", "....", "...."}, 8, {kClean, {1, 1, 4, 1, -1}}),
     {"laser-off-ring", "object-on-laser"}, "Czerwony", "Red"},
    {"objects share a field", Edit(MakeLevel({"S...", "....", "B...", "...."}, 3, {kClean}),
                                   [](Level& l) { l.record.Objects[1].Y = 0; }),
     {"objects-share-field"}, "Obiekty nr 1 i 2", "Objects 1 and 2"},
    {"objects beyond the accepted count are not looked at",
     Edit(MakeLevel({"S...", "....", "....", "...."}, 3, {kClean}), [](Level& l) { l.record.Objects[1] = {9, 9, 7}; }),
     {}, "", ""},
    {"objects not saved", Edit(MakeLevel(kEmpty4, 6, {kClean}), [](Level& l) { l.record.ObjectCount = 2; }),
     {"objects-not-saved"}, "Tryb 6", "Mode 6"},
    {"field without a sector", Painted(MakeLevel(kEmpty4, 1, {kClean}, rb::SectorRule::AtMostOne), kSectorsGap),
     {"field-without-sector"}, "Pola bez sektora: 1, pierwsze (0, 3)", "Fields without a sector: 1"},
    {"no sectors painted", MakeLevel(kEmpty4, 1, {kClean}, rb::SectorRule::ExactlyOne), {"field-without-sector"},
     "16", "16"},
    {"sectors ignored without a rule", Painted(MakeLevel(kEmpty4, 1, {kClean}), kSectorsGap), {}, "", ""},
    {"sector without a free field",
     Painted(MakeLevel({"..#.", "....", "....", "...."}, 3, {kClean, {1, 0, 2, 1, 4}}, rb::SectorRule::ExactlyOne),
             {"..1.", "....", "....", ".2.."}),
     {"laser-off-ring", "field-without-sector", "sector-without-free-field"}, "", ""},
    {"a start mirror fills a sector with no free field",
     Painted(MakeLevel({"..S#", "....", "....", "...."}, 3, {kClean}, rb::SectorRule::ExactlyOne),
             {"2211", "2222", "2222", "2222"}),
     {}, "", ""},
    {"a sector without a free field may stay empty under at most one",
     Painted(MakeLevel({"..##", "....", "....", "...."}, 3, {kClean}, rb::SectorRule::AtMostOne),
             {"2211", "2222", "2222", "2222"}),
     {}, "", ""},
    {"errors before warnings", Edit(MakeLevel(kEmpty4, 4, {}), [](Level& l) { l.record.ObjectCount = 1; }),
     {"no-laser", "not-a-mode", "objects-not-saved"}, "", ""},
    {"one check per laser in colour order",
     MakeLevel(kEmpty4, 2, {{-1, 1, 1, 1, -1, 0}, {5, 0, 1, 4, 0, 0}, {-1, 3, 1, 4, 3, 3}, {9, 9, 3, 9, 9}}),
     {"beam-misses", "beam-misses", "parity", "parity", "laser-off-ring", "laser-off-ring", "exit-off-ring",
      "exit-on-laser"},
     "Czerwony", "Red"},
};

}  // namespace rbtest
