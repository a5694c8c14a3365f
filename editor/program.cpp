#include "program.h"

#include <QApplication>

#include "errorbox.h"
#include "main.h"

int RunEditor(QApplication& app)
{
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
