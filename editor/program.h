// The program's run from start-up to the closed window, apart from the application object.
#pragma once

#include <QString>
#include <memory>

class QApplication;
class TForm1;

// Start-up in folder (empty: the working folder), in this order: loads Tile.bmp, builds the window,
// which draws the blank board, then empties map.RBM, keeping the previous level as map.RBM.bak,
// and shows the window. When the backup fails the error box says so and the first save replaces
// the file; a map.RBM that is no regular file (a device, a pipe, a folder, a link to one) is named
// in the error box, left alone, and every save says why it cannot write there. Throws
// StartupError when the tile cannot be loaded; map.RBM is then untouched.
std::unique_ptr<TForm1> StartEditor(const QString& folder);

// Builds and shows the main window, runs the event loop and returns the exit status:
// 0 after the window is closed, 1 when start-up failed (shown in the error box first).
int RunEditor(QApplication& app, const QString& folder = QString());
