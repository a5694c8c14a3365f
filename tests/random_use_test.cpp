// Thousands of random, reproducible user actions on the real window. A small model of the
// level follows every action; after every save the map file must read back as exactly the
// levels saved so far, and a refused save must leave it as it was.
//
// Replay one run: RB_RANDOM_SEED=<seed> [RB_RANDOM_STEPS=<n>] random_use_tests
#include <QTimer>
#include <random>

#include "editor_session.h"
#include "intfield.h"
#include "mapreader.h"
#include "saved_fields.h"

namespace {

const char* const kLaserLetters[] = {"G", "R", "Y", "B"};
const char* const kLaserFields[] = {"X", "Y", "S", "XE", "YE"};
const Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};

QStringList AllEdits()
{
    QStringList edits;
    for (const char* c : kLaserLetters)
        for (const char* f : kLaserFields)
            edits << QString("L%1%2").arg(c, f);
    edits << "GBU" << "RBU" << "YBU" << "BBU" << "LimiLeft" << "LimiRight" << "RedX" << "RedY" << "RedType";
    return edits;
}

bool IsValueEdit(const QString& edit)
{
    return !edit.startsWith("Red");  // the start-object edits are input of the accept button only
}

// What the level should be after the actions so far, worked out without the editor.
struct Model {
    rb::TMapRecord record;
    int currentSector = 1;
    bool english = false;
    std::map<QString, QString> texts;
    int modeItem = -1;    // the item the mode list shows
    int panelsMode = 0;   // the last mode that chose the value panels
    std::vector<rb::TMapRecord> saved;
    std::vector<QString> errors;

    // Undo: each step is the level before and after it; typing on into one edit is one step.
    struct Level {
        rb::TMapRecord record;
        std::map<QString, QString> values;
        int modeItem = -1;
        int panelsMode = 0;
        bool operator==(const Level&) const = default;
    };
    struct UndoStep {
        Level before, after;
        QString edit;  // the edit typed into, for merging; empty for other steps
    };
    std::vector<UndoStep> steps;
    size_t done = 0;  // steps[0, done) are done, the rest can be redone

    Model()
    {
        for (const QString& edit : AllEdits())
            texts[edit] = edit.endsWith("BU") ? "0" : "";
    }

    Level Current() const
    {
        Level level{record, {}, modeItem, panelsMode};
        for (const auto& [edit, text] : texts)
            if (IsValueEdit(edit))
                level.values[edit] = text;
        return level;
    }
    void Restore(const Level& level)
    {
        record = level.record;
        for (const auto& [edit, text] : level.values)
            texts[edit] = text;
        modeItem = level.modeItem;
        panelsMode = level.panelsMode;
    }

    // Call with the level before a change, after the change is made to the model.
    void Changed(const Level& before, const QString& edit = QString())
    {
        const Level after = Current();
        if (after == before)
            return;
        steps.resize(done);
        if (!edit.isEmpty() && done > 0 && steps[done - 1].edit == edit) {
            steps[done - 1].after = after;
            if (steps[done - 1].after == steps[done - 1].before) {
                steps.pop_back();
                --done;
            }
            return;
        }
        steps.push_back({before, after, edit});
        ++done;
    }
    void Undo()
    {
        if (done > 0)
            Restore(steps[--done].before);
    }
    void Redo()
    {
        if (done < steps.size())
            Restore(steps[done++].after);
    }

    void Open(const rb::TMapRecord& level)
    {
        const Level before = Current();
        record = level;
        for (int c = 0; c < rb::kLaserCount; ++c) {
            const rb::TLaserRecord& l = level.Lasers[c];
            const int32_t numbers[] = {l.X, l.Y, l.Direction, l.ExitX, l.ExitY};
            for (int f = 0; f < 5; ++f)
                texts[QString("L%1%2").arg(kLaserLetters[c], kLaserFields[f])] =
                    l.Present ? QString::number(numbers[f]) : QString();
        }
        const char* const counts[] = {"GBU", "RBU", "YBU", "BBU"};
        for (int c = 0; c < rb::kLaserCount; ++c)
            texts[counts[c]] = level.HasBounces() ? QString::number(level.Bounces[c]) : QString("0");
        texts["LimiLeft"] = level.HasMirrorLimits() ? QString::number(level.MirrorsSlash) : QString();
        texts["LimiRight"] = level.HasMirrorLimits() ? QString::number(level.MirrorsBackslash) : QString();
        modeItem = level.Mode;
        const bool playable = level.Mode >= 1 && level.Mode <= 9 && level.Mode != 4;
        panelsMode = playable ? level.Mode : 0;
        Changed(before);
    }

