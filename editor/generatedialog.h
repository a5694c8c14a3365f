// "Generuj poziom...": the generator's settings, a seed with a dice button, and a progress line.
// The level is made on the dialog's own thread, so the window never waits, and can be stopped.
#pragma once

#include <QDialog>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "generator.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

class GenerateDialog : public QDialog {
    Q_OBJECT
public:
    explicit GenerateDialog(QWidget* parent = nullptr);
    ~GenerateDialog() override;  // stops a level still being made and waits for its last attempt

    // After the dialog was accepted: the level made and the sector rule it was made under.
    const rb::TMapRecord& Record() const { return result_.record; }
    rb::SectorRule Sectors() const { return settings_.sectors; }
    rb::GradeResult Grade() const { return result_.grade; }

    // The settings shown; the last ones started are remembered for the rest of the run.
    rb::GeneratorSettings Settings(bool* seedOk = nullptr) const;

    void reject() override;  // while a level is being made: stop it; else close

signals:
    void generationEnded();  // a run finished, failed or was stopped (tests wait for it)

private:
    void StartClick();
    void DiceClick();
    void ModeChange();
    void ShowProgress();
    void Ended(const rb::GenerateResult& result);

    QComboBox* size_;
    QComboBox* mode_;
    QSpinBox* lasers_;
    QComboBox* sectors_;
    QComboBox* grade_;
    QSpinBox* objects_;
    QLineEdit* seed_;
    QPushButton* dice_;
    QPushButton* start_;
    QPushButton* close_;
    QLabel* progress_;
    QTimer* progressTimer_;

    QThreadPool worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<std::atomic<uint64_t>> attempts_;
    bool running_ = false;
    rb::GeneratorSettings settings_;
    rb::GenerateResult result_;
};
