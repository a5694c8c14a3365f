/*
 * Lets a level be played with trial mirrors, checked, solved and edited on one board. A change in
 * the document reaches LevelChanged(), which copies the level into level_, replays it and starts a
 * search on the one-thread pool; the verdict, and then any suggested changes, come back through
 * the application's event loop. Edits by mouse, keys, palette or suggestion go to document_ and
 * return by the same signal. generation_ marks results that belong to an older level, and cancel_
 * stops the work behind them. While the panel is hidden, stale_ puts off the whole refresh until
 * SetShown().
 */
#include "previewpanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <iterator>

#include "errorbox.h"
#include "intfield.h"

#include "checks.h"
#include "checktext.h"
#include "playtext.h"
#include "texts.h"
#include "booklettext.h"
#include "leveldocument.h"
#include "previewview.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("PreviewPanel", text);
}

// The items of the sector rule list (PreviewSectors) in their order, each the rule it stands for.
constexpr const auto& kSectorRuleItems = rb::kSectorRules;

// The rule the list's item stands for; no item selected is no rule.
rb::SectorRule SectorRuleOfItem(int index)
{
    return index >= 0 && index < int(std::size(kSectorRuleItems)) ? kSectorRuleItems[index] : rb::SectorRule::None;
}

// Steps through a cycle of three by remainder: the left button adds 1, the right adds 2, which is
// one step back. '/' with the right button gives (1 + 2) % 3 = 0, nothing; an empty field with the
// right button gives 2, '\'.
rb::Piece NextMirror(rb::Piece piece, Qt::MouseButton button)
{
    // Left: nothing, '/', '\', nothing; right the other way round.
    static constexpr rb::Piece kCycle[] = {rb::Piece::Empty, rb::Piece::Slash, rb::Piece::Backslash};
    const int at = piece == rb::Piece::Slash ? 1 : piece == rb::Piece::Backslash ? 2 : 0;
    return kCycle[(at + (button == Qt::RightButton ? 2 : 1)) % 3];
}

// One function shared by every panel, as it lives outside the class. Left empty, it makes
// StartSolving() use rb::Solve.
PreviewPanel::SolveFunction& CurrentSolve()
{
    static PreviewPanel::SolveFunction solve;
    return solve;
}

// The texts of a laser's edits read as numbers; none for a text that is not one.
std::optional<int32_t> ReadText(const QString& text)
{
    // The exception is turned into an empty result, so that PutLaser() and TurnLaser() can put a
    // default in place of text they cannot read.
    try {
        return rb::ReadIntField(text.toStdString());
    } catch (const rb::IntFieldError&) {
        return std::nullopt;
    }
}

// A field of the ring that is not a corner: where a laser outside the board can reach it and where
// a beam can leave it.
bool RingSide(rb::Field f, int side)
{
    // On a board of side 4, (-1, 2) and (3, 4) pass. The corner (-1, 4) fails because neither
    // coordinate lies within 0 to 3, and (5, 2) fails because it is beyond the ring.
    const bool columnOut = f.x == -1 || f.x == side;
    const bool rowOut = f.y == -1 || f.y == side;
    const bool columnIn = f.x >= 0 && f.x < side;
    const bool rowIn = f.y >= 0 && f.y < side;
    return (columnOut && rowIn) || (rowOut && columnIn);
}

// The direction from a ring field into the board.
rb::Direction Inwards(rb::Field f, int side)
{
    // Meant for fields that RingSide() accepts: the last return takes whatever the three tests
    // leave, which for such a field is the row below the board.
    if (f.x == -1)
        return rb::Direction::Right;
    if (f.x == side)
        return rb::Direction::Left;
    if (f.y == -1)
        return rb::Direction::Down;
    return rb::Direction::Up;
}

// Where a beam fired from the field in the direction leaves the board with nothing in its way.
std::optional<rb::Field> StraightExit(rb::Field from, rb::Direction d, int side)
{
    // From (-1, 1) to the right on a board of side 4, the walk enters at (0, 1) and returns (4,
    // 1). The flag matters for a start on the ring: leaving counts only after the board has been
    // entered, so a direction that runs along the ring gives no exit.
    bool entered = false;
    rb::Field f = from;
    for (int step = 0; step <= side + 1; ++step) {
        f = rb::Next(f, d);
        if (rb::OnBoard(f, side))
            entered = true;
        else if (entered)
            return f;
    }
    return std::nullopt;
}

QPixmap ColourMark(QColor colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour);
    // Inset by one pixel on each side, so the outline is not cut off at the pixmap's edge.
    painter.drawEllipse(QRectF(1, 1, 12, 12));
    return pixmap;
}

}  // namespace

void CheckRoomForObject(const rb::TMapRecord& record)
{
    // Throws when the list is already full, so it has to run before the append, inside something
    // that handles EditorError.
    if (record.ObjectCount >= rb::kMaxStartObjects)
        throw errorbox::EditorError(
            QCoreApplication::translate("TForm1", "Można zaakceptować najwyżej %1 obiektów.").arg(rb::kMaxStartObjects));
}

void PreviewPanel::SetSolveFunction(SolveFunction solve)
{
    CurrentSolve() = std::move(solve);
}

PreviewPanel::PreviewPanel(const Controls& controls, LevelDocument& document, QObject* parent)
    : QObject(parent), ui_(controls), document_(document)
{
    // One thread makes the searches run one after another: a suggestion search queues behind
    // whatever is running instead of competing with it.
    solverThread_.setMaxThreadCount(1);
    connect(&document_, &LevelDocument::replaced, this, &PreviewPanel::LevelReplaced);
    connect(&document_, &LevelDocument::changed, this, &PreviewPanel::LevelChanged);
    connect(ui_.view, &PreviewView::fieldPressed, this, &PreviewPanel::FieldPressed);
    connect(ui_.clear, &QPushButton::clicked, this, &PreviewPanel::ClearClick);
    connect(ui_.showSolution, &QPushButton::clicked, this, &PreviewPanel::ShowSolutionClick);
    showingRule_ = true;  // the items are the list's own, not the user's choice
    ui_.sectorRule->clear();
    for (const rb::SectorRule rule : kSectorRuleItems)
        ui_.sectorRule->addItem(texts::SectorRuleText(rule));
    showingRule_ = false;
    connect(ui_.sectorRule, &QComboBox::currentIndexChanged, this, &PreviewPanel::SectorRuleChange);
    if (ui_.fix) {
        fixMenu_ = new QMenu(ui_.fix);
        fixMenu_->setObjectName(QStringLiteral("FixMenu"));
        ui_.fix->setMenu(fixMenu_);
        ui_.fix->setEnabled(false);
    }
    SetUpEditing();
}

