#include "packitemdelegate.h"

#include <QApplication>
#include <QPainter>

#include "packlistmodel.h"
#include "grader.h"
#include "playtext.h"
#include "solver.h"

namespace {

constexpr int kRowHeight = 36;
constexpr int kNumberWidth = 60;
// Where each text column starts after the thumbnail, and how wide it is.
constexpr int kColumnWidths[] = {36, 52, 56, 110, 56, 76};  // size, mode, lasers, verdict, grade, score

// Where the name stands in a row whose columns start at x.
QRect NameRect(const QRect& row, int x)
{
    return QRect(x, row.top() + 1, std::max(0, row.right() - x - 4), row.height() / 2 - 1);
}

}  // namespace

void PackItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QRect row = option.rect;
    const int x = row.left() + kNumberWidth + PackListModel::kThumbnailSize.width() + 8;
    QRect rect = NameRect(row, x);
    rect.setHeight(std::max(rect.height(), editor->sizeHint().height()));
    editor->setGeometry(rect);
}

QString PackItemDelegate::VerdictText(int verdict) const
{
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
    if (size == 0)
        return {tr("uszkodzony"), {}, {}, {}, {}, {}};
    const int side = 2 * size;
    const QVariant grade = index.data(PackListModel::GradeRole);
    const QVariant score = index.data(PackListModel::ScoreRole);
    const int verdict = index.data(PackListModel::VerdictRole).toInt();
    // A level with errors gets no verdict: what the solver says of it means nothing to the player.
    const int errors = index.data(PackListModel::ErrorsRole).toInt();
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
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont font = option.font;
    const bool edited = index.data(PackListModel::EditedRole).toBool();
    font.setBold(edited);
    painter->setFont(font);

    const QRect row = option.rect;
    const QString number = index.data(PackListModel::NumberRole).toString();
    // The level being edited: a mark before its number as well as the bold face.
    painter->drawText(QRect(row.left() + 2, row.top(), kNumberWidth - 6, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                      edited ? QStringLiteral("▶ %1").arg(number) : number);
    const QSize thumb = PackListModel::kThumbnailSize;
    const QPoint thumbAt(row.left() + kNumberWidth, row.top() + (row.height() - thumb.height()) / 2);
    painter->drawImage(thumbAt, index.data(PackListModel::ThumbnailRole).value<QImage>());

    int x = thumbAt.x() + thumb.width() + 8;
    // A named level: its name on the upper half, the columns on the lower.
    const QString name = index.data(PackListModel::NameRole).toString();
    QRect columns(x, row.top(), row.right() - x, row.height());
    if (!name.isEmpty()) {
        const QRect nameRect = NameRect(row, x);
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(name, Qt::ElideRight, nameRect.width()));
        columns.setTop(nameRect.bottom() + 1);
    }
    const QStringList texts = ColumnTexts(index);
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(std::size(kColumnWidths)); ++i) {
        painter->drawText(QRect(x, columns.top(), kColumnWidths[i] - 4, columns.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          texts[i]);
        x += kColumnWidths[i];
    }
    painter->restore();
}

QSize PackItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    int width = kNumberWidth + PackListModel::kThumbnailSize.width() + 8;
    for (int column : kColumnWidths)
        width += column;
    return {std::max(width, option.rect.width()), kRowHeight};
}
