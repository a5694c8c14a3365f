// Every text of the window readable in full, in the font the window really draws with: the
// designed bitmap face and the narrowed fallback, in Polish and in English.
#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include "editor_session.h"
#include "held_reading.h"
#include "mapfile.h"
#include "fonts.h"

namespace {

const QString kDesignedFile = QString::fromLatin1(fonts::kDesignedFontFile);
const QString kNoFile = QStringLiteral("/nonexistent/ms_sans_serif.ttf");

// The font a control of the form gets: the form's own request resolved against the application font.
QFont FormFont()
{
    return QFont(QString::fromLatin1(fonts::kDesignedFamily), fonts::kDesignedPointSize).resolve(QApplication::font());
}

// Controls as the form names them; the parts Qt builds inside a list or a drop-down have no name
// or a "qt_" one.
bool IsFormControl(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith("qt_");
}

QRect RectIn(const QWidget* w, const QWidget* ancestor, QRect rect)
{
    return QRect(w->mapTo(ancestor, rect.topLeft()), rect.size());
}

// Where the control draws its text, in its own coordinates; empty when it has no text.
QRect TextRect(QWidget* w)
{
    const QFontMetrics metrics(w->font());
    QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty())
            return {};
        if (label->wordWrap())  // all its lines, as wide as the label
            return {0, 0, label->width(), label->heightForWidth(label->width())};
        const QRect inside = label->contentsRect();
        return {inside.x(), inside.y(), metrics.horizontalAdvance(label->text()), metrics.height()};
    }
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect contents = style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        return {contents.x(), contents.y(), metrics.horizontalAdvance(radio->text()), contents.height()};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        return QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, text, contents);
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        return style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    }
    return {};
}

QString Describe(QRect r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every fault of the page's texts: a text wider than its control, a control outside its panel or
// page, a label's text over another control, a control not in the expected font.
QStringList PageFaults(QWidget* page, const QFontInfo& expected)
{
    QStringList faults;
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (IsFormControl(w) && w->isVisibleTo(page))
            controls.push_back(w);

    for (QWidget* w : controls) {
        const QString name = w->objectName();
        // A drop-down shows the chosen item beside its arrow: it must be wide enough for every
        // item, not only the one chosen now. A new drop-down with the same items gives that
        // width, with the style's frame, margins and arrow, as its size hint (this one's may be
        // from before the words changed).
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QComboBox fresh;
            fresh.setFont(combo->font());
            QString longest;
            for (int i = 0; i < combo->count(); ++i) {
                fresh.addItem(combo->itemText(i));
                if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) >
                    combo->fontMetrics().horizontalAdvance(longest))
                    longest = combo->itemText(i);
            }
            if (fresh.sizeHint().width() > combo->width())
                faults << QStringLiteral("%1: \"%2\" needs %3 px, the drop-down is %4")
                              .arg(name, longest)
                              .arg(fresh.sizeHint().width())
                              .arg(combo->width());
        }
        for (QWidget* panel = w->parentWidget(); panel != page->parentWidget(); panel = panel->parentWidget())
            if (!panel->rect().contains(RectIn(w, panel, w->rect())))
                faults << QStringLiteral("%1 %2 sticks out of %3 %4")
                              .arg(name, Describe(RectIn(w, page, w->rect())), panel->objectName(),
                                   Describe(RectIn(panel, page, panel->rect())));
        // A drop-down widened for its items must stop short of the controls beside it.
        if (qobject_cast<QComboBox*>(w))
            for (QWidget* other : controls)
                if (other != w && !other->isAncestorOf(w) && !w->isAncestorOf(other) &&
                    RectIn(other, page, other->rect()).intersects(RectIn(w, page, w->rect())))
                    faults << QStringLiteral("%1 %2 runs into %3 %4")
                                  .arg(name, Describe(RectIn(w, page, w->rect())), other->objectName(),
                                       Describe(RectIn(other, page, other->rect())));
        const QRect text = TextRect(w);
        if (text.isEmpty())
            continue;
        const QFontInfo used(w->font());
        if (used.family() != expected.family() || used.pixelSize() != expected.pixelSize())
            faults << QStringLiteral("%1: drawn in %2 %3 px, not %4 %5 px")
                          .arg(name, used.family())
                          .arg(used.pixelSize())
                          .arg(expected.family())
                          .arg(expected.pixelSize());
        if (!w->rect().contains(text))
            faults << QStringLiteral("%1: text \"%2\" %3 does not fit in %4")
                          .arg(name, TextOf(w), Describe(text), Describe(w->rect()));
        if (!qobject_cast<QLabel*>(w))
            continue;
        // A space's width after the text keeps it from reading as one word with the next control's.
        const QRect onPage = RectIn(w, page, text.adjusted(0, 0, w->fontMetrics().horizontalAdvance(' '), 0));
        for (QWidget* other : controls)
            if (other != w && !other->isAncestorOf(w) && RectIn(other, page, other->rect()).intersects(onPage))
                faults << QStringLiteral("%1: text \"%2\" %3 runs into %4 %5")
                              .arg(name, TextOf(w), Describe(onPage), other->objectName(),
                                   Describe(RectIn(other, page, other->rect())));
    }
    return faults;
}

}  // namespace

