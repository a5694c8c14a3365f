#include "checks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "beamgeometry.h"

namespace rb {

namespace {

// Colour names as the window's labels say them.
const char* const kLaserPl[kLaserCount] = {"Zielony", "Czerwony", "Żółty", "Niebieski"};
const char* const kLaserPlLower[kLaserCount] = {"zielony", "czerwony", "żółty", "niebieski"};
const char* const kLaserPlGenitive[kLaserCount] = {"zielonego", "czerwonego", "żółtego", "niebieskiego"};
const char* const kLaserEn[kLaserCount] = {"Green", "Red", "Yellow", "Blue"};

std::string Text(Field f) { return FieldText(f); }
std::string Text(int64_t n) { return std::to_string(n); }

Field LaserField(const TLaserRecord& l) { return {l.X, l.Y}; }
Field ExitField(const TLaserRecord& l) { return {l.ExitX, l.ExitY}; }

class CheckList {
public:
    void Error(const char* code, std::string pl, std::string en) { Add(Severity::Error, code, pl, en); }
    void Warning(const char* code, std::string pl, std::string en) { Add(Severity::Warning, code, pl, en); }
    std::vector<Check> Take() { return std::move(checks_); }

private:
    void Add(Severity severity, const char* code, std::string& pl, std::string& en)
    {
        checks_.push_back({severity, code, std::move(pl), std::move(en)});
    }
    std::vector<Check> checks_;
};

// The laser fires a beam that reaches the board (rules 2 and 3).
bool BeamReachesBoard(const TLaserRecord& l, int side)
{
    return FirstField(LaserField(l), ToDirection(l.Direction), side).has_value();
}

void LaserErrors(const Level& level, CheckList& out)
{
    const TMapRecord& r = level.record;
    const int side = PlaySide(r);
    const auto present = [&r](int c) { return bool(r.Lasers[c].Present); };
    const auto readable = [&](int c) { return present(c) && !level.LaserUnknown(c); };

    if (std::none_of(std::begin(r.Lasers), std::end(r.Lasers), [](const TLaserRecord& l) { return l.Present; }))
        out.Error("no-laser", "Na planszy nie ma żadnego lasera.", "There is no laser on the board.");

    for (int c = 0; c < kLaserCount; ++c)
        if (readable(c) && !ValidDirection(r.Lasers[c].Direction))
            out.Error("bad-direction",
                      std::string(kLaserPl[c]) + " laser: kierunek " + Text(r.Lasers[c].Direction) +
                          " nie jest od 1 do 4.",
                      std::string(kLaserEn[c]) + " laser: direction " + Text(r.Lasers[c].Direction) +
                          " is not 1 to 4.");

    for (int c = 0; c < kLaserCount; ++c) {
        const TLaserRecord& l = r.Lasers[c];
        if (readable(c) && ValidDirection(l.Direction) && !BeamReachesBoard(l, side))
            out.Error("beam-misses",
                      std::string(kLaserPl[c]) + " laser na " + Text(LaserField(l)) + " strzela obok planszy.",
                      std::string(kLaserEn[c]) + " laser at " + Text(LaserField(l)) + " fires past the board.");
    }

    // In the modes with counts the file carries every laser's count, an absent laser's too.
    for (int c = 0; c < kLaserCount; ++c)
        if ((present(c) || r.HasBounces()) && level.LaserUnknown(c))
            out.Error("laser-not-a-number", std::string(kLaserPl[c]) + " laser: jedna z wartości nie jest liczbą.",
                      std::string(kLaserEn[c]) + " laser: one of its values is not a number.");
    if (r.HasMirrorLimits() && level.unknownLimits)
        out.Error("limit-not-a-number", "Limit luster nie jest liczbą.", "A mirror limit is not a number.");

    if (r.HasBounces())
        for (int c = 0; c < kLaserCount; ++c) {
            const TLaserRecord& l = r.Lasers[c];
            const std::optional<Direction> leaving = LeavingDirection(ExitField(l), side);
            const int32_t count = r.Bounces[c];
            if (!readable(c) || !ValidDirection(l.Direction) || !BeamReachesBoard(l, side) || !leaving || count < 0)
                continue;
            // Every reflection swaps the axis the beam travels along.
            const bool even = Horizontal(ToDirection(l.Direction)) == Horizontal(*leaving);
            if ((count % 2 == 0) == even)
                continue;
            out.Error("parity",
                      std::string(kLaserPl[c]) + " laser: do wyjścia " + Text(ExitField(l)) + " potrzeba " +
                          (even ? "parzystej" : "nieparzystej") + " liczby odbić, a jest " + Text(count) + ".",
                      std::string(kLaserEn[c]) + " laser: exit " + Text(ExitField(l)) + " needs an " +
                          (even ? "even" : "odd") + " number of reflections, not " + Text(count) + ".");
        }

    if (r.HasBounces())
        for (int c = 0; c < kLaserCount; ++c)
            if (present(c) && r.Bounces[c] < 0)
                out.Error("negative-value",
                          std::string(kLaserPl[c]) + " laser: liczba odbić " + Text(r.Bounces[c]) + " jest ujemna.",
                          std::string(kLaserEn[c]) + " laser: reflection count " + Text(r.Bounces[c]) +
                              " is negative.");
    if (r.HasMirrorLimits()) {
        if (r.MirrorsSlash < 0)
            out.Error("negative-value", "Limit luster „/” jest ujemny (" + Text(r.MirrorsSlash) + ").",
                      "The limit of '/' mirrors is negative (" + Text(r.MirrorsSlash) + ").");
        if (r.MirrorsBackslash < 0)
            out.Error("negative-value", "Limit luster „\\” jest ujemny (" + Text(r.MirrorsBackslash) + ").",
                      "The limit of '\\' mirrors is negative (" + Text(r.MirrorsBackslash) + ").");
    }

    if (!IsPlayableMode(r.Mode))
        out.Error("not-a-mode", "Tryb gry " + Text(r.Mode) + " nie jest jednym z 1, 2, 3, 5–9.",
                  "Game mode " + Text(r.Mode) + " is not one of 1, 2, 3, 5–9.");
}

void LaserWarnings(const TMapRecord& r, CheckList& out)
{
    const auto present = [&r](int c) { return bool(r.Lasers[c].Present); };
    for (int c = 0; c < kLaserCount; ++c)
        if (present(c) && !OnRing(r, LaserField(r.Lasers[c])))
            out.Warning("laser-off-ring",
                        std::string(kLaserPl[c]) + " laser na " + Text(LaserField(r.Lasers[c])) +
                            " nie stoi tuż przy krawędzi planszy.",
                        std::string(kLaserEn[c]) + " laser at " + Text(LaserField(r.Lasers[c])) +
                            " is not beside an edge of the board.");
    for (int c = 0; c < kLaserCount; ++c)
        if (present(c) && !OnRing(r, ExitField(r.Lasers[c])))
            out.Warning("exit-off-ring",
                        std::string(kLaserPl[c]) + " laser: wyjście " + Text(ExitField(r.Lasers[c])) +
                            " nie leży tuż przy krawędzi planszy.",
                        std::string(kLaserEn[c]) + " laser: exit " + Text(ExitField(r.Lasers[c])) +
                            " is not beside an edge of the board.");
    for (int c = 0; c < kLaserCount; ++c)
        if (present(c) && ExitField(r.Lasers[c]) == LaserField(r.Lasers[c]))
            out.Warning("exit-on-laser",
                        std::string(kLaserPl[c]) + " laser: wyjście " + Text(ExitField(r.Lasers[c])) +
                            " jest polem samego lasera.",
                        std::string(kLaserEn[c]) + " laser: exit " + Text(ExitField(r.Lasers[c])) +
                            " is the laser's own field.");
    // One check per laser that stands where an earlier one stands, naming the first of them.
    for (int c = 1; c < kLaserCount; ++c) {
        if (!present(c))
            continue;
        for (int e = 0; e < c; ++e)
            if (present(e) && LaserField(r.Lasers[e]) == LaserField(r.Lasers[c])) {
                out.Warning("lasers-share-field",
                            std::string(kLaserPl[e]) + " i " + kLaserPlLower[c] + " laser stoją na jednym polu " +
                                Text(LaserField(r.Lasers[c])) + ".",
                            std::string(kLaserEn[e]) + " and " + LaserName(static_cast<LaserColour>(c)) + " lasers stand on one field " +
                                Text(LaserField(r.Lasers[c])) + ".");
                break;
            }
    }
}

void ObjectWarnings(const TMapRecord& r, CheckList& out)
{
    if (!r.HasStartObjects()) {
        if (r.ObjectCount > 0)
            out.Warning("objects-not-saved",
                        "Tryb " + Text(r.Mode) + " nie zapisuje obiektów startowych (zaakceptowano: " +
                            Text(r.ObjectCount) + ").",
                        "Mode " + Text(r.Mode) + " does not save start objects (" + Text(r.ObjectCount) +
                            " accepted).");
        return;
    }
    const int count = PlayObjectCount(r);
    const int side = PlaySide(r);
    const auto field = [&r](int i) { return Field{r.Objects[i].X, r.Objects[i].Y}; };
    const auto onBoard = [&](int i) { return OnBoard(field(i), side); };
    // Objects are numbered from 1, as the designer counts the accepted ones.
    for (int i = 0; i < count; ++i)
        if (r.Objects[i].Type < 1 || r.Objects[i].Type > 3)
            out.Warning("object-bad-type",
                        "Obiekt nr " + Text(i + 1) + ": typ " + Text(r.Objects[i].Type) + " nie jest od 1 do 3.",
                        "Object " + Text(i + 1) + ": type " + Text(r.Objects[i].Type) + " is not 1 to 3.");
    for (int i = 0; i < count; ++i)
        if (!onBoard(i))
            out.Warning("object-off-board", "Obiekt nr " + Text(i + 1) + " na " + Text(field(i)) + " leży poza planszą.",
                        "Object " + Text(i + 1) + " at " + Text(field(i)) + " is off the board.");
    // Off the board an object counts for nothing; the warning above already says so.
    for (int i = 0; i < count; ++i) {
        if (!onBoard(i))
            continue;
        for (int c = 0; c < kLaserCount; ++c)
            if (r.Lasers[c].Present && LaserField(r.Lasers[c]) == field(i)) {
                out.Warning("object-on-laser",
                            "Obiekt nr " + Text(i + 1) + " stoi na polu " + kLaserPlGenitive[c] + " lasera " +
                                Text(field(i)) + ".",
                            "Object " + Text(i + 1) + " stands on the " + LaserName(static_cast<LaserColour>(c)) + " laser's field " +
                                Text(field(i)) + ".");
                break;
            }
    }
    for (int i = 1; i < count; ++i) {
        if (!onBoard(i))
            continue;
        for (int e = 0; e < i; ++e)
            if (field(e) == field(i)) {
                out.Warning("objects-share-field",
                            "Obiekty nr " + Text(e + 1) + " i " + Text(i + 1) + " leżą na jednym polu " +
                                Text(field(i)) + ".",
                            "Objects " + Text(e + 1) + " and " + Text(i + 1) + " lie on one field " + Text(field(i)) +
                                ".");
                break;
            }
    }
}

void SectorWarnings(const Level& level, CheckList& out)
{
    if (level.sectors == SectorRule::None)
        return;
    const TMapRecord& r = level.record;
    const StartBoard board = MakeStartBoard(r);
    int unpainted = 0;
    Field firstUnpainted;
    for (int y = 0; y < board.side; ++y)
        for (int x = 0; x < board.side; ++x)
            if (SectorOf(r, {x, y}) == 0 && unpainted++ == 0)
                firstUnpainted = {x, y};
    if (unpainted > 0)
        out.Warning("field-without-sector",
                    "Pola bez sektora: " + Text(unpainted) + ", pierwsze " + Text(firstUnpainted) + ".",
                    "Fields without a sector: " + Text(unpainted) + ", the first " + Text(firstUnpainted) + ".");
    if (level.sectors != SectorRule::ExactlyOne)
        return;

    // Sectors in ascending number, each with whether it can ever hold a mirror.
    struct Sector {
        int32_t number;
        bool canHold;
    };
    std::vector<Sector> sectors;
    for (int x = 0; x < board.side; ++x)
        for (int y = 0; y < board.side; ++y) {
            const int32_t s = SectorOf(r, {x, y});
            if (s == 0)
                continue;
            const Piece p = board.pieces[x][y];
            const bool canHold = board.Free({x, y}) || p == Piece::Slash || p == Piece::Backslash;
            const auto known = std::find_if(sectors.begin(), sectors.end(), [s](const Sector& k) { return k.number == s; });
            if (known == sectors.end())
                sectors.push_back({s, canHold});
            else
                known->canHold = known->canHold || canHold;
        }
    std::sort(sectors.begin(), sectors.end(), [](const Sector& a, const Sector& b) { return a.number < b.number; });
    for (const Sector& s : sectors)
        if (!s.canHold)
            out.Warning("sector-without-free-field",
                        "Sektor " + Text(s.number) + " nie ma wolnego pola ani lustra startowego.",
                        "Sector " + Text(s.number) + " has no free field and no start mirror.");
}

}  // namespace

std::vector<Check> CheckLevel(const Level& level)
{
    CheckList out;
    LaserErrors(level, out);
    LaserWarnings(level.record, out);
    ObjectWarnings(level.record, out);
    SectorWarnings(level, out);
    return out.Take();
}

bool OnRing(const TMapRecord& record, Field f)
{
    return LeavingDirection(f, PlaySide(record)).has_value();
}

}  // namespace rb
