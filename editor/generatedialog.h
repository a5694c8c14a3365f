// "Generuj poziom..." and "Generuj pakiet...": the generator's settings, a time limit, a seed with
// a dice button, a progress bar and line. A level is made on the dialog's own thread, so the window
// never waits, and can be stopped. A pack is a series along a difficulty curve (how many levels of
// each grade), made easiest first, each level from its own seed of the series.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <vector>

#include "generator.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

class GenerateDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Level, Pack };

    explicit GenerateDialog(QWidget* parent = nullptr) : GenerateDialog(Kind::Level, parent) {}
    GenerateDialog(Kind kind, QWidget* parent);
    ~GenerateDialog() override;  // stops a level still being made and waits for its last attempt

    // After the dialog was accepted: the level made (the first of a pack) and the sector rule it
    // was made under.
    const rb::TMapRecord& Record() const { return made_.front().record; }
    rb::SectorRule Sectors() const { return settings_.sectors; }
    rb::GradeResult Grade() const { return made_.front().grade; }
    // Every level made, in order: one for a level, the whole series for a pack.
    const std::vector<rb::GenerateResult>& Made() const { return made_; }

    // The settings shown; the last ones started are remembered for the rest of the run.
    rb::GeneratorSettings Settings(bool* seedOk = nullptr) const;
    // The grade of each level a pack gets, easiest first (for a level: the one grade chosen).
    std::vector<rb::Grade> Grades() const;
    // Seconds allowed for one level.
    int TimeLimit() const;

    void reject() override;  // while a level is being made: stop it; else close

signals:
    void generationEnded();  // a run finished, failed or was stopped (tests wait for it)

private:
    // What the working thread has got to, read by the progress timer.
    struct Progress {
        std::atomic<uint64_t> attempts{0};
        std::atomic<int> level{0};  // index of the level being made
    };

    void StartClick();
    void DiceClick();
    void ModeChange();
    void ShowProgress();
    // `made` holds the levels from `first` on (a series refused at a level starts there).
    void Ended(const std::vector<rb::GenerateResult>& made, size_t first);
    QString FailureText(const rb::GenerateResult& result) const;

    Kind kind_;
    QComboBox* size_;
    QComboBox* mode_;
    QSpinBox* lasers_;
    QComboBox* sectors_;
    QComboBox* grade_ = nullptr;
    QSpinBox* curve_[4] = {};  // a pack's levels of each grade
    QSpinBox* objects_;
    QSpinBox* time_;
    QLineEdit* seed_;
    QPushButton* dice_;
    QPushButton* start_;
    QPushButton* close_;
    QProgressBar* bar_;
    QLabel* progress_;
    QTimer* progressTimer_;
    QElapsedTimer clock_;

    QThreadPool worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<Progress> progressState_;
    bool running_ = false;
    rb::GeneratorSettings settings_;
    std::vector<rb::Grade> grades_;
    std::vector<rb::GenerateResult> made_{1};
};
