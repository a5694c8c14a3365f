// The print module's functions (see modules.h in the renderer), declared for the module and for
// the window that loads it: Qt's printer and print dialog.
#pragma once

#include <QString>
#include <QtGlobal>

class QPagedPaintDevice;
class QWidget;

inline constexpr char kPrintModule[] = "raybench2-print";

// A new printer (the caller owns it) on the system's default printer, its job named docName.
extern "C" Q_DECL_EXPORT QPagedPaintDevice* raybench2_NewPrinter(const QString* docName);
// Shows the print dialog for a printer made by raybench2_NewPrinter; false when cancelled.
extern "C" Q_DECL_EXPORT bool raybench2_AskPrinter(QWidget* parent, QPagedPaintDevice* printer);
