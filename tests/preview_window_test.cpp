// The preview tab through the real window: trial mirrors, the beams on screen, the checks and
// the verdict, following every change of the level.
//
// RB_SCREENSHOTS=<folder> saves a picture of the tab in each test, for looking at it.
#include <QApplication>
#include <QListWidget>

#include "dialogs.h"
#include "editor_session.h"
#include "mapfile.h"
#include "previewpanel.h"
#include "previewview.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Green stands left of row 1 and fires right; its exit is above column 2.
const QString kGreenLevel = "click LG_0; type LGX -1; type LGY 1; type LGS 1; type LGXE 2; type LGYE -1";

// The preview's side in pixels, as the window lays it out.
constexpr int kViewPixels = 336;
// A field of a 4 x 4 board: six fields each way, the ring included.
constexpr int kFieldPixels = kViewPixels / 6;

// The centre of board field (x, y) of a 4 x 4 board in the preview.
QPoint FieldCentre(int x, int y)
{
    constexpr int field = kFieldPixels;
    constexpr int origin = (kViewPixels - 6 * field) / 2;
    return {origin + (x + 1) * field + field / 2, origin + (y + 1) * field + field / 2};
}

// How many pixels of field (x, y) have the laser's colour.
int LaserPixels(EditorSession& s, int colour, int x, int y)
{
    const QImage image = s.Find<PreviewView>("Preview")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor wanted = PreviewView::LaserColour(colour);
    const QPoint centre = FieldCentre(x, y);
    int count = 0;
    constexpr int half = kFieldPixels / 2 - 1;  // the field's own pixels only
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const QColor c = image.pixelColor(centre + QPoint(dx, dy));
            count += std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
                         std::abs(c.blue() - wanted.blue()) < 40;
        }
    return count;
}

void PressField(EditorSession& s, int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    auto* view = s.Find<PreviewView>("Preview");
    s.ShowTabOf(view);
    QTest::mouseClick(view, button, {}, FieldCentre(x, y));
}

QString TextOf(EditorSession& s, const char* name)
{
    return s.Find<QLabel>(name)->text();
}

void SaveScreenshot(EditorSession& s, const QString& name)
{
    const QString folder = qEnvironmentVariable("RB_SCREENSHOTS");
    if (!folder.isEmpty())
        s.form->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

}  // namespace

class PreviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void trialMirrorsPlayTheLevel()
    {
        EditorSession s;
        s.Open();
        s.Do("mode 1;" + kGreenLevel);
        const QString solved = QString::fromUtf8("Rozwiązane!");
        s.ShowTab(3);
        QCOMPARE(TextOf(s, "PreviewSolved"), QString());

        PressField(s, 2, 1);  // '/': right turns up, out above column 2
        QCOMPARE(TextOf(s, "PreviewSolved"), solved);
        QCOMPARE(TextOf(s, "PreviewMirrors"), QStringLiteral("Lustra: '/' 1, '\\' 0 (bez limitu)"));
        SaveScreenshot(s, "solved");
        PressField(s, 2, 1);  // '\'
        QCOMPARE(TextOf(s, "PreviewSolved"), QString());
        PressField(s, 2, 1, Qt::RightButton);  // back to '/'
        QCOMPARE(TextOf(s, "PreviewSolved"), solved);
        PressField(s, -1, 1);  // the laser's own field is no place for a mirror
        QCOMPARE(TextOf(s, "PreviewMirrors"), QStringLiteral("Lustra: '/' 1, '\\' 0 (bez limitu)"));
        s.Click("BClearTrial");
        QCOMPARE(TextOf(s, "PreviewSolved"), QString());
        QCOMPARE(TextOf(s, "PreviewMirrors"), QStringLiteral("Lustra: '/' 0, '\\' 0 (bez limitu)"));
        s.Click("BSave");  // trial mirrors are never part of the level
        QVERIFY(!s.MapFile().contains("\r\n2\r\n1\r\n"));
    }

    void beamIsDrawnWhereItGoes()
    {
        EditorSession s;
        s.Open();
        s.Do("mode 1;" + kGreenLevel);
        PressField(s, 2, 1);
        QVERIFY(LaserPixels(s, rb::Green, 0, 1) > 20);
        QVERIFY(LaserPixels(s, rb::Green, 2, 0) > 20);  // turned up
        QCOMPARE(LaserPixels(s, rb::Green, 3, 1), 0);   // not past the mirror
        QCOMPARE(LaserPixels(s, rb::Green, 1, 2), 0);
        QCOMPARE(TextOf(s, "PreviewBeams"), QString::fromUtf8("Zielony: wychodzi (2, -1), odbicia 1, spełniony"));
    }

    void keystrokeMovesTheBeam()
    {
        EditorSession s;
        s.Open();
        s.Do("mode 1;" + kGreenLevel);
        s.ShowTab(3);
        QVERIFY(LaserPixels(s, rb::Green, 1, 1) > 20);
        QCOMPARE(LaserPixels(s, rb::Green, 1, 2), 0);

        auto* edit = s.Find<QLineEdit>("LGY");
        s.ShowTabOf(edit);
        QTest::keyClick(edit, Qt::Key_Backspace);  // "1" gone: no number, no beam
        s.ShowTab(3);
        QCOMPARE(LaserPixels(s, rb::Green, 1, 1), 0);
        QCOMPARE(TextOf(s, "PreviewBeams"), QString::fromUtf8("Zielony: brak promienia, odbicia 0, niespełniony"));
        s.ShowTabOf(edit);
        QTest::keyClick(edit, Qt::Key_2);
        s.ShowTab(3);
        QVERIFY(LaserPixels(s, rb::Green, 1, 2) > 20);
        QCOMPARE(LaserPixels(s, rb::Green, 1, 1), 0);
        QCOMPARE(TextOf(s, "PreviewBeams"), QString::fromUtf8("Zielony: wychodzi (4, 2), odbicia 0, niespełniony"));
    }

    void checksFollowTheLevelInBothLanguages_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("new level") << "" << QStringList({"no-laser", "not-a-mode"});
        QTest::newRow("direction 5") << "mode 1;" + kGreenLevel + "; type LGS 5" << QStringList({"bad-direction"});
        QTest::newRow("edit without a number") << "mode 1;" + kGreenLevel + "; type LGXE e"
                                               << QStringList({"laser-not-a-number"});
        QTest::newRow("count without a number") << "mode 2; type GBU x;" + kGreenLevel
                                                << QStringList({"laser-not-a-number"});
        QTest::newRow("limit without a number") << "mode 6; type LimiLeft 1;" + kGreenLevel
                                                << QStringList({"limit-not-a-number"});
        QTest::newRow("odd count where only even works") << "mode 2; type GBU 2;" + kGreenLevel << QStringList({"parity"});
        QTest::newRow("clean") << "mode 2; type GBU 1;" + kGreenLevel << QStringList();
    }

    void checksFollowTheLevelInBothLanguages()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, codes);
        EditorSession s;
        s.Open();
        s.Do(script);
        s.ShowTab(3);
        auto* list = s.Find<QListWidget>("PreviewChecks");
        auto shown = [&] {
            QStringList found;
            for (int i = 0; i < list->count(); ++i)
                found << list->item(i)->data(Qt::UserRole).toString();
            return found;
        };
        QCOMPARE(shown(), codes);
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(list->item(i)->text().startsWith(QString::fromUtf8("Błąd: ")));
        s.Click("BLANG");
        s.ShowTab(3);
        QCOMPARE(shown(), codes);
        for (int i = 0; i < list->count(); ++i)
            QVERIFY2(list->item(i)->text().startsWith(QStringLiteral("Error: ")), qPrintable(list->item(i)->text()));
    }

    void verdictFollowsTheLevel_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("canShow");
        QTest::newRow("unique") << "mode 2; type GBU 1;" + kGreenLevel << QString::fromUtf8("Rozwiązanie: jedyne.") << true;
        QTest::newRow("several") << "mode 1;" + kGreenLevel
                                 << QString::fromUtf8("Rozwiązania: kilka; różnią się na polach ") << true;
        // A count the beam cannot make is an error: the level gets the errors' count, never a verdict.
        QTest::newRow("unsolvable, with an error") << "mode 2; type GBU 2;" + kGreenLevel
                                                   << QString::fromUtf8("Poziom ma błędy: ") << false;
    }

    void verdictFollowsTheLevel()
    {
        QFETCH(QString, script);
        QFETCH(QString, verdict);
        QFETCH(bool, canShow);
        EditorSession s;
        s.Open();
        s.Do(script);
        s.ShowTab(3);
        QTRY_VERIFY_WITH_TIMEOUT(TextOf(s, "PreviewVerdict").startsWith(verdict), 10000);
        QCOMPARE(s.Find<QPushButton>("BShowSolution")->isEnabled(), canShow);
        if (canShow) {
            s.Click("BShowSolution");
            QCOMPARE(TextOf(s, "PreviewSolved"), QString::fromUtf8("Rozwiązane!"));
        }
        SaveScreenshot(s, QTest::currentDataTag());

        // A change of the level asks again; the answer is for the level as it is now (a laser
        // firing away from the board is an error).
        s.Do("type LGXE 3; type LGXE 2; type LGS 3");
        s.ShowTab(3);
        QTRY_VERIFY_WITH_TIMEOUT(TextOf(s, "PreviewVerdict").startsWith(QString::fromUtf8("Poziom ma błędy: ")), 10000);
    }

    // The search runs beside the window: while it goes on the user types, the newer level cancels
    // it, and its answer, now about a level that is gone, is never shown.
    void newerLevelCancelsTheSearchAndDropsItsAnswer()
    {
        std::atomic<int> searches{0};
        std::atomic<bool> firstCancelled{false};
        PreviewPanel::SetSolveFunction([&](const rb::Level& level, const rb::SolveLimits& limits) {
            if (++searches == 1) {
                for (int i = 0; i < 1000 && !limits.cancel->load(); ++i)  // held until cancelled, 10 s at most
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                firstCancelled = limits.cancel->load();
                rb::SolveResult stale;  // an answer that would be wrong for the newer level
                stale.verdict = rb::Verdict::Unique;
                stale.solutions = {rb::Solution{}};
                return stale;
            }
            return rb::Solve(level, limits);
        });
        {
            EditorSession s;
            s.Open();
            QStringList shown;  // every verdict the tab showed
            connect(&s.form->Preview(), &PreviewPanel::verdictShown, this,
                    [&] { shown << TextOf(s, "PreviewVerdict"); });
            s.Do("mode 1;" + kGreenLevel);
            s.ShowTab(3);
            QCOMPARE(TextOf(s, "PreviewVerdict"), QString::fromUtf8("Szukam rozwiązań..."));

            // The window answers while the first search is held.
            auto* direction = s.Find<QLineEdit>("LGS");
            QTest::keyClick(direction, Qt::Key_Backspace);
            QTest::keyClick(direction, Qt::Key_3);  // fires away from the board now: no solution
            QCOMPARE(s.form->Document().State().texts[edits::Laser(rb::Green, edits::kDirection)], QStringLiteral("3"));
            QTRY_VERIFY_WITH_TIMEOUT(firstCancelled.load(), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(TextOf(s, "PreviewVerdict"), QString::fromUtf8("Poziom ma błędy: 1."), 10000);
            QCOMPARE(shown, QStringList({QString::fromUtf8("Poziom ma błędy: 1.")}));
            QVERIFY(!s.Find<QPushButton>("BShowSolution")->isEnabled());
            QVERIFY(searches >= 2);
        }
        PreviewPanel::SetSolveFunction({});
    }

    // Trial mirrors belong to the level they were put on: another level (opened, new, or brought
    // back by undo or redo) starts without them, while a change of the same level keeps them.
    void trialMirrorsGoWithTheirLevel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("mirrors");  // the counter once the level has changed

        QTest::newRow("a file opened") << "open" << "Lustra: '/' 0 z 1, '\\' 0 z 2";
        QTest::newRow("the level shown opened again") << "open saved" << "Lustra: '/' 0, '\\' 0 (bez limitu)";
        QTest::newRow("a new level") << "new" << "Lustra: '/' 0, '\\' 0 (bez limitu)";
        QTest::newRow("an open undone") << "open; play; undo" << "Lustra: '/' 0, '\\' 0 (bez limitu)";
        QTest::newRow("an open redone") << "open; undo; play; redo" << "Lustra: '/' 0 z 1, '\\' 0 z 2";
        QTest::newRow("the same level changed") << "type LGXE 3" << "Lustra: '/' 3, '\\' 0 (bez limitu)";
    }

    void trialMirrorsGoWithTheirLevel()
    {
        QFETCH(QString, how);
        QFETCH(QString, mirrors);
        EditorSession s;
        s.Open();
        s.Do("mode 1;" + kGreenLevel);
        // The level a file holds: green as above, with mirror limits.
        rb::TMapRecord limited;
        limited.Mode = 6;
        limited.Lasers[rb::Green] = {true, -1, 1, 2, -1, 1};
        limited.MirrorsSlash = 1;
        limited.MirrorsBackslash = 2;
        WriteFile(s.File("limited.RBM"), QByteArray::fromStdString(rb::FormatMapRecord(limited)));

        const auto play = [&] {
            for (const rb::Field field : {rb::Field{0, 0}, rb::Field{1, 0}, rb::Field{3, 3}})
                PressField(s, field.x, field.y);
        };
        const auto open = [&](const QString& name) {
            dialogs::SetOpenFileAnswer([&](const QString&, const QStringList&) { return s.File(name); });
            QTest::keyClick(s.form.get(), Qt::Key_O, Qt::ControlModifier);
            dialogs::SetOpenFileAnswer({});
        };
        play();
        QCOMPARE(TextOf(s, "PreviewMirrors"), QStringLiteral("Lustra: '/' 3, '\\' 0 (bez limitu)"));
        for (const QString& step : how.split(u';')) {
            const QString action = step.trimmed();
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();  // an edit with the keyboard keeps Ctrl+Z for its own text
            if (action == u"open")
                open(QStringLiteral("limited.RBM"));
            else if (action == u"open saved") {
                s.Click("BSave");
                open(QStringLiteral("map.RBM"));
            } else if (action == u"new")
                s.form->Document().StartNew();  // no control starts one yet; a pack of levels will
            else if (action == u"play")
                play();
            else if (action == u"undo")
                QTest::keyClick(s.form.get(), Qt::Key_Z, Qt::ControlModifier);
            else if (action == u"redo")
                QTest::keyClick(s.form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                s.Do(action);
        }
        s.ShowTab(3);
        QCOMPARE(TextOf(s, "PreviewMirrors"), mirrors);
        QVERIFY(s.errors.empty());
    }

    // A keystroke plays the level once, however the verdict and the repaint follow.
    void keystrokePlaysOnce_data()
    {
        QTest::addColumn<bool>("previewShown");
        QTest::addColumn<int>("plays");
        QTest::newRow("preview shown") << true << 1;
        QTest::newRow("preview hidden: played when shown") << false << 0;
    }

    void keystrokePlaysOnce()
    {
        QFETCH(bool, previewShown);
        QFETCH(int, plays);
        EditorSession s;
        s.Open();
        s.Do("mode 2; type GBU 1;" + kGreenLevel);
        auto* edit = s.Find<QLineEdit>("LGXE");
        s.ShowTab(previewShown ? 3 : 1);
        QTRY_VERIFY_WITH_TIMEOUT(!TextOf(s, "PreviewVerdict").endsWith(QStringLiteral("...")) || !previewShown, 10000);
        int played = 0;
        connect(&s.form->Preview(), &PreviewPanel::played, this, [&] { ++played; });
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_3);
        QTRY_VERIFY_WITH_TIMEOUT(!TextOf(s, "PreviewVerdict").endsWith(QStringLiteral("...")) || !previewShown, 10000);
        QTest::qWait(50);  // anything queued behind the verdict
        QCOMPARE(played, 2 * plays);
        if (!previewShown) {
            s.ShowTab(3);
            QCOMPARE(played, 1);  // both keystrokes, played once
        }
    }

    // The texts that change with the level fit their places, with four lasers in either language.
    void textsOfTheLevelFit_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Polish") << false;
        QTest::newRow("English") << true;
    }

    void textsOfTheLevelFit()
    {
        QFETCH(bool, english);
        EditorSession s;
        s.Open();
        if (english)
            s.Click("BLANG");
        // Four lasers whose beams leave far along the ring, with long numbers; mode 9 shows every
        // count and limit; the level has many solutions that differ on many fields.
        s.Do("mode 9; type GBU -2147483648; type RBU 1; type YBU 1; type BBU 1; type LimiLeft 10; type LimiRight 10;"
             "click RadioGroup1_2;"
             "click LG_0; type LGX -1; type LGY 7; type LGS 1; type LGXE 8; type LGYE -1234567;"
             "click LR_0; type LRX 8; type LRY 0; type LRS 3; type LRXE -1; type LRYE 5;"
             "click LY_0; type LYX 3; type LYY -1; type LYS 2; type LYXE 3; type LYYE 8;"
             "click LB_0; type LBX 6; type LBY 8; type LBS 4; type LBXE 6; type LBYE -1");
        s.ShowTab(3);
        QTRY_VERIFY_WITH_TIMEOUT(s.Find<QPushButton>("BShowSolution")->isEnabled() ||
                                     !TextOf(s, "PreviewVerdict").endsWith(QStringLiteral("...")),
                                 10000);
        SaveScreenshot(s, english ? QStringLiteral("four-lasers-en") : QStringLiteral("four-lasers-pl"));
        auto fits = [&] {
            for (const char* name : {"PreviewBeams", "PreviewMirrors", "PreviewSolved", "PreviewVerdict"}) {
                auto* label = s.Find<QLabel>(name);
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(QStringLiteral("%1 does not fit: %2").arg(QString::fromLatin1(name), label->text())));
            }
        };
        fits();
        // Mode 1 on the open 8 x 8 board: solutions that differ on many fields.
        s.Do("mode 1; type LGYE 7; type LGXE -1; type LGX 8; type LGS 3");
        s.ShowTab(3);
        QTRY_VERIFY_WITH_TIMEOUT(s.Find<QPushButton>("BShowSolution")->isEnabled(), 10000);
        SaveScreenshot(s, english ? QStringLiteral("several-en") : QStringLiteral("several-pl"));
        fits();
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "preview_window_test.moc"
