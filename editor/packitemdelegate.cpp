/*
 * Paints a row from the model's roles, with all positions taken from Layout. The name editor is
 * placed by the same Layout, so a change there moves the drawn name and its editor together.
 * ColumnTexts gives its texts in the order of Layout's columns, and paint pairs the two by
 * position.
 */
#include "packitemdelegate.h"

#include <QApplication>
#include <QPainter>

#include "packlistmodel.h"
#include "grader.h"
#include "playtext.h"
#include "solver.h"

namespace {

// The thumbnail starts this far from the row's left edge; the number's rectangle ends 4 short of
// it.
constexpr int kNumberWidth = 60;
constexpr int kGap = 8;  // between the thumbnail and the texts
// The thumbnail whole, with a little room above and below.
const int kRowHeight = PackListModel::kThumbnailSize.height() + 4;
// The widths of the columns on each line after the thumbnail: size, mode and lasers on the
// second, verdict, grade and score on the third (the first is the name's).
constexpr int kFactsWidths[] = {44, 72, 80};
// Both lists need three widths: together they fill the six places of RowLayout::columns, and
// Layout does not check for more.
constexpr int kOutcomeWidths[] = {132, 76, 96};

// Takes an array of exactly three, so a list of another length does not compile. The facts add up
// to 196, the outcomes to 304.
int LineWidth(const int (&widths)[3])
{
    return widths[0] + widths[1] + widths[2];
}

}  // namespace

PackItemDelegate::RowLayout PackItemDelegate::Layout(const QRect& row)
{
    RowLayout layout;
    layout.number = QRect(row.left() + 2, row.top(), kNumberWidth - 6, row.height());
    const QSize thumb = PackListModel::kThumbnailSize;
    // Centred vertically when the row is taller than the thumbnail.
    layout.thumbnail = QRect(QPoint(row.left() + kNumberWidth, row.top() + (row.height() - thumb.height()) / 2), thumb);
    // QRect::right() is the last pixel inside the rectangle, hence the 1 before the gap.
    const int x = layout.thumbnail.right() + 1 + kGap;
    const int line = row.height() / 3;
    // A row too narrow for the name gets a width of zero, not a negative one.
    layout.name = QRect(x, row.top(), std::max(0, row.right() - x - 4), line);
    int column = 0;
    // Fills columns 0 to 2 on the second line, then 3 to 5 on the third.
    for (const auto* widths : {&kFactsWidths, &kOutcomeWidths}) {
        const int top = row.top() + line * (widths == &kFactsWidths ? 1 : 2);
        int left = x;
        for (int width : *widths) {
            // The 4 pixels taken off keep neighbouring texts apart: the second fact starts at x +
            // 44 and is 68 wide.
            layout.columns[size_t(column++)] = QRect(left, top, width - 4, line);
            left += width;
        }
    }
    return layout;
}

void PackItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QRect rect = Layout(option.rect).name;
    // A third of the row may be too low for a line edit, so the editor grows downwards over the
    // facts if it must.
    rect.setHeight(std::max(rect.height(), editor->sizeHint().height()));
    editor->setGeometry(rect);
}

QString PackItemDelegate::VerdictText(int verdict) const
{
    // The pending value is the model's own, not an rb::Verdict, so it is caught before the cast.
    switch (verdict) {
    case PackListModel::kPendingVerdict: return tr("…");
    default: return texts::VerdictWord(static_cast<rb::Verdict>(verdict));
    }
}

QString PackItemDelegate::GradeText(int grade) const
{
    return texts::GradeText(static_cast<rb::Grade>(grade));
}

QStringList PackItemDelegate::ColumnTexts(const QModelIndex& index) const
{
    const int size = index.data(PackListModel::SizeRole).toInt();
    // The model gives size 0 for a level it could not parse; the other roles would then describe
    // an empty record.
    if (size == 0)
        return {{}, {}, {}, tr("uszkodzony"), {}, {}};  // in the verdict's place, where words go
    // The record holds half the side: size 5 is shown as 10x10.
    const int side = 2 * size;
    // Kept as variants because an invalid one means no grade or score yet, which toInt would turn
    // into a plain 0.
    const QVariant grade = index.data(PackListModel::GradeRole);
    const QVariant score = index.data(PackListModel::ScoreRole);
    // Asking for the verdict also queues the level's search when none is known, so drawing a row
    // is enough to have it assessed.
    const int verdict = index.data(PackListModel::VerdictRole).toInt();
    // A level with errors gets no verdict: what the solver says of it means nothing to the player.
    const int errors = index.data(PackListModel::ErrorsRole).toInt();
    // Once assessed, a level with 2 errors reads "błędy: 2", a dash and an empty score, since the
    // model withholds both grade and score.
    return {QStringLiteral("%1x%2").arg(side).arg(side), tr("tryb %1").arg(index.data(PackListModel::ModeRole).toInt()),
            tr("lasery: %1").arg(index.data(PackListModel::LasersRole).toInt()),
            errors > 0 && verdict != PackListModel::kPendingVerdict ? tr("błędy: %1").arg(errors) : VerdictText(verdict),
            grade.isValid() ? GradeText(grade.toInt()) : QStringLiteral("—"),
            score.isValid() ? tr("wynik %1").arg(score.toULongLong()) : QString()};
}

void PackItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The model's display text is the row number; left in, the style would draw it a second time
    // under the row's own texts.
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont font = option.font;
    const bool edited = index.data(PackListModel::EditedRole).toBool();
    // Set before the name is elided, because bold letters are wider and the metrics must come from
    // the font drawn with.
    font.setBold(edited);
    painter->setFont(font);

    const RowLayout layout = Layout(option.rect);
    const QString number = index.data(PackListModel::NumberRole).toString();
    // The level being edited: a mark before its number as well as the bold face.
    painter->drawText(layout.number, Qt::AlignRight | Qt::AlignVCenter, edited ? QStringLiteral("▶ %1").arg(number) : number);
    painter->drawImage(layout.thumbnail.topLeft(), index.data(PackListModel::ThumbnailRole).value<QImage>());
    const QString name = index.data(PackListModel::NameRole).toString();
    if (!name.isEmpty())
        painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(name, Qt::ElideRight, layout.name.width()));
    const QStringList texts = ColumnTexts(index);
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(layout.columns.size()); ++i)
        painter->drawText(layout.columns[size_t(i)], Qt::AlignLeft | Qt::AlignVCenter, texts[i]);
    // The view goes on using this painter for other rows, so the pen and font must not leak out.
    painter->restore();
}

QSize PackItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The name is left out of the sum, as it is elided to fit; the wider of the two column lines
    // decides, here 304.
    const int width = kNumberWidth + PackListModel::kThumbnailSize.width() + kGap +
                      std::max(LineWidth(kFactsWidths), LineWidth(kOutcomeWidths));
    return {std::max(width, option.rect.width()), kRowHeight};
}
