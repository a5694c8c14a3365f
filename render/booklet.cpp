#include "booklet.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "documentfont.h"
#include "texts.h"

namespace render {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("Booklet", text);
}

// The rules of play, as the editor assumes them, in words a player on paper can follow.
const char* const kRules[] = {
    QT_TRANSLATE_NOOP("Booklet", "Plansza ma N = 2 x Size pól na bok; pole (x, y) leży na planszy, gdy 0 <= x, y < N."),
    QT_TRANSLATE_NOOP("Booklet", "Obecny laser stoi na swoim polu i strzela w swoim kierunku (1 w prawo, 2 w dół, "
                                 "3 w lewo, 4 w górę). Laser o kierunku spoza 1 do 4 nie wysyła promienia."),
    QT_TRANSLATE_NOOP("Booklet", "Promień opuszcza pole lasera, nie działając na nie. Poza planszą przechodzi nad "
                                 "polami, aż wejdzie na planszę; jeśli jego linia nigdy nie wchodzi na planszę, "
                                 "omija ją."),
    QT_TRANSLATE_NOOP("Booklet", "Na planszy puste pole przepuszcza promień; lustro '/' zmienia ruch w prawo w ruch w "
                                 "górę, w górę w prawo, w lewo w dół, w dół w lewo; lustro '\\' zmienia ruch w prawo "
                                 "w ruch w dół, w dół w prawo, w lewo w górę, w górę w lewo; każdy skręt to jedno "
                                 "odbicie; blok zatrzymuje promień. Lustra są dwustronne i działają na każdy promień; "
                                 "promienie krzyżują się i przechodzą nad polami laserów."),
    QT_TRANSLATE_NOOP("Booklet", "Promień wychodzi na pierwszym polu poza planszą, do którego dotrze po wejściu na "
                                 "planszę. Promień, który dociera do pola w kierunku, jaki już tam miał, zapętla się."),
    QT_TRANSLATE_NOOP("Booklet", "Obiekty startowe liczą się tylko w trybach, które je mają (3, 5, 8, 9): pierwsze "
                                 "ObjectCount z nich, na planszy, typu 1 ('/'), 2 ('\\') lub 3 (blok); z dwóch na "
                                 "jednym polu liczy się przyjęty później."),
    QT_TRANSLATE_NOOP("Booklet", "Obecny laser jest spełniony, gdy jego promień wychodzi na jego polu wyjścia, a w "
                                 "trybach z liczbą odbić (2, 5, 7, 9) odbił się dokładnie tyle razy."),
    QT_TRANSLATE_NOOP("Booklet", "Gracz stawia lustra '/' i '\\' na wolnych polach: na planszy, bez liczącego się "
                                 "obiektu startowego i bez obecnego lasera. W trybach z limitem luster (6 do 9) "
                                 "najwyżej MirrorsSlash luster '/' i najwyżej MirrorsBackslash luster '\\'; w "
                                 "pozostałych trybach dowolnie wiele."),
    QT_TRANSLATE_NOOP("Booklet", "Sektory: projektant wybiera regułę sektorów: brak, najwyżej jedno lustro w sektorze "
                                 "albo dokładnie jedno lustro w sektorze. Liczą się lustra obiektów startowych i "
                                 "postawione; pola sektora 0 nie należą do żadnego sektora."),
    QT_TRANSLATE_NOOP("Booklet", "Poziom jest rozwiązany, gdy każdy obecny laser jest spełniony, a postawione lustra "
                                 "mieszczą się w limitach i w regule sektorów."),
};

QString SectorRuleText(rb::SectorRule rule)
{
    switch (rule) {
    case rb::SectorRule::None: return Tr("Reguła sektorów: brak.");
    case rb::SectorRule::AtMostOne: return Tr("Reguła sektorów: najwyżej jedno lustro w sektorze.");
    case rb::SectorRule::ExactlyOne: return Tr("Reguła sektorów: dokładnie jedno lustro w sektorze.");
    }
    return {};
}

