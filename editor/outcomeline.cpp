/*
 * Keeps the last outcome in parts and words the line from them, so that it can be worded again in
 * another language. The public methods store the parts and call Say, which picks the text for the
 * kind and passes it to Show to be fitted into the label.
 */
#include "outcomeline.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTime>
#include <algorithm>

OutcomeLine::OutcomeLine(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // File names and reasons may hold characters such as < that must not be taken for markup.
    setTextFormat(Qt::PlainText);
}

void OutcomeLine::ShowWritten(const QString& path)
{
    // A success ends the run of failures: the same reason afterwards counts from 1 again.
    lastFailure_.clear();
    attempts_ = 0;
    kind_ = Kind::Written;
    path_ = path;
    time_ = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    Say();
}

void OutcomeLine::ShowPrinted()
{
    lastFailure_.clear();
    attempts_ = 0;
    kind_ = Kind::Printed;
    time_ = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    Say();
}

void OutcomeLine::ShowFailed(const QString& reason)
{
    // Compared before lastFailure_ is overwritten. The same reason twice gives 1, then 2; a
    // different one starts at 1.
    attempts_ = reason == lastFailure_ ? attempts_ + 1 : 1;
    lastFailure_ = reason;
    kind_ = Kind::Failed;
    time_ = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    Say();
}

void OutcomeLine::Say()
{
    switch (kind_) {
    case Kind::None:
        break;
    case Kind::Written:
        // Both values go in with one arg call, so a "%2" within a file name is left as it is.
        Show(tr("Zapisano '%1' (%2)").arg(QFileInfo(path_).fileName(), time_),
             QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath()));
        break;
    case Kind::Printed:
        Show(tr("Wydrukowano (%1)").arg(time_), {});
        break;
    case Kind::Failed: {
        const QString when = attempts_ > 1 ? tr("%1, próba %2").arg(time_).arg(attempts_) : time_;
        Show(tr("Nie zapisano (%1): %2").arg(when, lastFailure_), lastFailure_);
        break;
    }
    }
}

void OutcomeLine::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    if (kind_ == Kind::Failed) {
        kind_ = Kind::None;
        lastFailure_.clear();
        attempts_ = 0;
        clear();
        setToolTip({});
        hide();
    } else {
        // Uses the stored time_, so the line keeps the time of the outcome, not of the language
        // switch.
        Say();
    }
}

void OutcomeLine::Show(const QString& text, const QString& tip)
{
    // Whatever does not fit the line's place is in the tooltip whole.
    const QFontMetrics metrics(font());
    // A height of 40 with a spacing of 16 gives 2 lines. The inner max prevents division by zero,
    // the outer keeps at least one line.
    const int lines = std::max(1, height() / std::max(1, metrics.lineSpacing()));
    QString shown = text;
    // The text is elided as one long line, less two average characters for each wrap, as words
    // seldom fill a line to its end. A width of 200, 2 lines and an average of 7 leave 386.
    if (metrics.boundingRect(QRect(0, 0, width(), 10000), Qt::TextWordWrap, text).height() > lines * metrics.lineSpacing())
        shown = metrics.elidedText(text, Qt::ElideRight, width() * lines - metrics.averageCharWidth() * 2 * (lines - 1));
    setText(shown);
    setToolTip(tip.isEmpty() || tip == text ? text : text + QLatin1Char('\n') + tip);
    show();
}
