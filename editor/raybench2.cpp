// Program entry of the level editor.
#include <QApplication>

#include "program.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return RunEditor(app);
}