    QString failedEdit;  // the edit a refused save or acceptance stopped at, for the user to correct

    int32_t Read(const QString& edit)
    {
        failedEdit = edit;
        const int32_t value = rb::ReadIntField(texts.at(edit).toStdString());
        failedEdit.clear();
        return value;
    }

    // The record a save would write, or the error it stops with.
    std::optional<rb::TMapRecord> Save()
    {
        rb::TMapRecord r = record;
        try {
            for (int c = 0; c < rb::kLaserCount; ++c) {
                if (!r.Lasers[c].Present)
                    continue;
                const QString l = QString("L") + kLaserLetters[c];
                r.Lasers[c].X = Read(l + "X");
                r.Lasers[c].Y = Read(l + "Y");
                r.Lasers[c].Direction = Read(l + "S");
                r.Lasers[c].ExitX = Read(l + "XE");
                r.Lasers[c].ExitY = Read(l + "YE");
            }
            if (r.HasBounces()) {
                r.Bounces[rb::Blue] = Read("BBU");
                r.Bounces[rb::Yellow] = Read("YBU");
                r.Bounces[rb::Red] = Read("RBU");
                r.Bounces[rb::Green] = Read("GBU");
            }
            if (r.HasMirrorLimits()) {
                r.MirrorsBackslash = Read("LimiRight");
                r.MirrorsSlash = Read("LimiLeft");
            }
        } catch (const rb::IntFieldError& e) {
            errors.push_back(QString::fromStdString(e.what()) + ".");
            return std::nullopt;
        }
        return r;  // the numbers go to the file; the level keeps them as typed
    }

    void Accept()
    {
        if (record.ObjectCount >= rb::kMaxStartObjects) {
            errors.push_back(english ? "At most 10 objects can be accepted."
                                     : QString::fromUtf8("Można zaakceptować najwyżej 10 obiektów."));
            return;
        }
        try {
            const rb::TStartObject object{Read("RedX"), Read("RedY"), Read("RedType")};
            const Level before = Current();
            record.Objects[record.ObjectCount++] = object;
            Changed(before);
            texts["RedX"] = texts["RedY"] = texts["RedType"] = "";
        } catch (const rb::IntFieldError& e) {
            errors.push_back(QString::fromStdString(e.what()) + ".");
        }
    }
};

class RandomUser {
public:
    RandomUser(EditorSession& s, uint32_t seed) : s_(s), random_(seed) {}

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Mostly numbers a designer would type, some in unusual but valid forms, some mistakes.
    QString RandomText()
    {
        const int kind = Pick(0, 19);
        if (kind < 12)
            return QString::number(Pick(-5, 70));
        if (kind < 14)
            return QString::number(static_cast<int32_t>(random_()));
        if (kind < 16) {
            const char* prefixes[] = {"$", "x", "X", "0x", "0X"};
            const QString digits = QString::number(random_(), 16).left(Pick(1, 8));
            return prefixes[Pick(0, 4)] + QString(Pick(0, 2), '0') + digits;
        }
        if (kind < 17)
            return QString(Pick(1, 3), ' ') + (Pick(0, 1) ? "+" : "-") + QString::number(Pick(0, 99));
        if (kind < 18)
            return "";
        const QString alphabet = "0123456789abfXYZ$+- .,";
        QString text;
        for (int i = Pick(1, 6); i > 0; --i)
            text += alphabet[Pick(0, alphabet.size() - 1)];
        return text;
    }

