#include "previewpanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "checks.h"
#include "checktext.h"
#include "playtext.h"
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
    connect(&document_, &LevelDocument::changed, this, &PreviewPanel::LevelChanged);
    connect(ui_.view, &PreviewView::fieldPressed, this, &PreviewPanel::FieldPressed);
    connect(ui_.clear, &QPushButton::clicked, this, &PreviewPanel::ClearClick);
    connect(ui_.showSolution, &QPushButton::clicked, this, &PreviewPanel::ShowSolutionClick);
    connect(ui_.sectorRule, &QComboBox::currentIndexChanged, this, &PreviewPanel::SectorRuleChange);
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
    Refresh();
    if (solving_)
        ui_.verdict->setText(Tr("Szukam rozwiązań..."));
    else
        ShowVerdict(generation_, result_);
}

void PreviewPanel::SetShown(bool shown)
{
    shown_ = shown;
    if (shown_ && stale_)
        LevelChanged();
}

void PreviewPanel::SectorRuleChange(int)
{
    LevelChanged();
}

void PreviewPanel::LevelChanged()
{
    stale_ = !shown_;
    if (stale_) {
        if (cancel_)
            *cancel_ = true;  // nobody is waiting for that verdict now
        ++generation_;
        return;
    }
    level_ = PlayLevel(document_.State(), SectorRuleOfItem(ui_.sectorRule->currentIndex()));
    // Trial mirrors stay where the changed level still leaves their field free.
    const rb::StartBoard board = rb::MakeStartBoard(level_.record);
    std::erase_if(trial_, [&](const rb::PlacedMirror& m) { return !board.Free(m.field); });
    marked_.clear();
    ShowChecks();
    Refresh();
    StartSolving();
}

void PreviewPanel::ShowChecks()
{
    // The checks are the level's: trial mirrors and verdicts change none of them.
    ui_.checks->clear();
    for (const rb::Check& check : rb::CheckLevel(level_)) {
        const bool error = check.severity == rb::Severity::Error;
        const QString message = texts::CheckText(check);
        auto* item = new QListWidgetItem((error ? Tr("Błąd: %1") : Tr("Uwaga: %1")).arg(message), ui_.checks);
        item->setForeground(error ? QColor(0xb0, 0x00, 0x20) : QColor(0x80, 0x50, 0x00));
        item->setData(Qt::UserRole, QString::fromLatin1(rb::CheckName(check.code)));
    }
}

void PreviewPanel::Refresh()
{
    const rb::PlayState play = rb::Play(level_, trial_);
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
    if (!rb::MakeStartBoard(level_.record).Free(field))
        return;  // start objects and lasers are the level's, not the player's
    auto it = std::find_if(trial_.begin(), trial_.end(), [&](const rb::PlacedMirror& m) { return m.field == field; });
    const rb::Piece next = NextMirror(it == trial_.end() ? rb::Piece::Empty : it->kind, button);
    if (it != trial_.end())
        trial_.erase(it);
    if (next != rb::Piece::Empty)
        trial_.push_back({field, next});
    Refresh();
}

void PreviewPanel::ClearClick()
{
    trial_.clear();
    marked_.clear();
    Refresh();
}

void PreviewPanel::ShowSolutionClick()
{
    if (result_.solutions.empty())
        return;
    trial_.clear();
    for (const rb::SolutionMirror& m : result_.solutions.front())
        trial_.push_back(m.mirror);
    marked_ = result_.differing;
    Refresh();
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

    QPointer<PreviewPanel> panel(this);
    SolveFunction solve = CurrentSolve() ? CurrentSolve() : SolveFunction(&rb::Solve);
    solverThread_.start([panel, generation, level = level_, cancel = cancel_, solve = std::move(solve)] {
        rb::SolveLimits limits;
        limits.cancel = cancel.get();
        rb::SolveResult result = solve(level, limits);
        if (*cancel)
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [panel, generation, result = std::move(result)] {
            if (panel)
                panel->ShowVerdict(generation, result);
        });
    });
}

void PreviewPanel::ShowVerdict(uint64_t generation, const rb::SolveResult& result)
{
    if (generation != generation_)
        return;  // found for a level that has changed since
    solving_ = false;
    result_ = result;
    ui_.verdict->setText(texts::VerdictText(result));
    ui_.showSolution->setEnabled(!result.solutions.empty());
    marked_ = result.differing;  // where two solutions differ, the designer has to look
    Refresh();
    emit verdictShown();
}