PreviewPanel::~PreviewPanel()
{
    // Order matters: raise the flag, drop what is queued, then wait for the running task, which
    // can end early because of the flag.
    if (cancel_)
        *cancel_ = true;
    solverThread_.clear();
    solverThread_.waitForDone();
}

void PreviewPanel::LanguageChanged()
{
    // The texts are changed in place rather than refilled, so the selected item stays and no rule
    // change is reported.
    for (int item = 0; item < int(std::size(kSectorRuleItems)); ++item)
        ui_.sectorRule->setItemText(item, texts::SectorRuleText(kSectorRuleItems[item]));
    ShowEditTexts();
    if (stale_)
        return;  // shown in the new language when the tab is next shown
    ShowChecks();
    ShowPlay();
    // ShowVerdict() would clear solving_ and present an empty result as the answer, so a running
    // search gets just its waiting text again. Otherwise solving_ is already false, ShowVerdict()
    // sees nothing fresh and starts no new suggestion search.
    if (solving_)
        ui_.verdict->setText(Tr("Szukam rozwiązań..."));
    else
        ShowVerdict(generation_, result_, graded_, grade_);
    // A copy, because ShowSuggestions() assigns its argument to suggestions_. It is called again
    // to rebuild the menu's texts in the new language.
    const std::vector<rb::LevelChange> suggestions = suggestions_;
    ShowSuggestions(generation_, suggestions);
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
    // Catches up on changes that came while the panel was hidden. shown_ is already true at this
    // point, so LevelChanged() clears stale_ and does the full refresh.
    if (shown_ && stale_)
        LevelChanged();
}

void PreviewPanel::SectorRuleChange(int index)
{
    // ShowRule() raises showingRule_ around its own change of the list; without this test, showing
    // a level's rule would be taken for the user's choice of it.
    if (showingRule_)
        return;
    const rb::SectorRule rule = SectorRuleOfItem(index);
    if (rule == document_.State().sectorRule)
        return;
    // A chooser, when set, takes the whole decision and the document is not touched here; without
    // one the rule goes straight to the document.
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
        // The flag cannot recall a verdict that is already posted and waiting in the event loop.
        // The new number makes ShowVerdict() and the suggestion callback ignore it.
        ++generation_;
        return;
    }
    // A snapshot: playing, checking and solving use level_, while the editing methods read
    // document_ directly. ShowChecks() comes before the search so that errors_ is right when the
    // verdict is shown.
    level_ = document_.Level();
    marked_.clear();
    ShowValueBoxes();
    ShowChecks();
    Replay();
    StartSolving();
}

void PreviewPanel::LevelReplaced()
{
    // Mirrors and marks of the previous level mean nothing on the new one. Nothing is redrawn
    // here; the next Replay() does that.
    trial_.clear();
    marked_.clear();
}

void PreviewPanel::ShowChecks()
{
    // The checks are the level's: trial mirrors and verdicts change none of them.
    ui_.checks->clear();
    // Counted again on each pass, because ShowVerdict() replaces the solver's text when any error
    // is present and starts suggestions only when there is none.
    errors_ = 0;
    for (const rb::Check& check : rb::CheckLevel(level_)) {
        const bool error = check.severity == rb::Severity::Error;
        errors_ += error ? 1 : 0;
        const QString message = texts::CheckText(check);
        // Giving the list as parent both appends the item and hands it over, so the clear() above
        // deletes the old ones.
        auto* item = new QListWidgetItem((error ? Tr("Błąd: %1") : Tr("Uwaga: %1")).arg(message), ui_.checks);
        item->setForeground(error ? QColor(0xb0, 0x00, 0x20) : QColor(0x80, 0x50, 0x00));
        // The check's code name is kept beside the translated text, so an item can be identified
        // in any language.
        item->setData(Qt::UserRole, QString::fromLatin1(rb::CheckName(check.code)));
    }
}

void PreviewPanel::Replay()
{
    play_ = rb::Play(level_, trial_);
    // Trial mirrors stay where a changed level still leaves their field free. Play has ignored the
    // others already, so they go only now, and the level is played (and its board built) once.
    std::erase_if(trial_, [&](const rb::PlacedMirror& m) { return !play_.start.Free(m.field); });
    // Sent after trial_ has been pruned but before anything is drawn: a slot connected directly
    // finds the new play_ while the view and labels still show the old one.
    emit played();
    ShowPlay();
}

void PreviewPanel::ShowPlay()
{
    // Draws from the stored play_ and plays nothing, so ShowVerdict() and LanguageChanged() can
    // call it just to refresh marks or texts.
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
    // A level without beams is not announced as solved, whatever play.solved says.
    const bool anyLaser = !play.beams.empty();
    ui_.solved->setText(play.solved && anyLaser ? Tr("Rozwiązane!") : QString());
}

void PreviewPanel::FieldPressed(int x, int y, Qt::MouseButton button)
{
    const rb::Field field{x, y};
    if (!play_.start.Free(field))
        return;  // start objects and lasers are the level's, not the player's
    auto it = std::find_if(trial_.begin(), trial_.end(), [&](const rb::PlacedMirror& m) { return m.field == field; });
    // The old entry is taken out and the new one appended, which keeps one trial mirror to a
    // field. Three left presses on an empty field give '/', '\' and then no entry at all.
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
    // The marks go too: they show where solutions differ, or what was set by the solution button.
    // result_ stays, so the solution can be shown again.
    trial_.clear();
    marked_.clear();
    Replay();
}

