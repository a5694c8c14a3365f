#include "previewpanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "checks.h"
#include "checktext.h"
#include "playtext.h"
#include "texts.h"
#include "leveldocument.h"
#include "previewview.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("PreviewPanel", text);
}

// The items of the sector rule list (PreviewSectors) in their order, each the rule it stands for.
constexpr rb::SectorRule kSectorRuleItems[] = {rb::SectorRule::None, rb::SectorRule::AtMostOne,
                                               rb::SectorRule::ExactlyOne};

// The rule the list's item stands for; no item selected is no rule.
rb::SectorRule SectorRuleOfItem(int index)
{
    return index >= 0 && index < int(std::size(kSectorRuleItems)) ? kSectorRuleItems[index] : rb::SectorRule::None;
}

rb::Piece NextMirror(rb::Piece piece, Qt::MouseButton button)
{
    // Left: nothing, '/', '\', nothing; right the other way round.
    static constexpr rb::Piece kCycle[] = {rb::Piece::Empty, rb::Piece::Slash, rb::Piece::Backslash};
    const int at = piece == rb::Piece::Slash ? 1 : piece == rb::Piece::Backslash ? 2 : 0;
    return kCycle[(at + (button == Qt::RightButton ? 2 : 1)) % 3];
}

PreviewPanel::SolveFunction& CurrentSolve()
{
    static PreviewPanel::SolveFunction solve;
    return solve;
}

}  // namespace

void PreviewPanel::SetSolveFunction(SolveFunction solve)
{
    CurrentSolve() = std::move(solve);
}

PreviewPanel::PreviewPanel(const Controls& controls, LevelDocument& document, QObject* parent)
    : QObject(parent), ui_(controls), document_(document)
{
    solverThread_.setMaxThreadCount(1);
    connect(&document_, &LevelDocument::replaced, this, &PreviewPanel::LevelReplaced);
    connect(&document_, &LevelDocument::changed, this, &PreviewPanel::LevelChanged);
    connect(ui_.view, &PreviewView::fieldPressed, this, &PreviewPanel::FieldPressed);
    connect(ui_.clear, &QPushButton::clicked, this, &PreviewPanel::ClearClick);
    connect(ui_.showSolution, &QPushButton::clicked, this, &PreviewPanel::ShowSolutionClick);
    connect(ui_.sectorRule, &QComboBox::currentIndexChanged, this, &PreviewPanel::SectorRuleChange);
    if (ui_.fix) {
        fixMenu_ = new QMenu(ui_.fix);
        fixMenu_->setObjectName(QStringLiteral("FixMenu"));
        ui_.fix->setMenu(fixMenu_);
        ui_.fix->setEnabled(false);
    }
}

PreviewPanel::~PreviewPanel()
{
    if (cancel_)
        *cancel_ = true;
    solverThread_.clear();
    solverThread_.waitForDone();
}

void PreviewPanel::LanguageChanged()
{
    if (stale_)
        return;  // shown in the new language when the tab is next shown
    ShowChecks();
    ShowPlay();
    if (solving_)
        ui_.verdict->setText(Tr("Szukam rozwiązań..."));
    else
        ShowVerdict(generation_, result_, graded_, grade_);
}

rb::SectorRule PreviewPanel::SectorRule() const
{
    return document_.State().sectorRule;
}

void PreviewPanel::SetRuleChooser(std::function<void(rb::SectorRule)> choose)
{
    chooseRule_ = std::move(choose);
}

void PreviewPanel::SetShown(bool shown)
{
    shown_ = shown;
    if (shown_ && stale_)
        LevelChanged();
}

void PreviewPanel::SectorRuleChange(int index)
{
    if (showingRule_)
        return;
    const rb::SectorRule rule = SectorRuleOfItem(index);
    if (rule == document_.State().sectorRule)
        return;
    if (chooseRule_)
        chooseRule_(rule);
    else
        document_.SetSectorRule(rule);
    // A choice that did not become the level's (the pack could not write it) is taken back.
    ShowRule();
}

void PreviewPanel::ShowRule()
{
    const auto* item = std::find(std::begin(kSectorRuleItems), std::end(kSectorRuleItems), document_.State().sectorRule);
    showingRule_ = true;
    ui_.sectorRule->setCurrentIndex(static_cast<int>(item - std::begin(kSectorRuleItems)));
    showingRule_ = false;
}

