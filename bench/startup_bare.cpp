// The baseline: an empty Qt window of the editor's size, until it is first painted.
// With the argument "label" the window shows one line of text, which costs the font set-up
// that any window with text pays; that figure is reported for reference.
#include <QLabel>
#include <cstring>

#include "first_paint.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit;
    app.installEventFilter(&quit);
    QWidget window;
    window.resize(688, 446);
    if (argc > 1 && std::strcmp(argv[1], "label") == 0)
        (new QLabel("Raybench 2", &window))->move(8, 8);
    window.show();
    return app.exec();
}
