// One run of the editor for a test: a fresh working folder (with Tile.bmp unless the test
// says otherwise), the real main window, and the error box's messages captured instead of shown.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QTimer>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <optional>

#include "boardview.h"
#include "errorbox.h"
#include "main.h"
#include "program.h"
#include "tempdir.h"

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray AssetTile()
{
    return ReadFile(QStringLiteral(RB_ASSETS "/Tile.bmp"));
}

// What a control shows as its text: a caption, a group title or an edit's contents.
inline QString TextOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->title();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return "<none>";
}

struct ShownError {
    QString title;
    QString text;
};

// The offscreen platform warns about window features it lacks; those lines say nothing about
// the editor and would bury real warnings.
inline void QuietenOffscreenPlatform()
{
    static QtMessageHandler next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.startsWith("This plugin does not support"))
                next(type, context, message);
        });
}

// Answers the level question (a modal dialog) once it is shown, from the event loop it runs.
inline void WhenLevelAsked(std::function<void(QInputDialog*)> answer)
{
    QTimer::singleShot(0, [answer] {
        for (int tries = 0; tries < 200; ++tries) {
            if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                answer(dialog);
                return;
            }
            QTest::qWait(10);
        }
        qWarning("the level question never came");
    });
}

class EditorSession {
public:
    // tile: the bytes of Tile.bmp, or none for a folder without it.
    explicit EditorSession(std::optional<QByteArray> tile = AssetTile(),
                           std::optional<QByteArray> mapBefore = std::nullopt)
    {
        QuietenOffscreenPlatform();
        if (tile)
            WriteFile(File("Tile.bmp"), *tile);
        if (mapBefore)
            WriteFile(File("map.RBM"), *mapBefore);
        errorbox::SetSink([this](const QString& title, const QString& text) { errors.push_back({title, text}); });
    }
    ~EditorSession()
    {
        form.reset();
        errorbox::SetSink({});
    }

    // Starts the editor in the session's folder as the program does (tile, window, map file);
    // throws StartupError like start-up.
    TForm1& Open()
    {
        form = StartEditor(Folder());
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("window not exposed");
        return *form;
    }

    template <class T>
    T* Find(const QString& name) const
    {
        T* widget = form->findChild<T*>(name);
        if (!widget)
            qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
        return widget;
    }

    // A left click in the middle of a button, radio button or similar, on its tab.
    void Click(const QString& name)
    {
        QWidget* widget = Find<QWidget>(name);
        ShowTabOf(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // Brings up the tab that holds widget, as a user would before using it.
    void ShowTabOf(QWidget* widget)
    {
        auto* tabs = Find<QTabWidget>("TabControl1");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(widget) && tabs->currentIndex() != i)
                ShowTab(i);
    }

    void ShowTab(int index)
    {
        QTabBar* bar = Find<QTabWidget>("TabControl1")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Replaces the text of an edit by typing, as a user would.
    void Type(const QString& name, const QString& text)
    {
        auto* edit = Find<QLineEdit>(name);
        ShowTabOf(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // Picks an item of the mode list from its drop-down with the mouse.
    void ChooseMode(int mode)
    {
        auto* combo = Find<QComboBox>("ComboBox1");
        ShowTabOf(combo);
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        if (!QTest::qWaitForWindowExposed(view->window()))
            qWarning("mode list not exposed");
        const QRect item = view->visualRect(view->model()->index(mode, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    }

    // Runs a small script of user actions separated by ';':
    //   click NAME | type NAME TEXT (TEXT may be empty) | mode N | accept X Y TYPE
    void Do(const QString& script)
    {
        for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
            const QString action = step.trimmed().section(' ', 0, 0);
            const QString name = step.trimmed().section(' ', 1, 1);
            const QString rest = step.trimmed().section(' ', 2);
            if (action == "click") {
                Click(name);
            } else if (action == "type") {
                Type(name, rest);
            } else if (action == "mode") {
                ChooseMode(name.toInt());
            } else if (action == "accept") {
                Type("RedX", name);
                Type("RedY", rest.section(' ', 0, 0));
                Type("RedType", rest.section(' ', 1, 1));
                Click("BAcc");
            } else {
                qFatal("unknown step %s", qPrintable(step));
            }
        }
    }

    // A press and release on the board at position (which may lie outside it), on its tab.
    void PressBoard(QPoint position, Qt::MouseButton button = Qt::LeftButton)
    {
        auto* board = Find<BoardView>("I");
        ShowTabOf(board);
        QTest::mousePress(board, button, {}, position);
        QTest::mouseRelease(board, button, {}, position);
    }

    // Clicks the sector's item in the list, scrolled into view as a user would.
    void ChooseSector(int sector)
    {
        auto* list = Find<QListWidget>("ListBox1");
        ShowTabOf(list);
        QListWidgetItem* item = list->item(sector - 1);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    QByteArray MapFile() const { return ReadFile(File("map.RBM")); }
    QString File(const QString& name) const { return QString::fromStdString(dir_.File(name.toStdString())); }
    QString Folder() const { return QString::fromStdString(dir_.Path().string()); }

    std::unique_ptr<TForm1> form;
    std::vector<ShownError> errors;

private:
    TempDir dir_;
};