void PreviewPanel::ShowSolutionClick()
{
    if (result_.solutions.empty())
        return;
    // The first solution found replaces the player's mirrors altogether. It goes through Replay()
    // and not FieldPressed(), so showing a solution does not start a new round of suggestions
    // built around it.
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
    // The old task still holds the old flag, which stays raised. Reusing that object and lowering
    // it could let a search for the previous level run on.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const uint64_t generation = ++generation_;
    solving_ = true;
    suggesting_ = false;
    // Emptied before the new search, so that neither the solution button nor FieldPressed() acts
    // on the previous level's answer.
    result_ = {};
    ui_.verdict->setText(Tr("Szukam rozwiązań..."));
    ui_.showSolution->setEnabled(false);
    // Called after solving_ is set and result_ is cleared: with those values it empties the menu
    // and disables the fix button.
    ShowSuggestions(generation, {});

    QPointer<PreviewPanel> panel(this);
    // Copied on the window's thread, so the task never reads the shared function and a later
    // SetSolveFunction() affects only searches started after it.
    SolveFunction solve = CurrentSolve() ? CurrentSolve() : SolveFunction(&rb::Solve);
    solverThread_.start([panel, generation, level = level_, cancel = cancel_, solve = std::move(solve)] {
        rb::SolveLimits limits;
        limits.cancel = cancel.get();
        rb::SolveResult result = solve(level, limits);
        // The grade comes from the same run as the verdict, for the same level.
        rb::GradeResult grade;
        // Grading is a further run of the solver's work, so it is done only for a single solution
        // and skipped once the search has been cancelled.
        const bool graded = result.verdict == rb::Verdict::Unique && !*cancel;
        if (graded)
            grade = rb::GradeLevel(level, limits);
        if (*cancel)
            return;
        // Queued for the application's thread, since widgets may be touched only there. The panel
        // may be gone by then, hence the guarded pointer.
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
    // Tells a verdict that has just arrived from a redraw asked for by LanguageChanged(). Only an
    // arrival may start or reset suggestions. solving_ is cleared next, because ShowSuggestions()
    // reads it.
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
    // Follows the solutions actually returned, not the verdict, as ShowSolutionClick() needs a
    // first one to show.
    ui_.showSolution->setEnabled(!result.solutions.empty());
    marked_ = result.differing;  // where two solutions differ, the designer has to look
    ShowPlay();
    if (fresh && result.verdict == rb::Verdict::Several && errors_ == 0)
        StartSuggesting();
    else if (fresh)
        ShowSuggestions(generation_, {});
    emit verdictShown();
}

void PreviewPanel::StartSuggesting()
{
    if (!ui_.fix)
        return;
    suggesting_ = true;
    ShowSuggestions(generation_, {});
    // Trial mirrors that do not solve the level are no intended solution, so an empty list is
    // passed in their place.
    const std::vector<rb::PlacedMirror> meant = play_.solved ? trial_ : std::vector<rb::PlacedMirror>{};
    QPointer<PreviewPanel> panel(this);
    // Shares the flag of the search that gave the verdict, so the next StartSolving() stops this
    // task as well. It works on copies of the level, mirrors and result, which the panel may
    // change meanwhile.
    solverThread_.start([panel, generation = generation_, level = level_, meant, result = result_, cancel = cancel_] {
        rb::SolveLimits limits;
        limits.cancel = cancel.get();
        std::vector<rb::LevelChange> changes = rb::SuggestUnique(level, meant, result, 5, 80, limits);
        if (*cancel)
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [panel, generation, changes = std::move(changes)] {
            // Both tests run on the panel's own thread: first that it still exists, then that its
            // level has not changed. suggesting_ is lowered before the call, because the note and
            // the button's text depend on it.
            if (panel && generation == panel->generation_) {
                panel->suggesting_ = false;
                panel->ShowSuggestions(generation, changes);
            }
        });
    });
}

void PreviewPanel::ShowSuggestions(uint64_t generation, const std::vector<rb::LevelChange>& changes)
{
    // Outdated changes are dropped here, as applying one to a newer level could edit the wrong
    // field.
    if (generation != generation_ || !ui_.fix)
        return;
    suggestions_ = changes;
    fixMenu_->clear();
    // Each action captures its change by value: suggestions_ may have been replaced by the time
    // the action is triggered. Clearing the menu deletes the old actions together with their
    // connections.
    for (const rb::LevelChange& change : suggestions_)
        connect(fixMenu_->addAction(SuggestionText(change)), &QAction::triggered, this,
                [this, change] { ApplySuggestion(change); });
    // Several solutions: the button is there at once, saying that it is looking, and then either
    // the changes or why there are none.
    const bool several = !solving_ && result_.verdict == rb::Verdict::Several;
    if (several && suggestions_.empty()) {
        QAction* note = fixMenu_->addAction(suggesting_ ? Tr("Szukam zmian, po których zostaje jedno rozwiązanie...")
                                                        : Tr("Żadna pojedyncza zmiana (blok, lustro startowe, limit "
                                                             "luster, sektor pola) nie zostawia jednego rozwiązania."));
        // A disabled entry reads as a message and cannot be triggered, so it needs no connection.
        note->setEnabled(false);
        note->setObjectName(QStringLiteral("FixNote"));
    }
    ui_.fix->setEnabled(several);
    ui_.fix->setText(several && suggesting_ ? Tr("Szukam...") : Tr("Popraw..."));
}

QString PreviewPanel::SuggestionText(const rb::LevelChange& change) const
{
    const QString field = texts::FieldText(change.field);
    switch (change.kind) {
    case rb::ChangeKind::Block: return Tr("Blok na %1").arg(field);
    case rb::ChangeKind::StartMirror:
        // Any mirror other than Backslash is shown as '/'.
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
        // Type 3 is the block, the same number that key 3 and the menu's block entry pass to
        // PutObject().
        document_.AcceptObject({change.field.x, change.field.y, 3});
        break;
    case rb::ChangeKind::StartMirror:
        // Relies on the Piece values of the two mirrors being the object types stored in a record;
        // renumbering the enum would change what is placed here.
        document_.AcceptObject({change.field.x, change.field.y, static_cast<int32_t>(change.mirror)});
        break;
    case rb::ChangeKind::SlashLimit: document_.SetText(edits::kMirrorsSlash, QString::number(change.value)); break;
    case rb::ChangeKind::BackslashLimit:
        document_.SetText(edits::kMirrorsBackslash, QString::number(change.value));
        break;
    case rb::ChangeKind::Sector: document_.PaintSector(change.field.x, change.field.y, change.value); break;
    }
}

// --- Editing on the board ---------------------------------------------------------------------

void PreviewPanel::SetUpEditing()
{
    // With no page there is nowhere to put the controls, and the editing signals further down stay
    // unconnected. This is why other methods test playButton_, editButton_ and bouncesLabel_ for
    // null.
    QWidget* page = ui_.view->parentWidget();
    if (!page)
        return;
    playButton_ = new QPushButton(page);
    playButton_->setObjectName(QStringLiteral("BPreviewPlay"));
    playButton_->setGeometry(8, 8, 60, 24);
    editButton_ = new QPushButton(page);
    editButton_->setObjectName(QStringLiteral("BPreviewEdit"));
    editButton_->setGeometry(70, 8, 60, 24);
    // The group is exclusive by default, so checking one button unchecks the other, and watching
    // toggled() on the edit button alone covers both directions.
    auto* modes = new QButtonGroup(this);
    for (QPushButton* button : {playButton_, editButton_}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);  // the keys belong to the board
        modes->addButton(button);
    }
    // Checked before the connection below, so setting up the play mode does not call SetEditing()
    // while the palette and sector box are still missing.
    playButton_->setChecked(true);
    connect(editButton_, &QPushButton::toggled, this, &PreviewPanel::SetEditing);

    static const char* const kPaletteNames[] = {"PaletteGreen", "PaletteRed", "PaletteYellow", "PaletteBlue"};
    // The index is the laser's colour number throughout, so the names must stay in that order. The
    // buttons stand 26 pixels apart, at x = 140, 166, 192 and 218.
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        auto* button = new QToolButton(page);
        button->setObjectName(QString::fromLatin1(kPaletteNames[colour]));
        button->setGeometry(140 + colour * 26, 8, 24, 24);
        button->setIcon(ColourMark(PreviewView::LaserColour(colour)));
        button->setEnabled(false);
        button->setCheckable(true);  // checked: clicked, waiting for a field
        button->setFocusPolicy(Qt::NoFocus);
        // The filter sees a drag that begins on the button; the button alone would offer only its
        // click.
        button->installEventFilter(this);
        palette_[colour] = button;
    }
    sectorLabel_ = new QLabel(page);
    sectorLabel_->setObjectName(QStringLiteral("PreviewSectorLabel"));
    sectorLabel_->setGeometry(250, 13, 46, 13);
    sector_ = new QSpinBox(page);
    sector_->setObjectName(QStringLiteral("PreviewSector"));
    sector_->setGeometry(298, 8, 48, 24);
    sector_->setRange(0, 64);  // as the map tab's list; 0 is no sector chosen, so presses paint nothing
    sector_->setEnabled(false);

    bouncesLabel_ = new QLabel(page);
    bouncesLabel_->setObjectName(QStringLiteral("PreviewBouncesLabel"));
    bouncesLabel_->setGeometry(350, 36, 66, 13);
    static const char* const kBounceNames[] = {"PreviewBouncesGreen", "PreviewBouncesRed", "PreviewBouncesYellow",
                                               "PreviewBouncesBlue"};
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        auto* mark = new QLabel(page);
        mark->setPixmap(ColourMark(PreviewView::LaserColour(colour)));
        mark->setGeometry(350, 56 + colour * 26, 14, 14);
        bounceMarks_[colour] = mark;
        auto* box = new QSpinBox(page);
        box->setObjectName(QString::fromLatin1(kBounceNames[colour]));
        box->setGeometry(366, 52 + colour * 26, 50, 22);
        box->setRange(0, 999);
        // Each change of the value goes to the document as text, as if typed into the matching
        // field. ShowValueBoxes() therefore blocks the box's signals while it fills it.
        connect(box, &QSpinBox::valueChanged, this,
                [this, colour](int value) { document_.SetText(edits::Bounces(colour), QString::number(value)); });
        bounces_[colour] = box;
    }
    limitsLabel_ = new QLabel(page);
    limitsLabel_->setObjectName(QStringLiteral("PreviewLimitsLabel"));
    limitsLabel_->setGeometry(350, 162, 66, 13);
    static const char* const kLimitNames[] = {"PreviewLimitSlash", "PreviewLimitBackslash"};
    static const int kLimitEdits[] = {edits::kMirrorsSlash, edits::kMirrorsBackslash};
    for (int kind = 0; kind < 2; ++kind) {
        auto* mark = new QLabel(kind == 0 ? QStringLiteral("/") : QStringLiteral("\\"), page);
        mark->setGeometry(352, 182 + kind * 26, 12, 13);
        limitMarks_[kind] = mark;
        auto* box = new QSpinBox(page);
        box->setObjectName(QString::fromLatin1(kLimitNames[kind]));
        box->setGeometry(366, 178 + kind * 26, 50, 22);
        box->setRange(0, 999);
        // Copied out of the array so that the lambda keeps the edit's number for this box.
        const int edit = kLimitEdits[kind];
        connect(box, &QSpinBox::valueChanged, this,
                [this, edit](int value) { document_.SetText(edit, QString::number(value)); });
        limits_[kind] = box;
    }

    objectMenu_ = new QMenu(ui_.view);
    objectMenu_->setObjectName(QStringLiteral("PreviewObjectMenu"));

    connect(ui_.view, &PreviewView::editPressed, this, &PreviewPanel::EditPressed);
    connect(ui_.view, &PreviewView::editMoved, this, &PreviewPanel::EditMoved);
    connect(ui_.view, &PreviewView::editReleased, this, &PreviewPanel::EditReleased);
    connect(ui_.view, &PreviewView::editWheel, this, &PreviewPanel::EditWheel);
    connect(ui_.view, &PreviewView::keyPressed, this, &PreviewPanel::KeyPressed);
    ShowEditTexts();
    ShowValueBoxes();
}

