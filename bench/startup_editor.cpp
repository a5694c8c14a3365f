// The editor's start-up, as the program runs it, until its window is first painted.
#include "first_paint.h"
#include "program.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit;
    app.installEventFilter(&quit);
    return RunEditor(app);
}
