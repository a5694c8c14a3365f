// The preview tab: the level drawn as the player sees it, trial mirrors to play it with, the
// beams and checks in words, and whether the level has exactly one solution.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rules.h"
#include "grader.h"
#include "solver.h"
#include "uniqueness.h"

class LevelDocument;
class PreviewView;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

// The start objects' store is full: every way of adding one (the options tab, the board) refuses
// with this check's message, through the error box.
void CheckRoomForObject(const rb::TMapRecord& record);

class PreviewPanel : public QObject {
    Q_OBJECT
public:
    struct Controls {
        PreviewView* view;
        QLabel* beams;
        QListWidget* checks;
        QComboBox* sectorRule;
        QLabel* mirrors;
        QLabel* solved;
        QPushButton* clear;
        QLabel* verdict;
        QPushButton* showSolution;
        QPushButton* fix = nullptr;  // single changes that would make the level unique, as a menu
    };

    PreviewPanel(const Controls& controls, LevelDocument& document, QObject* parent = nullptr);
    ~PreviewPanel() override;  // stops the search, waiting at most for one of its short steps

    // The interface language has changed: every text is made anew in it.
    void LanguageChanged();

    // Edit mode: presses and keys on the board edit the level instead of playing it.
    bool Editing() const;
    void SetEditing(bool editing);

    // The level's sector rule, which the preview's list shows and play and pictures go by.
    rb::SectorRule SectorRule() const;
    // How a rule the designer chose in the list becomes the level's: the document's own step
    // unless the window makes it one step with the pack's setting.
    void SetRuleChooser(std::function<void(rb::SectorRule)> choose);

    // The tab is shown or hidden. Hidden, the panel only notes that the level changed, so that
    // start-up and typing elsewhere cost nothing; shown, it catches up at once.
    void SetShown(bool shown);

    // How verdicts are found: rb::Solve, unless a test puts in a search it can hold and release.
    // It runs on the panel's own thread.
    using SolveFunction = std::function<rb::SolveResult(const rb::Level&, const rb::SolveLimits&)>;
    static void SetSolveFunction(SolveFunction solve);  // empty: rb::Solve again

signals:
    // A verdict for the level as it is now has been shown.
    void verdictShown();
    // The level has been played anew (a change of the level or of the trial mirrors).
    void played();

private:
    void LevelChanged();   // a new level: its verdict is looked for anew
    void LevelReplaced();  // another level: the old one's trial mirrors go with it
    void ShowChecks();     // lists what is probably wrong with the level
    void Replay();         // plays the level with the trial mirrors and shows the state of play
    void ShowPlay();       // shows the state of play as last played (with the latest marked fields)
    void FieldPressed(int x, int y, Qt::MouseButton button);

    // Editing on the board; every gesture is one step of the document, or none when refused.
    void SetUpEditing();
    void ShowEditTexts();
    void ShowValueBoxes();  // the reflection counts and mirror limits of the level, where its mode has them
    void EditPressed(int x, int y, Qt::MouseButton button);
    void EditMoved(int x, int y, bool inside, bool held);
    void EditReleased(int x, int y, bool inside, Qt::MouseButton button);
    void EditWheel(int x, int y, int steps);
    void KeyPressed(int key, Qt::KeyboardModifiers modifiers);
    bool PaletteEvent(int colour, QEvent* event);  // a colour dragged from the palette onto the board
    void ShowObjectMenu(rb::Field field);
    void MoveCursor(int dx, int dy);
    std::optional<int> LaserAt(rb::Field field) const;  // a present laser standing there
    std::optional<int> ExitAt(rb::Field field) const;   // a present laser whose exit is there
    void PutLaser(int colour, rb::Field field);          // on there, or moved there
    void PutExit(int colour, rb::Field field);
    void TurnLaser(int colour, int quarters);            // clockwise for positive
    void PutObject(rb::Field field, int32_t type);       // 0 takes the objects on the field away
    void PaintField(rb::Field field);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ClearClick();
    void ShowSolutionClick();
    void SectorRuleChange(int index);
    void ShowRule();  // the list shows the level's rule
    void StartSolving();
    void ShowVerdict(uint64_t generation, const rb::SolveResult& result, bool graded = false,
                     const rb::GradeResult& grade = {});
    void StartSuggesting();  // several solutions: looks for single changes that leave one
    void ShowSuggestions(uint64_t generation, const std::vector<rb::LevelChange>& changes);
    void ApplySuggestion(const rb::LevelChange& change);
    QString SuggestionText(const rb::LevelChange& change) const;

    Controls ui_;
    LevelDocument& document_;
    rb::Level level_;
    rb::PlayState play_;  // level_ played with trial_
    std::vector<rb::PlacedMirror> trial_;
    std::vector<rb::Field> marked_;
    bool shown_ = false;
    bool stale_ = true;  // the level changed while the tab was hidden

    // The search runs on its own thread; a newer level cancels it, and a result for an older
    // level is dropped.
    QThreadPool solverThread_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    uint64_t generation_ = 0;
    bool solving_ = false;
    rb::SolveResult result_;
    bool graded_ = false;
    rb::GradeResult grade_;
    int errors_ = 0;  // the level's checks that are errors: a level with any gets no verdict
    bool showingRule_ = false;
    std::function<void(rb::SectorRule)> chooseRule_;
    std::vector<rb::LevelChange> suggestions_;
    bool suggesting_ = false;  // the suggestions for the level are still looked for
    QMenu* fixMenu_ = nullptr;

    // Edit mode's own controls, beside the board.
    QPushButton* playButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    std::array<QToolButton*, rb::kLaserCount> palette_{};
    QLabel* sectorLabel_ = nullptr;
    QSpinBox* sector_ = nullptr;
    QLabel* bouncesLabel_ = nullptr;
    std::array<QLabel*, rb::kLaserCount> bounceMarks_{};
    std::array<QSpinBox*, rb::kLaserCount> bounces_{};
    QLabel* limitsLabel_ = nullptr;
    std::array<QLabel*, 2> limitMarks_{};
    std::array<QSpinBox*, 2> limits_{};  // '/' then '\'
    QMenu* objectMenu_ = nullptr;

    // The gesture under way: a laser, an exit or a palette colour carried to another field, or a
    // sector painted over every field passed.
    enum class Carry { None, Laser, Exit, Palette, Paint };
    struct Gesture {
        Carry carry = Carry::None;
        int colour = 0;
        rb::Field from;
        bool moved = false;
        int stroke = 0;
    };
    Gesture gesture_;
    Gesture grabbed_;  // carried by the keyboard (Space), put down with Space again
    std::optional<int> armed_;  // a palette colour clicked: the next press on a field puts it there
    void Arm(std::optional<int> colour);
};