void PreviewPanel::ShowEditTexts()
{
    // The controls are made together, so this one stands for all of them.
    if (!playButton_)
        return;
    playButton_->setText(Tr("Gra"));
    playButton_->setToolTip(Tr("Gra: lewy przycisk kładzie lustra próbne, prawy cofa (klawisz E przełącza)"));
    editButton_->setText(Tr("Edycja"));
    editButton_->setToolTip(Tr("Edycja: poziom układa się myszą na planszy (klawisz E przełącza)"));
    // The digit in the tip is the colour number plus 5: colour 0 shows 5, colour 3 shows 8.
    // KeyPressed() subtracts the same 5, so the two must change together.
    for (int colour = 0; colour < rb::kLaserCount; ++colour)
        palette_[colour]->setToolTip(Tr("%1: przeciągnij na pole, by go tam włączyć (klawisz %2 na polu kursora)")
                                         .arg(texts::LaserName(rb::LaserColour(colour)))
                                         .arg(colour + 5));
    sectorLabel_->setText(Tr("Sektor:"));
    // A spin box shows this text in place of its minimum, here 0, the value at which PaintField()
    // does nothing.
    sector_->setSpecialValueText(Tr("brak"));
    sector_->setToolTip(Tr("Sektor malowany przeciąganiem po polach planszy (klawisz S maluje pole kursora)"));
    bouncesLabel_->setText(Tr("Odbicia:"));
    for (int colour = 0; colour < rb::kLaserCount; ++colour)
        bounces_[colour]->setToolTip(Tr("Odbicia: %1").arg(texts::LaserName(rb::LaserColour(colour))));
    limitsLabel_->setText(Tr("Lustra:"));
    limits_[0]->setToolTip(Tr("Limit luster '/'"));
    limits_[1]->setToolTip(Tr("Limit luster '\\'"));
    ui_.view->SetEditHint(
        Tr("Przeciągnij laser, by go przesunąć, jego wyjście, by je przenieść, poza planszę, by go wyłączyć; "
           "klik na laserze lub kółko obraca (R).\nStrzałki: kursor; 1, 2, 3: '/', '\\', blok; 0 lub Delete: "
           "usuń; 5-8: laser; Spacja: podnieś i połóż; S: maluj sektor; E: gra lub edycja."));
}