    // Does one random action and checks the editor against the model. Returns what it did.
    QString Step()
    {
        const int action = Pick(0, 99);
        if (action < 6) {
            const int tab = Pick(0, 2);
            QTabBar* bar = s_.Find<QTabWidget>("TabControl1")->tabBar();
            QTest::mouseClick(bar, kButtons[Pick(0, 2)], {}, bar->tabRect(tab).center());
            return QString("tab %1").arg(tab);
        }
        if (action < 10) {
            const int item = Pick(0, 2);
            s_.Click(QString("RadioGroup1_%1").arg(item));
            const Model::Level before = model_.Current();
            model_.record.Size = item + 2;
            model_.Changed(before);
            return QString("size %1").arg(item);
        }
        if (action < 16) {
            const int sector = Pick(1, 64);
            s_.ChooseSector(sector);
            model_.currentSector = sector;
            return QString("sector %1").arg(sector);
        }
        if (action < 36) {
            const QPoint at(Pick(-60, 380), Pick(-60, 380));
            s_.PressBoard(at, kButtons[Pick(0, 2)]);
            const int side = 80 * model_.record.Size;
            const Model::Level before = model_.Current();
            if (at.x() >= 0 && at.y() >= 0 && at.x() < side && at.y() < side)
                model_.record.Sectors[at.x() / 40][at.y() / 40] = model_.currentSector;
            model_.Changed(before);
            return QString("press %1,%2").arg(at.x()).arg(at.y());
        }
        if (action < 44) {
            const int colour = Pick(0, 3);
            const int item = Pick(0, 1);
            s_.Click(QString("L%1_%2").arg(kLaserLetters[colour]).arg(item));
            const Model::Level before = model_.Current();
            model_.record.Lasers[colour].Present = item == 0;
            model_.Changed(before);
            return QString("laser %1 %2").arg(colour).arg(item);
        }
        if (action < 50) {
            const int mode = Pick(0, 9);
            s_.ChooseMode(mode);
            const Model::Level before = model_.Current();
            model_.record.Mode = mode;
            model_.modeItem = mode;
            if (mode >= 1 && mode != 4)
                model_.panelsMode = mode;
            model_.Changed(before);
            return QString("mode %1").arg(mode);
        }
        if (action < 82) {
            // Now and then the user corrects the edit that the last error was about.
            const bool correcting = !model_.failedEdit.isEmpty() && Pick(0, 1) == 0;
            const QString edit = correcting ? model_.failedEdit : AllEdits()[Pick(0, AllEdits().size() - 1)];
            auto* widget = s_.Find<QLineEdit>(edit);
            s_.ShowTabOf(widget);
            if (!widget->isVisible() || !widget->isEnabled())
                return "skip " + edit;
            const QString text = correcting ? QString::number(Pick(-1, 9)) : RandomText();
            s_.Type(edit, text);
            const Model::Level before = model_.Current();
            // Typing replaces the text keystroke by keystroke; any keystroke that changes it is a
            // change of the level, which drops what could be redone, even when the text ends as it was.
            if (IsValueEdit(edit) && !(model_.texts[edit].isEmpty() && text.isEmpty()))
                model_.steps.resize(model_.done);
            model_.texts[edit] = text;
            if (IsValueEdit(edit))
                model_.Changed(before, edit);
            return QString("type %1 '%2'").arg(edit, text);
        }
        if (action < 90) {
            auto* accept = s_.Find<QPushButton>("BAcc");
            s_.ShowTabOf(accept);
            if (!accept->isVisible())
                return "skip accept";
            s_.Click("BAcc");
            model_.Accept();
            return "accept";
        }
        if (action < 95) {
            Save();
            return "save";
        }
        if (action < 97) {
            const bool undo = Pick(0, 2) > 0;
            QApplication::setActiveWindow(s_.form.get());  // a drop-down list may have had it last
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();  // the user clicks beside the edits first
            if (undo)
                QTest::keyClick(s_.form.get(), Qt::Key_Z, Qt::ControlModifier);
            else if (Pick(0, 1))
                QTest::keyClick(s_.form.get(), Qt::Key_Y, Qt::ControlModifier);
            else
                QTest::keyClick(s_.form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            undo ? model_.Undo() : model_.Redo();
            return undo ? "undo" : "redo";
        }
        if (action < 99) {
            if (model_.saved.empty())
                return "skip open";
            // Opens what it saved; with several levels in the file the question is answered
            // with Return, which takes the last.
            WriteFile(s_.File("copy.RBM"), s_.MapFile());
            if (model_.saved.size() > 1)
                WhenLevelAsked([](QInputDialog* question) { QTest::keyClick(question, Qt::Key_Return); });
            s_.form->OpenMapFile(s_.File("copy.RBM"));
            model_.Open(model_.saved.back());
            return "open";
        }
        if (!model_.english) {
            s_.Click("BLANG");
            model_.english = true;
        }
        return "language";
    }

    void Save()
    {
        const QByteArray before = s_.MapFile();
        s_.Click("BSave");
        const std::optional<rb::TMapRecord> written = model_.Save();
        if (!written) {
            QCOMPARE(s_.MapFile(), before);
            return;
        }
        model_.saved.push_back(rb::SavedPart(*written));
        const rb::MapReadResult read = rb::ParseMapFile(s_.MapFile().toStdString());
        QVERIFY2(read.ok(), read.error.c_str());
        QCOMPARE(read.records.size(), model_.saved.size());
        for (size_t i = 0; i < read.records.size(); ++i)
            QVERIFY2(read.records[i] == model_.saved[i], qPrintable(QString("record %1 differs").arg(i)));
    }

    QString Summary() const
    {
        return QString("%1 levels saved, %2 errors shown, %3 objects, %4 undo steps")
            .arg(model_.saved.size()).arg(model_.errors.size()).arg(model_.record.ObjectCount).arg(model_.steps.size());
    }

    // Everything the user can see that the model predicts.
    void Check()
    {
        QCOMPARE(s_.errors.size(), model_.errors.size());
        if (!model_.errors.empty())
            QCOMPARE(s_.errors.back().text, model_.errors.back());
        QCOMPARE(s_.Find<QLabel>("LBase")->text(), QString::number(model_.record.ObjectCount));
        for (const auto& [edit, text] : model_.texts)
            QCOMPARE(s_.Find<QLineEdit>(edit)->text(), text);
        QCOMPARE(s_.form->Document().UndoStack().count(), int(model_.steps.size()));
        QCOMPARE(s_.form->Document().UndoStack().index(), int(model_.done));
        QCOMPARE(s_.Find<QComboBox>("ComboBox1")->currentIndex(), model_.modeItem);
        QVERIFY(s_.Find<QRadioButton>(QString("RadioGroup1_%1").arg(model_.record.Size - 2))->isChecked());
        for (int c = 0; c < rb::kLaserCount; ++c)
            QCOMPARE(s_.Find<QRadioButton>(QString("L%1_0").arg(kLaserLetters[c]))->isChecked(),
                     model_.record.Lasers[c].Present);
        // The level the document hands out (to the save, the preview and the checks) is the one
        // its edits show now, never an older number.
        const rb::Level& level = s_.form->Document().Level();
        for (int c = 0; c < rb::kLaserCount; ++c) {
            if (!model_.record.Lasers[c].Present)
                continue;
            const rb::TLaserRecord& laser = level.record.Lasers[c];
            const int32_t inLevel[] = {laser.X, laser.Y, laser.Direction, laser.ExitX, laser.ExitY};
            bool unknown = false;
            for (int f = 0; f < 5; ++f) {
                const QString name = QString("L%1%2").arg(kLaserLetters[c], kLaserFields[f]);
                const QString text = s_.Find<QLineEdit>(name)->text();
                try {
                    QCOMPARE(inLevel[f], rb::ReadIntField(text.toStdString()));
                } catch (const rb::IntFieldError&) {
                    unknown = true;
                }
            }
            QCOMPARE(level.unknownLaser[c], unknown);
        }
    }

private:
    EditorSession& s_;
    std::mt19937 random_;
    Model model_;
};

}  // namespace

