#include "outcomeline.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <algorithm>

OutcomeLine::OutcomeLine(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void OutcomeLine::ShowWritten(const QString& path)
{
    lastFailure_.clear();
    attempts_ = 0;
    Show(tr("Zapisano '%1' (%2)").arg(QFileInfo(path).fileName(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))),
         QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

void OutcomeLine::ShowPrinted()
{
    lastFailure_.clear();
    attempts_ = 0;
    Show(tr("Wydrukowano (%1)").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))), {});
}

void OutcomeLine::ShowFailed(const QString& reason)
{
    attempts_ = reason == lastFailure_ ? attempts_ + 1 : 1;
    lastFailure_ = reason;
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString when = attempts_ > 1 ? tr("%1, próba %2").arg(time).arg(attempts_) : time;
    Show(tr("Nie zapisano (%1): %2").arg(when, reason), reason);
}

void OutcomeLine::Show(const QString& text, const QString& tip)
{
    // Whatever does not fit the line's place is in the tooltip whole.
    const QFontMetrics metrics(font());
    const int lines = std::max(1, height() / std::max(1, metrics.lineSpacing()));
    QString shown = text;
    if (metrics.boundingRect(QRect(0, 0, width(), 10000), Qt::TextWordWrap, text).height() > lines * metrics.lineSpacing())
        shown = metrics.elidedText(text, Qt::ElideRight, width() * lines - metrics.averageCharWidth() * 2 * (lines - 1));
    setText(shown);
    setToolTip(tip.isEmpty() || tip == text ? text : text + QLatin1Char('\n') + tip);
    show();
}