void PreviewPanel::ShowValueBoxes()
{
    if (!bouncesLabel_)
        return;
    // Read from the document rather than level_, because the constructor gets here before any
    // snapshot has been taken.
    const rb::TMapRecord& record = document_.Record();
    const bool bounces = record.HasBounces();
    bouncesLabel_->setVisible(bounces);
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        // A bounce box is shown for lasers that are present, yet hidden boxes are filled as well,
        // so a laser switched on later finds its number in place.
        const bool shown = bounces && record.Lasers[colour].Present;
        bounceMarks_[colour]->setVisible(shown);
        bounces_[colour]->setVisible(shown);
        // Showing the level is no edit of it, and a box being typed into keeps its text as typed.
        const QSignalBlocker quiet(bounces_[colour]);
        // A number beyond the box's range is only displayed at the limit: 1200 shows as 999, and
        // with the signals blocked the record keeps its 1200.
        if (bounces_[colour]->value() != record.Bounces[colour])
            bounces_[colour]->setValue(record.Bounces[colour]);
    }
    const bool limits = record.HasMirrorLimits();
    limitsLabel_->setVisible(limits);
    const int32_t values[] = {record.MirrorsSlash, record.MirrorsBackslash};
    for (int kind = 0; kind < 2; ++kind) {
        limitMarks_[kind]->setVisible(limits);
        limits_[kind]->setVisible(limits);
        const QSignalBlocker quiet(limits_[kind]);
        if (limits_[kind]->value() != values[kind])
            limits_[kind]->setValue(values[kind]);
    }
}

bool PreviewPanel::Editing() const
{
    return ui_.view->Editing();
}

void PreviewPanel::SetEditing(bool editing)
{
    ui_.view->SetEditing(editing);
    // A drag or a carried laser from the old mode is dropped; otherwise a release or Space in the
    // new mode could still complete it.
    gesture_ = {};
    grabbed_ = {};
    Arm(std::nullopt);
    // When E switches the mode, checking the button sends toggled() and this method is entered
    // once more with the same value. The button then already has its state, so the inner call
    // sends nothing further and the recursion ends there.
    if (editButton_) {
        (editing ? editButton_ : playButton_)->setChecked(true);
        for (QToolButton* button : palette_)
            button->setEnabled(editing);
        sector_->setEnabled(editing);
    }
    // The keys act where the pointer is from the start, as they do once it moves.
    ui_.view->SetCursorField(editing ? ui_.view->PointerField() : std::nullopt);
    if (editing && ui_.view->isVisible())
        ui_.view->setFocus(Qt::OtherFocusReason);
}

void PreviewPanel::Arm(std::optional<int> colour)
{
    // An empty value equals no colour, so it unchecks every palette button; a colour checks its
    // own and unchecks the rest.
    armed_ = colour;
    for (int c = 0; c < rb::kLaserCount; ++c)
        if (palette_[c])
            palette_[c]->setChecked(armed_ == c);
}

std::optional<int> PreviewPanel::LaserAt(rb::Field field) const
{
    // The document's level, not level_, so an edit finds the laser where it stands now even if the
    // snapshot has not been renewed. Lasers marked in unknownLaser are passed over.
    const rb::Level& level = document_.Level();
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        const rb::TLaserRecord& laser = level.record.Lasers[colour];
        if (laser.Present && !level.unknownLaser[colour] && laser.X == field.x && laser.Y == field.y)
            return colour;
    }
    return std::nullopt;
}

