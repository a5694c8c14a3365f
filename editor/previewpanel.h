// The preview tab: the level drawn as the player sees it, trial mirrors to play it with, the
// beams and checks in words, and whether the level has exactly one solution.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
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
    QMenu* fixMenu_ = nullptr;
};