void PreviewPanel::LevelChanged()
{
    ShowRule();  // the level's own, shown or not: pictures and booklets read it from the list's owner
    stale_ = !shown_;
    if (stale_) {
        if (cancel_)
            *cancel_ = true;  // nobody is waiting for that verdict now
        ++generation_;
        return;
    }
    level_ = document_.Level();
    marked_.clear();
    ShowChecks();
    Replay();
    StartSolving();
}

void PreviewPanel::LevelReplaced()
{
    trial_.clear();
    marked_.clear();
}

void PreviewPanel::ShowChecks()
{
    // The checks are the level's: trial mirrors and verdicts change none of them.
    ui_.checks->clear();
    errors_ = 0;
    for (const rb::Check& check : rb::CheckLevel(level_)) {
        const bool error = check.severity == rb::Severity::Error;
        errors_ += error ? 1 : 0;
        const QString message = texts::CheckText(check);
        auto* item = new QListWidgetItem((error ? Tr("Błąd: %1") : Tr("Uwaga: %1")).arg(message), ui_.checks);
        item->setForeground(error ? QColor(0xb0, 0x00, 0x20) : QColor(0x80, 0x50, 0x00));
        item->setData(Qt::UserRole, QString::fromLatin1(rb::CheckName(check.code)));
    }
}

void PreviewPanel::Replay()
{
    play_ = rb::Play(level_, trial_);
    // Trial mirrors stay where a changed level still leaves their field free. Play has ignored the
    // others already, so they go only now, and the level is played (and its board built) once.
    std::erase_if(trial_, [&](const rb::PlacedMirror& m) { return !play_.start.Free(m.field); });
    emit played();
    ShowPlay();
}

void PreviewPanel::ShowPlay()
{
    const rb::PlayState& play = play_;
    ui_.view->ShowPlay(level_, play, trial_, marked_);

    QStringList lines;
    for (const rb::Beam& beam : play.beams)
        lines << texts::BeamText(beam, level_.record);
    ui_.beams->setText(lines.join(u'\n'));

    const rb::TMapRecord& record = level_.record;
    if (record.HasMirrorLimits())
        ui_.mirrors->setText(Tr("Lustra: '/' %1 z %2, '\\' %3 z %4")
                                 .arg(play.slashUsed)
                                 .arg(record.MirrorsSlash)
                                 .arg(play.backslashUsed)
                                 .arg(record.MirrorsBackslash));
    else
        ui_.mirrors->setText(Tr("Lustra: '/' %1, '\\' %2 (bez limitu)").arg(play.slashUsed).arg(play.backslashUsed));
    const bool anyLaser = !play.beams.empty();
    ui_.solved->setText(play.solved && anyLaser ? Tr("Rozwiązane!") : QString());
}

void PreviewPanel::FieldPressed(int x, int y, Qt::MouseButton button)
{
    const rb::Field field{x, y};
    if (!play_.start.Free(field))
        return;  // start objects and lasers are the level's, not the player's
    auto it = std::find_if(trial_.begin(), trial_.end(), [&](const rb::PlacedMirror& m) { return m.field == field; });
    const rb::Piece next = NextMirror(it == trial_.end() ? rb::Piece::Empty : it->kind, button);
    if (it != trial_.end())
        trial_.erase(it);
    if (next != rb::Piece::Empty)
        trial_.push_back({field, next});
    Replay();
    // The designer's own solution is the one the suggestions keep.
    if (!solving_ && result_.verdict == rb::Verdict::Several && play_.solved)
        StartSuggesting();
}

void PreviewPanel::ClearClick()
{
    trial_.clear();
    marked_.clear();
    Replay();
}

void PreviewPanel::ShowSolutionClick()
{
    if (result_.solutions.empty())
        return;
    trial_.clear();
    for (const rb::SolutionMirror& m : result_.solutions.front())
        trial_.push_back(m.mirror);
    marked_ = result_.differing;
    Replay();
}

void PreviewPanel::StartSolving()
{
    if (cancel_)
        *cancel_ = true;  // the level it was searching for is gone
    solverThread_.clear();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const uint64_t generation = ++generation_;
    solving_ = true;
    result_ = {};
    ui_.verdict->setText(Tr("Szukam rozwiązań..."));
    ui_.showSolution->setEnabled(false);
    ShowSuggestions(generation, {});

    QPointer<PreviewPanel> panel(this);
    SolveFunction solve = CurrentSolve() ? CurrentSolve() : SolveFunction(&rb::Solve);
    solverThread_.start([panel, generation, level = level_, cancel = cancel_, solve = std::move(solve)] {
        rb::SolveLimits limits;
        limits.cancel = cancel.get();
        rb::SolveResult result = solve(level, limits);
        // The grade comes from the same run as the verdict, for the same level.
        rb::GradeResult grade;
        const bool graded = result.verdict == rb::Verdict::Unique && !*cancel;
        if (graded)
            grade = rb::GradeLevel(level, limits);
        if (*cancel)
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [panel, generation, graded, grade,
                                                                 result = std::move(result)] {
            if (panel)
                panel->ShowVerdict(generation, result, graded, grade);
        });
    });
}