std::optional<int> PreviewPanel::ExitAt(rb::Field field) const
{
    const rb::Level& level = document_.Level();
    // Exits may share a field; the lowest colour number is then the one returned.
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        const rb::TLaserRecord& laser = level.record.Lasers[colour];
        if (laser.Present && !level.unknownLaser[colour] && laser.ExitX == field.x && laser.ExitY == field.y)
            return colour;
    }
    return std::nullopt;
}

void PreviewPanel::PutLaser(int colour, rb::Field field)
{
    const int side = document_.Record().BoardSide();
    // The board or the ring beside it: a laser in a corner of the ring has no line onto the board.
    if (!rb::OnBoard(field, side) && !RingSide(field, side))
        return;
    // Checks only for another colour: putting a laser on its own field goes on, and works out its
    // direction and exit again.
    const std::optional<int> there = LaserAt(field);
    if (there && *there != colour)
        return;  // one laser to a field
    const LevelState& state = document_.State();
    // All the laser's texts are taken over first and only the ones that change are replaced, so
    // the others go back to the document exactly as typed.
    std::array<QString, edits::kPerLaser> texts;
    for (int i = 0; i < edits::kPerLaser; ++i)
        texts[i] = state.texts[edits::Laser(colour, i)];
    texts[edits::kLaserX] = QString::number(field.x);
    texts[edits::kLaserY] = QString::number(field.y);
    // Outside the board a laser fires onto it; on the board it keeps the way it faced.
    const std::optional<int32_t> oldDirection = ReadText(texts[edits::kDirection]);
    rb::Direction direction = rb::Direction::Right;
    if (RingSide(field, side))
        direction = Inwards(field, side);
    else if (oldDirection && rb::ValidDirection(*oldDirection))
        direction = rb::Direction(*oldDirection);
    texts[edits::kDirection] = QString::number(int32_t(direction));
    // The exit stays where it was while it is a field a beam can leave by; otherwise the beam's
    // straight way out is a start the designer moves on from.
    const std::optional<int32_t> exitX = ReadText(texts[edits::kExitX]);
    const std::optional<int32_t> exitY = ReadText(texts[edits::kExitY]);
    // The exit must be readable, lie on a side of the ring and differ from the laser's new field.
    // On a board of side 4, a laser put on (4, 1) faces left; an exit at the corner (4, 4) is not
    // kept and becomes (-1, 1), straight across.
    const bool exitKept = exitX && exitY && RingSide({*exitX, *exitY}, side) && rb::Field{*exitX, *exitY} != field;
    if (!exitKept) {
        if (const std::optional<rb::Field> exit = StraightExit(field, direction, side)) {
            texts[edits::kExitX] = QString::number(exit->x);
            texts[edits::kExitY] = QString::number(exit->y);
        }
    }
    // Passing true also switches the laser on, which is how a palette drop or a key from 5 to 8
    // brings in one that was absent.
    document_.SetLaser(rb::LaserColour(colour), true, texts);
}

void PreviewPanel::PutExit(int colour, rb::Field field)
{
    if (!RingSide(field, document_.Record().BoardSide()))
        return;  // a beam leaves the board only by a field beside it
    std::array<QString, edits::kPerLaser> texts;
    for (int i = 0; i < edits::kPerLaser; ++i)
        texts[i] = document_.State().texts[edits::Laser(colour, i)];
    // The exit alone changes; position and direction go back as they were read, and a beam that no
    // longer fits is left for the play to show.
    texts[edits::kExitX] = QString::number(field.x);
    texts[edits::kExitY] = QString::number(field.y);
    document_.SetLaser(rb::LaserColour(colour), true, texts);
}

void PreviewPanel::TurnLaser(int colour, int quarters)
{
    std::array<QString, edits::kPerLaser> texts;
    for (int i = 0; i < edits::kPerLaser; ++i)
        texts[i] = document_.State().texts[edits::Laser(colour, i)];
    const std::optional<int32_t> old = ReadText(texts[edits::kDirection]);
    // 1 right, 2 down, 3 left, 4 up: clockwise in that order. A direction the rules do not know
    // starts again at right.
    int32_t direction = 1;
    // The inner remainder can be negative in C++, so 4 is added before the second one. From 4, up,
    // one quarter gives (3 + 1) % 4 + 1 = 1, right; from 1 a quarter back gives -1, then 3, then
    // 4, up.
    if (old && rb::ValidDirection(*old))
        direction = ((*old - 1 + quarters) % 4 + 4) % 4 + 1;
    texts[edits::kDirection] = QString::number(direction);
    document_.SetLaser(rb::LaserColour(colour), true, texts);
}

void PreviewPanel::PutObject(rb::Field field, int32_t type)
{
    const rb::TMapRecord& record = document_.Record();
    // Type 0 removes and 1 to 3 place an object. Start objects stand on the board proper, so a
    // ring field is ignored here although a laser could go there.
    if (!record.HasStartObjects() || !rb::OnBoard(field, record.BoardSide()))
        return;
    // The count comes from the record and bounds a pointer range, so it is held within the array
    // before the objects are copied.
    const int count = std::clamp<int32_t>(record.ObjectCount, 0, rb::kMaxStartObjects);
    std::vector<rb::TStartObject> objects(record.Objects, record.Objects + count);
    const auto onField = [&](const rb::TStartObject& o) { return o.X == field.x && o.Y == field.y; };
    const bool present = std::any_of(objects.begin(), objects.end(), onField);
    if (type == 0) {
        if (!present)
            return;  // nothing to take away, and no step that would only tidy the unused slots
        // Removes every object on the field; taking only the later of two would bring the earlier
        // one back into play.
        std::erase_if(objects, onField);
        document_.SetObjects(objects);
        return;
    }
    if (!present) {
        // Appended as the options tab accepts one, under the same limit and message.
        errorbox::ReportErrors([&] {
            CheckRoomForObject(record);
            document_.AcceptObject({field.x, field.y, type});
        });
        return;
    }
    // Another object on the field: it changes its type where it stands in the list (the later of
    // two on one field counts, so that one), and an earlier one there goes.
    const auto last = std::find_if(objects.rbegin(), objects.rend(), onField).base() - 1;
    std::vector<rb::TStartObject> after;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it == last)
            after.push_back({field.x, field.y, type});
        else if (!onField(*it))
            after.push_back(*it);
    }
    document_.SetObjects(after);
}

