#include "program.h"

#include <QApplication>
#include <QFont>

#include "errorbox.h"
#include "main.h"

int RunEditor(QApplication& app)
{
    // The form asks for "MS Sans Serif" 8pt, which most Linux desktops lack; a condensed face
    // keeps the labels as narrow as the layout expects instead of running under their edits.
    QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "DejaVu Sans Condensed"});
    QApplication::setFont(QFont("MS Sans Serif", 8));  // also for the error box and drop-down lists
    try {
        TForm1 form;
        form.show();
        return app.exec();
    } catch (const std::exception& e) {
        // Only start-up failures get here: handlers report their own errors.
        errorbox::Show(QString::fromStdString(e.what()));
    } catch (...) {
        errorbox::Show(QString());
    }
    return 1;
}
