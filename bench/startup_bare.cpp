// The baseline: an empty Qt window of the editor's size, until it is first painted.
#include "first_paint.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit;
    app.installEventFilter(&quit);
    QWidget window;
    window.resize(688, 446);
    window.show();
    return app.exec();
}