void PreviewPanel::PaintField(rb::Field field)
{
    if (sector_->value() <= 0 || !rb::OnBoard(field, document_.Record().BoardSide()))
        return;
    // A mouse drag hands the same stroke to each field it paints, so the fields belong together; a
    // press of S outside such a drag takes a new stroke each time.
    if (gesture_.carry != Carry::Paint)
        document_.PaintSector(field.x, field.y, sector_->value(), document_.NewStroke());
    else
        document_.PaintSector(field.x, field.y, sector_->value(), gesture_.stroke);
}

void PreviewPanel::EditPressed(int x, int y, Qt::MouseButton button)
{
    const rb::Field field{x, y};
    ui_.view->SetCursorField(field);
    // Any leftover gesture ends here, so the release that follows can only finish what this press
    // begins.
    gesture_ = {};
    if (button == Qt::RightButton) {
        ShowObjectMenu(field);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // An armed palette colour comes before whatever lies on the field. It is copied because Arm()
    // clears it, and it is used up even when PutLaser() refuses the field.
    if (armed_) {
        const int colour = *armed_;
        Arm(std::nullopt);
        PutLaser(colour, field);
        return;
    }
    // A laser is preferred to an exit on the same field, and both to painting, so with a sector
    // chosen a press on a laser still drags it.
    if (const std::optional<int> colour = LaserAt(field)) {
        gesture_ = {Carry::Laser, *colour, field};
    } else if (const std::optional<int> exit = ExitAt(field)) {
        gesture_ = {Carry::Exit, *exit, field};
    } else if (sector_->value() > 0 && rb::OnBoard(field, document_.Record().BoardSide())) {
        // The gesture is set before the first PaintField() call, which reads its stroke; otherwise
        // the first field would get a stroke of its own.
        gesture_ = {Carry::Paint, 0, field, false, document_.NewStroke()};
        PaintField(field);
    }
}

void PreviewPanel::EditMoved(int x, int y, bool inside, bool held)
{
    const rb::Field field{x, y};
    if (inside)
        ui_.view->SetCursorField(field);
    // A laser or exit picked up with Space follows the mouse as well, since Space puts it down at
    // the cursor field and the cursor has just moved.
    if (inside && grabbed_.carry != Carry::None)
        ui_.view->SetDropField(field, PreviewView::LaserColour(grabbed_.colour));
    if (!held || gesture_.carry == Carry::None)
        return;
    // Stays set even if the pointer comes back to where it started, which lets EditReleased() tell
    // a click from a drag that was taken back.
    gesture_.moved = true;
    if (gesture_.carry == Carry::Paint) {
        if (inside)
            PaintField(field);
        return;
    }
    ui_.view->SetDropField(inside ? std::optional<rb::Field>(field) : std::nullopt,
                           PreviewView::LaserColour(gesture_.colour));
}

void PreviewPanel::EditReleased(int x, int y, bool inside, Qt::MouseButton button)
{
    // Copied and reset before any edit, so that what the document's signals set off finds no drag
    // in progress.
    const Gesture gesture = gesture_;
    gesture_ = {};
    ui_.view->SetDropField(std::nullopt);
    if (button != Qt::LeftButton)
        return;
    const rb::Field field{x, y};
    switch (gesture.carry) {
    case Carry::Laser:
        // Four outcomes for a laser: let go outside, it is switched off; on its own field without
        // moving, it turns a quarter clockwise; on another field, it moves; back on its own field
        // after moving, nothing happens.
        if (!inside)
            document_.SetLaserPresent(rb::LaserColour(gesture.colour), false);  // dragged off the board
        else if (field == gesture.from && !gesture.moved)
            TurnLaser(gesture.colour, 1);  // a click on it
        else if (field != gesture.from)
            PutLaser(gesture.colour, field);
        break;
    case Carry::Exit:
        // Unlike a laser, an exit dropped outside stays where it was. Painting needs no case, as
        // its fields were painted during the drag.
        if (inside)
            PutExit(gesture.colour, field);
        break;
    default: break;
    }
}

void PreviewPanel::EditWheel(int x, int y, int steps)
{
    if (const std::optional<int> colour = LaserAt({x, y}))
        TurnLaser(*colour, steps > 0 ? -1 : 1);  // away from the user: against the clock
}

void PreviewPanel::MoveCursor(int dx, int dy)
{
    const int side = document_.Record().BoardSide();
    // Without a cursor the first arrow key only makes it appear, at (0, 0); the next one moves it.
    // The range takes in the ring, so on a board of side 4 both coordinates run from -1 to 4.
    const rb::Field at = ui_.view->CursorField().value_or(rb::Field{0, 0});
    const rb::Field next{std::clamp(at.x + dx, -1, side), std::clamp(at.y + dy, -1, side)};
    ui_.view->SetCursorField(ui_.view->CursorField() ? next : at);
    if (grabbed_.carry != Carry::None)
        ui_.view->SetDropField(ui_.view->CursorField(), PreviewView::LaserColour(grabbed_.colour));
}

void PreviewPanel::KeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    // Handled before the mode is tested, as E is also the way into editing.
    if (key == Qt::Key_E) {
        SetEditing(!Editing());
        return;
    }
    if (!Editing())
        return;
    const std::optional<rb::Field> cursor = ui_.view->CursorField();
    // The arrows come before the cursor test because MoveCursor() is what creates a missing
    // cursor; the keys further down need a field to act on.
    switch (key) {
    case Qt::Key_Left: MoveCursor(-1, 0); return;
    case Qt::Key_Right: MoveCursor(1, 0); return;
    case Qt::Key_Up: MoveCursor(0, -1); return;
    case Qt::Key_Down: MoveCursor(0, 1); return;
    default: break;
    }
    if (!cursor)
        return;
    switch (key) {
    case Qt::Key_1:
    case Qt::Key_2:
    // The digit keys have consecutive codes, so the difference is the digit itself: key 2 passes
    // type 2.
    case Qt::Key_3: PutObject(*cursor, key - Qt::Key_0); break;
    case Qt::Key_0: PutObject(*cursor, 0); break;
    case Qt::Key_Delete:
        // A laser goes first: if an object shares the field, it takes a second Delete to remove
        // it.
        if (const std::optional<int> colour = LaserAt(*cursor))
            document_.SetLaserPresent(rb::LaserColour(*colour), false);
        else
            PutObject(*cursor, 0);
        break;
    case Qt::Key_5:
    case Qt::Key_6:
    case Qt::Key_7:
    // Key 5 is colour 0 and key 8 is colour 3.
    case Qt::Key_8: PutLaser(key - Qt::Key_5, *cursor); break;
    case Qt::Key_R:
        if (const std::optional<int> colour = LaserAt(*cursor))
            TurnLaser(*colour, modifiers & Qt::ShiftModifier ? -1 : 1);
        break;
    case Qt::Key_S: PaintField(*cursor); break;
    case Qt::Key_Space:
        // The keyboard's drag: Space picks a laser or an exit up, the arrows carry it, Space puts it down.
        if (grabbed_.carry != Carry::None) {
            // Nothing in the document changed while it was carried, so if the field is refused the
            // laser or exit simply remains where it was picked up.
            const Gesture carried = grabbed_;
            grabbed_ = {};
            ui_.view->SetDropField(std::nullopt);
            if (carried.carry == Carry::Laser)
                PutLaser(carried.colour, *cursor);
            else
                PutExit(carried.colour, *cursor);
        } else if (const std::optional<int> colour = LaserAt(*cursor)) {
            grabbed_ = {Carry::Laser, *colour, *cursor};
        } else if (const std::optional<int> exit = ExitAt(*cursor)) {
            grabbed_ = {Carry::Exit, *exit, *cursor};
        }
        // True only just after picking something up: putting it down has emptied grabbed_ and its
        // mark must stay cleared.
        if (grabbed_.carry != Carry::None)
            ui_.view->SetDropField(*cursor, PreviewView::LaserColour(grabbed_.colour));
        break;
    default: break;
    }
}

