// The program's run from start-up to the closed window, apart from the application object.
#pragma once

class QApplication;

// Builds and shows the main window, runs the event loop and returns the exit status:
// 0 after the window is closed, 1 when start-up failed (shown in the error box first).
int RunEditor(QApplication& app);