// What a player needs beside the picture: the mirror limits and the reflection counts.
QString LevelFacts(const rb::TMapRecord& record)
{
    QStringList facts;
    if (record.HasMirrorLimits())
        facts << Tr("lustra: '/' najwyżej %1, '\\' najwyżej %2").arg(record.MirrorsSlash).arg(record.MirrorsBackslash);
    if (record.HasBounces()) {
        QStringList counts;
        for (int i = 0; i < rb::kLaserCount; ++i)
            if (record.Lasers[i].Present)
                counts << QStringLiteral("%1 %2")
                              .arg(texts::LaserName(static_cast<rb::LaserColour>(i), texts::NameForm::Inner))
                              .arg(record.Bounces[i]);
        if (!counts.isEmpty())
            facts << Tr("odbicia: %1").arg(counts.join(QStringLiteral(", ")));
    }
    return facts.join(QStringLiteral("; "));
}

// Columns and rows of the levels on a page.
QSize Grid(int perPage)
{
    switch (perPage) {
    case 1: return {1, 1};
    case 2: return {1, 2};
    case 4: return {2, 2};
    default: return {2, 3};
    }
}

// Draws text wrapped in rect, in the largest size up to pixels at which it fits; returns the
// height it took.
double DrawFitted(QPainter& painter, const QRectF& rect, const QString& text, double pixels, bool bold = false)
{
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    QFont font = DocumentFont(pixels, bold);
    QRectF needed;
    for (;;) {
        needed = QFontMetricsF(font, painter.device()).boundingRect(rect, flags, text);
        if (needed.height() <= rect.height() || font.pixelSize() <= 4)
            break;
        font.setPixelSize(std::max(4, font.pixelSize() * 9 / 10));
    }
    painter.setFont(font);
    painter.drawText(rect, flags, text);
    return std::min(needed.height(), rect.height());
}

class BookletPainter {
public:
    BookletPainter(QPagedPaintDevice& device, QPainter& painter) : device_(device), painter_(painter)
    {
        page_ = QRectF(0, 0, device.width(), device.height());
        unit_ = page_.height() / 100;  // type and gaps follow the page, whatever its resolution
    }

    void TitlePage(const QString& title, int levels, rb::SectorRule sectors)
    {
        painter_.setPen(Qt::black);
        double y = page_.top();
        y += DrawFitted(painter_, QRectF(page_.left(), y, page_.width(), unit_ * 8), title, unit_ * 4, true);
        y += unit_;
        y += DrawFitted(painter_, QRectF(page_.left(), y, page_.width(), unit_ * 3),
                        Tr("Poziomów: %1. %2").arg(levels).arg(SectorRuleText(sectors)), unit_ * 1.6);
        y += unit_ * 2;
        y += DrawFitted(painter_, QRectF(page_.left(), y, page_.width(), unit_ * 4), Tr("Zasady gry"), unit_ * 2.4, true);
        y += unit_;
        QStringList rules = RulesOfPlay();
        for (qsizetype i = 0; i < rules.size(); ++i)
            rules[i] = QStringLiteral("%1. %2").arg(i + 1).arg(rules[i]);
        DrawFitted(painter_, QRectF(page_.left(), y, page_.width(), page_.bottom() - y), rules.join(QStringLiteral("\n\n")),
                   unit_ * 1.5);
    }

    // A page of levels, cells filled in order; drawCell draws one into its rectangle.
    template <typename DrawCell>
    void LevelPage(int first, int count, int perPage, DrawCell drawCell)
    {
        const QSize grid = Grid(perPage);
        const double gap = unit_ * 2;
        const double cellWidth = (page_.width() - gap * (grid.width() - 1)) / grid.width();
        const double cellHeight = (page_.height() - gap * (grid.height() - 1)) / grid.height();
        for (int i = 0; i < count; ++i) {
            const int column = i % grid.width();
            const int row = i / grid.width();
            drawCell(first + i, QRectF(page_.left() + column * (cellWidth + gap), page_.top() + row * (cellHeight + gap),
                                       cellWidth, cellHeight));
        }
    }

