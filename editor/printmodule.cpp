// The module that holds Qt's print support (see printmodule.h).
#include "printmodule.h"

#include <QPrintDialog>
#include <QPrinter>

// C linkage keeps the exported name unmangled, so it can be looked up in the loaded module.
extern "C" Q_DECL_EXPORT QPagedPaintDevice* raybench2_NewPrinter(const QString* docName)
{
    auto* printer = new QPrinter;
    printer->setDocName(*docName);
    return printer;
}

extern "C" Q_DECL_EXPORT bool raybench2_AskPrinter(QWidget* parent, QPagedPaintDevice* printer)
{
    // The cast is unchecked: printer must really be a QPrinter.
    QPrintDialog dialog(static_cast<QPrinter*>(printer), parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    return dialog.exec() == QDialog::Accepted;
}