void PreviewPanel::ShowVerdict(uint64_t generation, const rb::SolveResult& result, bool graded,
                               const rb::GradeResult& grade)
{
    if (generation != generation_)
        return;  // found for a level that has changed since
    const bool fresh = solving_;
    solving_ = false;
    result_ = result;
    graded_ = graded;
    grade_ = grade;
    QString text = texts::VerdictText(result);
    if (errors_ > 0)  // what the solver says of a level with errors means nothing to the player
        text = Tr("Poziom ma błędy: %1.").arg(errors_);
    else if (result.verdict == rb::Verdict::Unique && graded) {
        text += QLatin1Char(' ') + Tr("Trudność: %1 (wynik %2).").arg(texts::GradeText(grade.grade)).arg(grade.score);
    }
    ui_.verdict->setText(text);
    ui_.showSolution->setEnabled(!result.solutions.empty());
    marked_ = result.differing;  // where two solutions differ, the designer has to look
    ShowPlay();
    if (fresh && result.verdict == rb::Verdict::Several && errors_ == 0)
        StartSuggesting();
    emit verdictShown();
}

void PreviewPanel::StartSuggesting()
{
    if (!ui_.fix)
        return;
    ShowSuggestions(generation_, {});
    const std::vector<rb::PlacedMirror> meant = play_.solved ? trial_ : std::vector<rb::PlacedMirror>{};
    QPointer<PreviewPanel> panel(this);
    solverThread_.start([panel, generation = generation_, level = level_, meant, result = result_, cancel = cancel_] {
        rb::SolveLimits limits;
        limits.cancel = cancel.get();
        std::vector<rb::LevelChange> changes = rb::SuggestUnique(level, meant, result, 5, 80, limits);
        if (*cancel)
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [panel, generation, changes = std::move(changes)] {
            if (panel)
                panel->ShowSuggestions(generation, changes);
        });
    });
}

void PreviewPanel::ShowSuggestions(uint64_t generation, const std::vector<rb::LevelChange>& changes)
{
    if (generation != generation_ || !ui_.fix)
        return;
    suggestions_ = changes;
    fixMenu_->clear();
    for (const rb::LevelChange& change : suggestions_)
        connect(fixMenu_->addAction(SuggestionText(change)), &QAction::triggered, this,
                [this, change] { ApplySuggestion(change); });
    ui_.fix->setEnabled(!suggestions_.empty());
}

QString PreviewPanel::SuggestionText(const rb::LevelChange& change) const
{
    const QString field = texts::FieldText(change.field);
    switch (change.kind) {
    case rb::ChangeKind::Block: return Tr("Blok na %1").arg(field);
    case rb::ChangeKind::StartMirror:
        return Tr("Lustro startowe %1 na %2")
            .arg(change.mirror == rb::Piece::Backslash ? QStringLiteral("\\") : QStringLiteral("/"), field);
    case rb::ChangeKind::SlashLimit: return Tr("Limit luster '/': %1").arg(change.value);
    case rb::ChangeKind::BackslashLimit: return Tr("Limit luster '\\': %1").arg(change.value);
    case rb::ChangeKind::Sector: return Tr("Pole %1 do sektora %2").arg(field).arg(change.value);
    }
    return QString();
}

// One undo step each, through the document as the designer's own edit would go.
void PreviewPanel::ApplySuggestion(const rb::LevelChange& change)
{
    switch (change.kind) {
    case rb::ChangeKind::Block:
        document_.AcceptObject({change.field.x, change.field.y, 3});
        break;
    case rb::ChangeKind::StartMirror:
        document_.AcceptObject({change.field.x, change.field.y, static_cast<int32_t>(change.mirror)});
        break;
    case rb::ChangeKind::SlashLimit: document_.SetText(edits::kMirrorsSlash, QString::number(change.value)); break;
    case rb::ChangeKind::BackslashLimit:
        document_.SetText(edits::kMirrorsBackslash, QString::number(change.value));
        break;
    case rb::ChangeKind::Sector: document_.PaintSector(change.field.x, change.field.y, change.value); break;
    }
}