class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { fonts::UseWindowFont(kDesignedFile, 1.0); }

    void choice_data();
    void choice();
    void textsFit_data();
    void textsFit();
};

void TextFitTest::choice_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("designed");
    // Rows in this order also show that a new choice undoes the previous one both ways.
    QTest::newRow("designed face") << kDesignedFile << 1.0 << true;
    QTest::newRow("file missing") << kNoFile << 1.0 << false;
    QTest::newRow("designed face again") << kDesignedFile << 1.0 << true;
    QTest::newRow("ratio 2") << kDesignedFile << 2.0 << false;
    QTest::newRow("ratio 1.25") << kDesignedFile << 1.25 << false;
    QTest::newRow("not a font") << QStringLiteral(RB_ASSETS "/Tile.bmp") << 1.0 << false;
    QTest::newRow("another face")
        << QFileInfo(kDesignedFile).dir().filePath(QStringLiteral("small_fonts.ttf")) << 1.0 << false;
}

void TextFitTest::choice()
{
    QFETCH(QString, file);
    QFETCH(qreal, ratio);
    QFETCH(bool, designed);
    if (!QFileInfo::exists(kDesignedFile))
        QSKIP("the designed face is not installed (scripts/setup.sh installs fonts-wine)");

    const fonts::WindowFont chosen = fonts::UseWindowFont(file, ratio);
    QCOMPARE(chosen.face == fonts::Face::Designed, designed);
    QCOMPARE(chosen.reason.isEmpty(), designed);
    QCOMPARE(QApplication::font(), chosen.font);

    const QFontInfo form(FormFont());
    const int sampleWidth = QFontMetrics(FormFont()).horizontalAdvance(QString::fromUtf8(fonts::kSample));
    if (designed) {
        QCOMPARE(form.family(), QString::fromLatin1(fonts::kDesignedFamily));
        QCOMPARE(form.pixelSize(), fonts::kDesignedPixelSize);
        QCOMPARE(sampleWidth, fonts::kDesignedSampleWidth);  // the width the fallback is narrowed to
    } else {
        // The bitmap face must not answer the form's request, or it may draw nothing.
        QCOMPARE(form.family(), chosen.font.family());
        QVERIFY2(sampleWidth <= fonts::kDesignedSampleWidth, qPrintable(QString::number(sampleWidth)));
        QVERIFY2(sampleWidth >= fonts::kDesignedSampleWidth * 9 / 10, "narrowed more than needed");
    }
}

void TextFitTest::textsFit_data()
{
    QTest::addColumn<bool>("designed");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("readingPack");  // the Levels tab's progress line and cancel button shown
    QTest::addColumn<bool>("shownInPolish");  // every page shown before the switch to English
    QTest::newRow("designed face, Polish") << true << false << false << false;
    QTest::newRow("designed face, English") << true << true << false << false;
    QTest::newRow("designed face, English, the pages shown in Polish first") << true << true << false << true;
    QTest::newRow("fallback, Polish") << false << false << false << false;
    QTest::newRow("fallback, English") << false << true << false << false;
    QTest::newRow("designed face, Polish, a pack being read") << true << false << true << false;
    QTest::newRow("designed face, English, a pack being read") << true << true << true << false;
}

void TextFitTest::textsFit()
{
    QFETCH(bool, designed);
    QFETCH(bool, english);
    QFETCH(bool, readingPack);
    QFETCH(bool, shownInPolish);
    if (designed && !QFileInfo::exists(kDesignedFile))
        QSKIP("the designed face is not installed (scripts/setup.sh installs fonts-wine)");

    const fonts::WindowFont chosen = fonts::UseWindowFont(designed ? kDesignedFile : kNoFile, 1.0);
    QCOMPARE(chosen.face == fonts::Face::Designed, designed);
    const QFontInfo expected(FormFont());

    EditorSession s;
    s.Open();
    if (shownInPolish) {
        s.ChooseMode(9);
        for (int i = 0; i < s.Find<QTabWidget>("TabControl1")->count(); ++i)
            s.ShowTab(i);
        s.ShowTab(0);  // the switch is on the first page
    }
    if (english)
        s.Click("BLANG");
    HeldPackReading held;
    if (readingPack) {  // before the level changes, so no question comes first
        // A name longer than the line has room for, and more levels than are read at once.
        QByteArray big;
        while (big.size() <= MapReading::kReadAtOnceBytes)
            big += QByteArray::fromStdString(rb::FormatMapRecord(rb::TMapRecord{}));
        const QString path = s.File(QStringLiteral("the levels of the second chapter, made in the spring, "
                                                   "with the mirrors changed after testing.RBM"));
        WriteFile(path, big);
        s.form->OpenPack(path);
        QTRY_VERIFY(held.Chunks() > 0);
        QVERIFY(!s.Find<QLabel>("PackProgress")->isHidden());
    }
    s.ChooseMode(9);  // all three value panels shown
    auto* tabs = s.Find<QTabWidget>("TabControl1");
    QStringList faults;
    for (int i = 0; i < tabs->count(); ++i) {
        s.ShowTab(i);
        QCOMPARE(tabs->currentIndex(), i);
        faults += PageFaults(tabs->widget(i), expected);
    }
    QVERIFY(s.errors.empty());
    QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
}

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
