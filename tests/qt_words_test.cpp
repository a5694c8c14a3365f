// Qt's own words in the window's language: the standard buttons of the window's dialogs and the
// whole file dialog read Polish from the start and English after the switch.
#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>

#include "dialogs.h"
#include "editor_session.h"

namespace {

// The texts of every button and label of the dialog shown while ask runs; the dialog is then
// closed. Polls for the modal dialog from the event loop that shows it.
QStringList TextsOfShownDialog(const std::function<void()>& ask)
{
    QStringList texts;
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&texts, poll] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible())
                texts << button->text().remove(QLatin1Char('&'));
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible())
                texts << label->text().remove(QLatin1Char('&'));
        dialog->reject();
    });
    poll->start();
    ask();
    delete poll;
    return texts;
}

}  // namespace

class QtWordsTest : public QObject {
    Q_OBJECT
private slots:
    void dialogsSpeakTheWindowsLanguage_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("expected");  // a text the dialog must show
        QTest::addColumn<QString>("foreign");   // a text it must not show
        for (const char* dialog : {"picture", "booklet", "file"}) {
            const bool file = QLatin1String(dialog) == QLatin1String("file");
            QTest::addRow("%s, Polish", dialog) << dialog << false << QStringLiteral("Anuluj") << QStringLiteral("Cancel");
            QTest::addRow("%s, English", dialog) << dialog << true << QStringLiteral("Cancel") << QStringLiteral("Anuluj");
            if (file)
                QTest::addRow("file, Polish labels") << dialog << false << QStringLiteral("Nazwa pliku:")
                                                     << QStringLiteral("File name:");
        }
    }

    void dialogsSpeakTheWindowsLanguage()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, english);
        QFETCH(QString, expected);
        QFETCH(QString, foreign);
        EditorSession s;
        TForm1& form = s.Open();
        if (english)
            s.Click("BLANG");
        std::function<void()> ask;
        if (dialog == QLatin1String("picture"))
            ask = [&] { dialogs::AskPictureChoice(&form, {}); };
        else if (dialog == QLatin1String("booklet"))
            ask = [&] { dialogs::AskBookletChoice(&form, {}); };
        else
            ask = [&] { dialogs::AskSaveFile(&form, QStringLiteral("x"), s.File("a.png"), {QStringLiteral("PNG (*.png)")}); };
        const QStringList texts = TextsOfShownDialog(ask);
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(QStringLiteral(" | "))));
        QVERIFY2(!texts.contains(foreign), qPrintable(texts.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(QtWordsTest)
#include "qt_words_test.moc"
