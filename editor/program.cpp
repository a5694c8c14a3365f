#include "program.h"

#include <QApplication>

#include "errorbox.h"
#include "fonts.h"
#include "main.h"

int RunEditor(QApplication& app)
{
    // The form was laid out in "MS Sans Serif" 8pt; its texts only fit in that face's widths.
    fonts::UseWindowFont();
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
