// The editor as the recovery test kills it: starts the real window in the folder given, makes the
// edits the script names through the window's own widgets, waits until they are kept for
// recovery, prints the level's bytes and its sector rule, and then waits to be killed.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "boardview.h"
#include "dialogs.h"
#include "errorbox.h"
#include "leveldocument.h"
#include "main.h"
#include "mapfile.h"
#include "program.h"

namespace {

template <class T>
T* Find(TForm1& form, const char* name)
{
    T* widget = form.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

void ShowTabOf(TForm1& form, QWidget* widget)
{
    auto* tabs = Find<QTabWidget>(form, "TabControl1");
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(widget))
            tabs->setCurrentIndex(i);
}

void Type(TForm1& form, const char* name, const QString& text)
{
    auto* edit = Find<QLineEdit>(form, name);
    ShowTabOf(form, edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void Click(TForm1& form, const char* name)
{
    auto* widget = Find<QWidget>(form, name);
    ShowTabOf(form, widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A level with a board, a laser and typed values: everything a designer loses in a crash.
void EditLevel(TForm1& form)
{
    auto* board = Find<BoardView>(form, "I");
    ShowTabOf(form, board);
    for (int field = 0; field < 3; ++field) {
        QTest::mousePress(board, Qt::LeftButton, {}, QPoint(20 + 40 * field, 20 + 40 * field));
        QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(20 + 40 * field, 20 + 40 * field));
    }
    auto* on = Find<QGroupBox>(form, "LG")->findChildren<QRadioButton*>().front();
    ShowTabOf(form, on);
    QTest::mouseClick(on, Qt::LeftButton);
    Type(form, "LGX", QStringLiteral("-1"));
    Type(form, "LGY", QStringLiteral("2"));
    Type(form, "LGS", QStringLiteral("1"));
    Type(form, "LGXE", QStringLiteral("4"));
    Type(form, "LGYE", QStringLiteral("2"));
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString script = QString::fromLocal8Bit(argv[2]);
    errorbox::SetSink([](const QString&, const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });
    dialogs::SetQuestionAnswer([](const QString&, QMessageBox::StandardButtons) { return QMessageBox::No; });
    const std::unique_ptr<TForm1> form = StartEditor(folder);
    if (!QTest::qWaitForWindowExposed(form.get()))
        return 3;

    if (script == u"saved level, edited on") {
        EditLevel(*form);
        Click(*form, "BLevelSave");  // level 1 of map.RBM
        Type(*form, "LGYE", QStringLiteral("3"));
        auto* rules = Find<QComboBox>(*form, "PreviewSectors");
        ShowTabOf(*form, rules);
        rules->setCurrentIndex(2);  // exactly one mirror per sector
    } else if (script == u"level of another pack") {
        form->OpenPack(folder + QStringLiteral("/other.RBM"));  // shows its level 1
        EditLevel(*form);
    } else {
        EditLevel(*form);
    }
    // Within two seconds of the last edit the level must be kept: that is all the test waits.
    const QByteArray bytes = QByteArray::fromStdString(rb::FormatMapRecord(SaveRecord(form->Document().State())));
    QTest::qWait(2000);
    std::printf("%s\n%d\nready\n", bytes.toBase64().constData(), int(form->Document().State().sectorRule));
    std::fflush(stdout);
    for (;;)
        QTest::qWait(1000);
}
