// The one place where failures reach the user: a modal error box with the stop icon.
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

namespace errorbox {

// A failure of the editor's own, carrying the text the user reads.
class EditorError : public std::runtime_error {
public:
    explicit EditorError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The box's title: the executable's file name up to its first '.', capitalised as
// "Raybench2" would be, first character kept, the rest in lower case.
QString Title(const QString& executablePath);

// The message with a full stop appended when its last character sorts after '.'.
QString Text(const QString& message);

// Receives what the box would show; tests install one to observe errors without a modal dialog.
using Sink = std::function<void(const QString& title, const QString& text)>;
void SetSink(Sink sink);  // an empty sink restores the real dialog

// Shows message in the error box (or hands it to the installed sink).
void Show(const QString& message);

// Runs action; an exception escaping it is shown in the error box and goes no further,
// so no exception ever unwinds through Qt's event loop.
void ReportErrors(const std::function<void()>& action);

}  // namespace errorbox
