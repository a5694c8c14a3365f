/*
 * Turns failures into a modal error box, or hands title and text to an installed sink;
 * ReportErrors catches what an action throws and passes it to Show.
 */
#include "errorbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace errorbox {

namespace {

Sink& CurrentSink()
{
    static Sink sink;
    return sink;
}

}  // namespace

QString Title(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).fileName();
    const QString stem = name.left(name.indexOf(u'.'));  // indexOf -1 keeps the whole name
    return stem.left(1) + stem.mid(1).toLower();
}

QString Text(const QString& message)
{
    // Compares character codes: a letter or digit sorts after '.' and gets the full stop, while a
    // text ending in '.', '!' or ')' stays as it is.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void SetSink(Sink sink)
{
    CurrentSink() = std::move(sink);
}

void Show(const QString& message)
{
    const QString title = Title(QCoreApplication::applicationFilePath());
    const QString text = Text(message);
    if (CurrentSink()) {
        CurrentSink()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void ReportErrors(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        // EditorError stored its text as UTF-8, which fromStdString turns back.
        Show(QString::fromStdString(e.what()));
    } catch (...) {
        Show(QString());
    }
}

}  // namespace errorbox