class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    void randomActionsKeepTheFileTrue_data()
    {
        QTest::addColumn<uint32_t>("seed");
        QTest::addColumn<int>("steps");
        const int steps = qEnvironmentVariableIntValue("RB_RANDOM_STEPS");
        if (qEnvironmentVariableIsSet("RB_RANDOM_SEED")) {
            const uint32_t seed = qEnvironmentVariable("RB_RANDOM_SEED").toUInt();
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed << (steps ? steps : 1000);
            return;
        }
        for (uint32_t seed : {1u, 2u, 3u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed << (steps ? steps : 2000);
    }

    void randomActionsKeepTheFileTrue()
    {
        QFETCH(uint32_t, seed);
        QFETCH(int, steps);
        EditorSession s;
        s.Open();
        QApplication::setActiveWindow(s.form.get());
        RandomUser user(s, seed);
        QStringList trail;
        for (int step = 0; step < steps; ++step) {
            trail << user.Step();
            if (!QTest::currentTestFailed())
                user.Check();
            if (QTest::currentTestFailed()) {
                qWarning("seed %u failed at step %d; last actions: %s", seed, step,
                         qPrintable(trail.mid(std::max(0, int(trail.size()) - 12)).join("; ")));
                return;
            }
        }
        user.Save();  // the level as it ends must save too, or be refused cleanly
        user.Check();
        qInfo("%s", qPrintable(user.Summary()));
    }
};

QTEST_MAIN(RandomUseTest)
#include "random_use_test.moc"
