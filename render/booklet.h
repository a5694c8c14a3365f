// A pack of levels as a booklet to print: a title page with the rules of play, the levels a
// chosen number to a page with their numbers, and their solutions on the last pages. Drawn on
// any paged device (QPdfWriter here and in raybench2-render, QPrinter in the editor); every text
// goes through the translations, so the booklet speaks the language the program runs in.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "picturefile.h"
#include "rules.h"
#include "solver.h"

class QPagedPaintDevice;

namespace render {

struct BookletOptions {
    QString title;
    int perPage = 4;          // levels on a page: 1, 2, 4 or 6 (anything else is taken as the nearest)
    bool solutions = true;    // the solutions on the last pages
    rb::SectorRule sectors = rb::SectorRule::None;  // the rule the levels are played (and solved) by
    // Each level's own rule, printed beside it, in place of `sectors` for the levels it covers.
    std::vector<rb::SectorRule> levelSectors;
    QStringList names;  // each level's name, its title when it has one
};

// The rules of play as the booklet prints them, one text a rule, in the program's language.
QStringList RulesOfPlay();

// The levels per page the booklet uses for the number asked: 1, 2, 4 or 6.
int BookletPerPage(int asked);

// The pages a booklet of this many levels has: the title page, the levels' pages, the solutions'.
int BookletPages(int levels, const BookletOptions& options);

// Draws the booklet on device from its first page on; returns the number of pages drawn, 0 when
// the device cannot be painted on. results are the solver's verdicts in the order of records;
// those missing are found here (with rb::Solve's default limits).
int DrawBooklet(QPagedPaintDevice& device, const std::vector<rb::TMapRecord>& records, const BookletOptions& options,
                const std::vector<rb::SolveResult>& results = {});

// The booklet as a PDF document (A4, portrait).
QByteArray BookletPdf(const std::vector<rb::TMapRecord>& records, const BookletOptions& options,
                      const std::vector<rb::SolveResult>& results = {});

}  // namespace render