    // The caption above a level and its picture below, as large as the rest of the cell allows.
    void Level(const QRectF& cell, const QString& caption, const QString& facts, const LevelPicture* picture,
               const QString& instead)
    {
        painter_.setPen(Qt::black);
        double y = cell.top();
        y += DrawFitted(painter_, QRectF(cell.left(), y, cell.width(), unit_ * 3), caption, unit_ * 2, true);
        if (!facts.isEmpty())
            y += DrawFitted(painter_, QRectF(cell.left(), y, cell.width(), unit_ * 3), facts, unit_ * 1.3);
        y += unit_ * 0.5;
        const QRectF area(cell.left(), y, cell.width(), cell.bottom() - y);
        if (picture) {
            LevelRenderer renderer(*picture);
            renderer.SetDocumentText(false);
            BoardGeometry geometry = renderer.Geometry(area.size(), false);
            // Top-centred under the caption rather than in the middle of the cell.
            geometry = BoardGeometry::Fixed(geometry.Side(), geometry.FieldPixels(), geometry.Ring(),
                                            QPointF(area.left() + geometry.Origin().x(), area.top()));
            renderer.Draw(painter_, geometry);
        } else {
            DrawFitted(painter_, area, instead, unit_ * 1.6);
        }
    }

private:
    QPagedPaintDevice& device_;
    QPainter& painter_;
    QRectF page_;
    double unit_ = 1;
};

QString SolutionMark(rb::Verdict verdict)
{
    switch (verdict) {
    case rb::Verdict::Unsolvable: return Tr("Brak rozwiązania.");
    case rb::Verdict::Several: return Tr("Kilka rozwiązań: poziom nie ma jednego rozwiązania.");
    case rb::Verdict::Unknown: return Tr("Nie wiadomo (przekroczono limit szukania).");
    case rb::Verdict::Unique: break;
    }
    return {};
}

}  // namespace

QStringList RulesOfPlay()
{
    QStringList rules;
    for (const char* rule : kRules)
        rules << Tr(rule);
    return rules;
}

int BookletPerPage(int asked)
{
    if (asked <= 1)
        return 1;
    if (asked <= 2)
        return 2;
    if (asked <= 4)
        return 4;
    return 6;
}

int BookletPages(int levels, const BookletOptions& options)
{
    const int perPage = BookletPerPage(options.perPage);
    const int levelPages = (std::max(0, levels) + perPage - 1) / perPage;
    return 1 + levelPages + (options.solutions ? levelPages : 0);
}

int DrawBooklet(QPagedPaintDevice& device, const std::vector<rb::TMapRecord>& records, const BookletOptions& options,
                const std::vector<rb::SolveResult>& results)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    BookletPainter booklet(device, painter);
    const int perPage = BookletPerPage(options.perPage);
    const int count = static_cast<int>(records.size());
    auto levelOf = [&](int i) {
        rb::Level level;
        level.record = records[i];
        level.sectors = options.sectors;
        return level;
    };
    auto caption = [](int i) { return Tr("Poziom %1").arg(i + 1); };

    int pages = 1;
    booklet.TitlePage(options.title, count, options.sectors);
    for (int first = 0; first < count; first += perPage) {
        device.newPage();
        ++pages;
        booklet.LevelPage(first, std::min(perPage, count - first), perPage, [&](int i, const QRectF& cell) {
            const LevelPicture picture = MakeLevelPicture(levelOf(i), {});
            booklet.Level(cell, caption(i), LevelFacts(records[i]), &picture, {});
        });
    }
    if (options.solutions) {
        for (int first = 0; first < count; first += perPage) {
            device.newPage();
            ++pages;
            booklet.LevelPage(first, std::min(perPage, count - first), perPage, [&](int i, const QRectF& cell) {
                const rb::Level level = levelOf(i);
                const rb::SolveResult result = i < static_cast<int>(results.size()) ? results[i] : rb::Solve(level);
                const QString title = Tr("Poziom %1: rozwiązanie").arg(i + 1);
                if (result.verdict == rb::Verdict::Unique) {
                    const LevelPicture picture = MakeLevelPicture(level, {true, true, 1}, result);
                    booklet.Level(cell, title, {}, &picture, {});
                } else {
                    booklet.Level(cell, title, {}, nullptr, SolutionMark(result.verdict));
                }
            });
        }
    }
    painter.end();
    return pages;
}

QByteArray BookletPdf(const std::vector<rb::TMapRecord>& records, const BookletOptions& options,
                      const std::vector<rb::SolveResult>& results)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
        pdf.setTitle(options.title);
        pdf.setCreator(QStringLiteral("Raybench 2"));
        if (DrawBooklet(pdf, records, options, results) == 0)
            return {};
    }
    return bytes;
}

}  // namespace render
