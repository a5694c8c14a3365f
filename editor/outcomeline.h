// The line on a tab that says how the last picture or booklet went: the file written, or why
// nothing was, with the time, so that a repeated failure visibly happened again.
#pragma once

#include <QLabel>
#include <QString>

class OutcomeLine : public QLabel {
    Q_OBJECT
public:
    explicit OutcomeLine(QWidget* parent);

    // "Zapisano 'poziom.png' (12:30:05)": the file's name, its whole path in the tooltip.
    void ShowWritten(const QString& path);
    // "Wydrukowano (12:30:05)": the booklet went to the printer.
    void ShowPrinted();
    // "Nie zapisano (12:30:05, próba 2): reason": the attempt counts failures of the same kind
    // in a row.
    void ShowFailed(const QString& reason);

protected:
    // The window's language changed: a written or printed line is said again in it; a failure,
    // whose reason came worded from elsewhere, is taken away rather than left in the old one.
    void changeEvent(QEvent* event) override;

private:
    enum class Kind { None, Written, Printed, Failed };
    void Say();  // the line for kind_, in the present language
    void Show(const QString& text, const QString& tip);

    Kind kind_ = Kind::None;
    QString path_;
    QString time_;
    QString lastFailure_;
    int attempts_ = 0;
};
