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
#include <cmath>
#include <limits>
#include <optional>

#include "booklettext.h"
#include "checks.h"
#include "documentfont.h"

namespace render {

namespace {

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

// Type smaller than this is hard to read on paper, whatever the page holds.
constexpr double kMinPoints = 8;

int MinPixels(const QPainter& painter)
{
    return static_cast<int>(std::ceil(kMinPoints * painter.device()->logicalDpiY() / 72.0));
}

// Draws text wrapped in rect, in the largest size up to pixels at which it fits, but never under
// kMinPoints: text that does not fit then runs below rect, down to maxHeight at the most, where it
// is cut short with an ellipsis. Returns the height it took.
double DrawFitted(QPainter& painter, const QRectF& rect, QString text, double pixels, bool bold = false,
                  double maxHeight = std::numeric_limits<double>::infinity())
{
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const int minPixels = MinPixels(painter);
    QFont font = DocumentFont(std::max<double>(pixels, minPixels), bold);
    const auto heightOf = [&](const QString& t) {
        return QFontMetricsF(font, painter.device()).boundingRect(rect, flags, t).height();
    };
    double needed = 0;
    for (;;) {
        needed = heightOf(text);
        if (needed <= rect.height() || font.pixelSize() <= minPixels)
            break;
        font.setPixelSize(std::max(minPixels, font.pixelSize() * 9 / 10));
    }
    if (needed > maxHeight) {
        // The longest beginning that fits with the ellipsis after it.
        qsizetype fits = 0;
        for (qsizetype low = 0, high = text.size(); low <= high;) {
            const qsizetype middle = (low + high) / 2;
            if (heightOf(text.left(middle) + QChar(0x2026)) <= maxHeight) {
                fits = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        text = text.left(fits) + QChar(0x2026);
        needed = heightOf(text);
    }
    painter.setFont(font);
    painter.drawText(QRectF(rect.topLeft(), QSizeF(rect.width(), std::max(rect.height(), needed))), flags, text);
    return needed;
}

class BookletPainter {
public:
    BookletPainter(QPagedPaintDevice& device, QPainter& painter) : device_(device), painter_(painter)
    {
        page_ = QRectF(0, 0, device.width(), device.height());
        unit_ = page_.height() / 100;  // type and gaps follow the page, whatever its resolution
    }

    // sectors: the one rule of every level, none when they differ (each level then says its own).
    void TitlePage(const QString& title, int levels, std::optional<rb::SectorRule> sectors)
    {
        painter_.setPen(Qt::black);
        double y = page_.top();
        y += DrawFitted(painter_, QRectF(page_.left(), y, page_.width(), unit_ * 8), title, unit_ * 4, true);
        y += unit_;
        y += DrawFitted(painter_, QRectF(page_.left(), y, page_.width(), unit_ * 3),
                        sectors ? texts::BookletSummary(levels, *sectors) : texts::BookletSummary(levels),
                        unit_ * 1.6);
        y += unit_ * 2;
        y += DrawFitted(painter_, QRectF(page_.left(), y, page_.width(), unit_ * 4), texts::RulesHeading(), unit_ * 2.4, true);
        y += unit_;
        QStringList rules = texts::RulesOfPlay();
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
        // However long a level's name, the picture keeps most of the cell.
        const double textRoom = cell.height() / 4;
        y += DrawFitted(painter_, QRectF(cell.left(), y, cell.width(), unit_ * 3), caption, unit_ * 2, true, textRoom);
        if (!facts.isEmpty())
            y += DrawFitted(painter_, QRectF(cell.left(), y, cell.width(), unit_ * 3), facts, unit_ * 1.3, false, textRoom);
        y += unit_ * 0.5;
        const QRectF area(cell.left(), y, cell.width(), cell.bottom() - y);
        if (picture) {
            LevelRenderer renderer(*picture);
            renderer.SetDocumentText(false, MinPixels(painter_));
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

}  // namespace

QStringList RulesOfPlay()
{
    return texts::RulesOfPlay();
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
    const auto ruleOf = [&](int i) {
        return i < static_cast<int>(options.levelSectors.size()) ? options.levelSectors[i] : options.sectors;
    };
    auto levelOf = [&](int i) {
        rb::Level level;
        level.record = records[i];
        level.sectors = ruleOf(i);
        return level;
    };
    auto caption = [&](int i) {
        return texts::LevelCaption(i + 1, i < options.names.size() ? options.names[i] : QString());
    };
    // Levels of their own rules say it beside them; the title page says the rule they all share.
    std::optional<rb::SectorRule> shared = count > 0 ? std::optional(ruleOf(0)) : std::optional(options.sectors);
    for (int i = 1; i < count; ++i)
        if (ruleOf(i) != *shared)
            shared.reset();
    const auto factsOf = [&](int i) {
        const QString facts = texts::LevelFacts(records[i]);
        if (options.levelSectors.empty())
            return facts;
        const QString rule = texts::LevelRule(ruleOf(i));
        return facts.isEmpty() ? rule : rule + QLatin1Char(' ') + facts;
    };

    int pages = 1;
    booklet.TitlePage(options.title, count, shared);
    for (int first = 0; first < count; first += perPage) {
        device.newPage();
        ++pages;
        booklet.LevelPage(first, std::min(perPage, count - first), perPage, [&](int i, const QRectF& cell) {
            const LevelPicture picture = MakeLevelPicture(levelOf(i), {});
            booklet.Level(cell, caption(i), factsOf(i), &picture, {});
        });
    }
    if (options.solutions) {
        for (int first = 0; first < count; first += perPage) {
            device.newPage();
            ++pages;
            booklet.LevelPage(first, std::min(perPage, count - first), perPage, [&](int i, const QRectF& cell) {
                const rb::Level level = levelOf(i);
                const rb::SolveResult result = i < static_cast<int>(results.size()) ? results[i] : rb::Solve(level);
                const QString title = texts::SolutionCaption(i + 1);
                const int errors = rb::ErrorCount(rb::CheckLevel(level));
                if (errors > 0) {  // no verdict: what the solver says of a broken level means nothing
                    booklet.Level(cell, title, {}, nullptr, texts::LevelErrors(errors));
                } else if (result.verdict == rb::Verdict::Unique) {
                    const LevelPicture picture = MakeLevelPicture(level, {true, true, 1}, result);
                    booklet.Level(cell, title, {}, &picture, {});
                } else {
                    booklet.Level(cell, title, {}, nullptr, texts::NoSolutionPicture(result.verdict));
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