void PreviewPanel::ShowObjectMenu(rb::Field field)
{
    objectMenu_->clear();
    const rb::TMapRecord& record = document_.Record();
    if (record.HasStartObjects() && rb::OnBoard(field, record.BoardSide())) {
        // The texts are only marked for translation here and translated when the menu is filled,
        // so a static table still follows a change of language.
        static const char* const kItems[] = {QT_TRANSLATE_NOOP("PreviewPanel", "Lustro '/' (1)"),
                                             QT_TRANSLATE_NOOP("PreviewPanel", "Lustro '\\' (2)"),
                                             QT_TRANSLATE_NOOP("PreviewPanel", "Blok (3)"),
                                             QT_TRANSLATE_NOOP("PreviewPanel", "Usuń obiekt (0)")};
        // The fourth entry wraps to type 0 by the remainder, which PutObject() takes as removal.
        for (int type = 1; type <= 4; ++type)
            connect(objectMenu_->addAction(Tr(kItems[type - 1])), &QAction::triggered, this,
                    [this, field, type] { PutObject(field, type % 4); });
    }
    if (const std::optional<int> colour = LaserAt(field))
        connect(objectMenu_->addAction(Tr("Wyłącz laser (Delete)")), &QAction::triggered, this,
                [this, colour] { document_.SetLaserPresent(rb::LaserColour(*colour), false); });
    // popup() returns at once, so the actions capture the field and colour by value. An empty
    // menu, as on a ring field without a laser, is not opened.
    if (!objectMenu_->isEmpty())
        objectMenu_->popup(ui_.view->mapToGlobal(ui_.view->Geometry().FieldCentre(field.x, field.y).toPoint()));
}

bool PreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Palette buttons are told apart by address, and their index is the colour; events of any
    // other watched object go to the base class.
    for (int colour = 0; colour < rb::kLaserCount; ++colour)
        if (watched == palette_[colour])
            return PaletteEvent(colour, event);
    return QObject::eventFilter(watched, event);
}

bool PreviewPanel::PaletteEvent(int colour, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The palette button holds the mouse from the press on; where it is let go is a field of the
    // board if the pointer is over one.
    const QPoint onView = ui_.view->mapFromGlobal(mouse->globalPosition().toPoint());
    const std::optional<rb::Field> field = ui_.view->Geometry().DrawnFieldAt(onView);
    if (type == QEvent::MouseButtonPress) {
        // The drag is only noted, and every path of this method returns false, so the button still
        // receives the events it needs to show itself pressed and to check itself.
        if (mouse->button() == Qt::LeftButton && Editing())
            gesture_ = {Carry::Palette, colour, {}};
        return false;
    }
    // Ignores moves and releases without a left press on this same button in edit mode before
    // them.
    if (gesture_.carry != Carry::Palette || gesture_.colour != colour)
        return false;
    if (type == QEvent::MouseMove) {
        ui_.view->SetDropField(field, PreviewView::LaserColour(colour));
        if (field)
            ui_.view->SetCursorField(field);
        return false;
    }
    gesture_ = {};
    ui_.view->SetDropField(std::nullopt);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (field) {
        // A drop on a field is complete in itself, so a colour armed by an earlier click is let go
        // and cannot land on the next press as well.
        Arm(std::nullopt);
        PutLaser(colour, *field);
    } else if (palette_[colour]->rect().contains(palette_[colour]->mapFromGlobal(mouse->globalPosition().toPoint()))) {
        // Clicking the armed colour again disarms it, and clicking another colour switches to that
        // one. A release that is neither over a field nor over the button changes nothing.
        armed_ = armed_ == colour ? std::nullopt : std::optional<int>(colour);  // a click: the next field takes it
        // The click goes on to check or uncheck the button itself; the checks follow the colour
        // held once it has.
        QMetaObject::invokeMethod(this, [this] { Arm(armed_); }, Qt::QueuedConnection);
    }
    return false;
}
