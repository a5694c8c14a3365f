/*
 * Builds the form for generating one level or a series, runs the generator off the window's thread
 * and collects the outcome. StartClick copies the widgets into settings_ and grades_ and queues
 * one job. The job works on its own copies and shares only two blocks with the dialog: a cancel
 * flag, and atomic counters that ShowProgress polls on a timer. Its results go back as a call
 * queued to the application's thread, where Ended either accepts the dialog or shows why it
 * failed. running_ spans the time from StartClick to Ended and must be true for only one job at a
 * time.
 */
#include "generatedialog.h"

#include <algorithm>
#include <array>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "booklettext.h"
#include "generatetext.h"
#include "playtext.h"

namespace {

constexpr auto& kModes = rb::kPlayableModes;

// The pack's curve when the dialog first opens: a 12-level game from easy to expert.
constexpr int kDefaultCurve[] = {4, 4, 3, 1};

// The time limit and the pack's curve last started, for the rest of the run.
int& RememberedTime()
{
    // Static, so a later dialog opens with it; the reference lets StartClick assign the new value
    // directly.
    static int seconds = 60;
    return seconds;
}

std::array<int, 4>& RememberedCurve()
{
    static std::array<int, 4> curve{kDefaultCurve[0], kDefaultCurve[1], kDefaultCurve[2], kDefaultCurve[3]};
    return curve;
}

// The settings last started, for the rest of the run.
rb::GeneratorSettings& Remembered()
{
    // Built once, on first use. The size is half the board's side, so 3 selects the "6 x 6" entry.
    static rb::GeneratorSettings settings = [] {
        rb::GeneratorSettings s;
        s.size = 3;
        s.mode = 9;
        s.lasers = 2;
        s.objects = 4;
        s.grade = rb::Grade::Medium;
        return s;
    }();
    return settings;
}

// Draws from the full 64-bit range, the same range the seed field accepts.
uint64_t NewSeed()
{
    return QRandomGenerator::global()->generate64();
}

// The modes by the names the options tab gives them (its drop-down, in the form's own context, so
// that both read alike in every language), indexed by mode number.
QString ModeName(int mode)
{
    // The index is the mode number, so the null entries at 0 and 4 must stay to keep the later
    // names in place. The NOOP macro only marks the texts for the translation tools; the lookup
    // happens at each call, in the language then in force.
    static const char* const kNames[] = {
        nullptr,
        QT_TRANSLATE_NOOP("TForm1", "Normalny"),
        QT_TRANSLATE_NOOP("TForm1", "Promień odbija się okr. ilość razy (2)"),
        QT_TRANSLATE_NOOP("TForm1", "Od początku są ust. lustra lub bloki (3)"),
        nullptr,
        QT_TRANSLATE_NOOP("TForm1", "Połączenie (2) i (3)"),
        QT_TRANSLATE_NOOP("TForm1", "Ograniczona liczba luster (6)"),
        QT_TRANSLATE_NOOP("TForm1", "Połączenie (2) i (6)"),
        QT_TRANSLATE_NOOP("TForm1", "Połączenie (3) i (6)"),
        QT_TRANSLATE_NOOP("TForm1", "Połączenie (2), (3) i (6)"),
    };
    // A number outside the table or at a null entry is shown as digits: mode 4 gives "4".
    const bool named = mode >= 0 && mode < int(std::size(kNames)) && kNames[mode];
    return named ? QCoreApplication::translate("TForm1", kNames[mode]) : QString::number(mode);
}

// Threads for the attempts: all the cores but one, which stays the window's.
int WorkingThreads()
{
    // With 8 cores this gives 7. The lower bound keeps one thread on a single core, where the
    // subtraction gives 0.
    return std::max(1, QThread::idealThreadCount() - 1);
}

}  // namespace

GenerateDialog::GenerateDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind)
{
    setObjectName(QStringLiteral("GenerateDialog"));
    setWindowTitle(kind == Kind::Pack ? tr("Generuj pakiet") : tr("Generuj poziom"));
    // Jobs of this pool run one after another; the parallel attempts within a level are asked for
    // separately, through options.threads.
    worker_.setMaxThreadCount(1);

    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("GenSize"));
    // The text shows the full side but the item's data is half of it: "8 x 8" carries 4. Settings
    // and the restoring of the last choice both use the data.
    for (int side : {4, 6, 8})
        size_->addItem(QStringLiteral("%1 x %1").arg(side), side / 2);
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("GenMode"));
    for (int mode : kModes)
        mode_->addItem(ModeName(mode), mode);
    lasers_ = new QSpinBox(this);
    lasers_->setObjectName(QStringLiteral("GenLasers"));
    lasers_->setRange(1, rb::kLaserCount);
    sectors_ = new QComboBox(this);
    sectors_->setObjectName(QStringLiteral("GenSectors"));
    // These items carry no data. The position in the list is converted to and from the enum, so
    // kSectorRules must stay in the order of the enum's values.
    for (const rb::SectorRule rule : rb::kSectorRules)
        sectors_->addItem(texts::SectorRuleText(rule));
    // The order must match curve_, kCurveNames and the remembered curve, which share the index g,
    // and the enum values that Grades() casts from it.
    const rb::Grade grades[] = {rb::Grade::Easy, rb::Grade::Medium, rb::Grade::Hard, rb::Grade::Expert};
    // Only the pack dialog has a row of counts; the form owns it once added.
    QHBoxLayout* curveRow = kind == Kind::Pack ? new QHBoxLayout : nullptr;
    if (kind == Kind::Pack) {
        static const char* const kCurveNames[] = {"GenEasy", "GenMedium", "GenHard", "GenExpert"};
        for (int g = 0; g < 4; ++g) {
            curve_[g] = new QSpinBox(this);
            curve_[g]->setObjectName(QString::fromLatin1(kCurveNames[g]));
            // Zero leaves a grade out of the pack; StartClick refuses a pack in which all four are
            // zero.
            curve_[g]->setRange(0, 100);
            curve_[g]->setPrefix(texts::GradeText(grades[g]) + QLatin1Char(' '));
            curve_[g]->setValue(RememberedCurve()[size_t(g)]);
            curveRow->addWidget(curve_[g]);
        }
    } else {
        grade_ = new QComboBox(this);
        grade_->setObjectName(QStringLiteral("GenGrade"));
        for (const rb::Grade g : grades)
            grade_->addItem(texts::GradeText(g), int(g));
    }
    objects_ = new QSpinBox(this);
    objects_->setObjectName(QStringLiteral("GenObjects"));
    objects_->setRange(0, rb::kMaxStartObjects);
    time_ = new QSpinBox(this);
    time_->setObjectName(QStringLiteral("GenTime"));
    time_->setRange(1, 3600);
    time_->setValue(RememberedTime());
    seed_ = new QLineEdit(this);
    seed_->setObjectName(QStringLiteral("GenSeed"));
    // Room for the largest seed, in whatever font the window uses.
    seed_->setMinimumWidth(seed_->fontMetrics().horizontalAdvance(QStringLiteral("18446744073709551615")) + 16);
    dice_ = new QPushButton(tr("Losuj"), this);
    dice_->setObjectName(QStringLiteral("GenDice"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("GenBar"));
    bar_->setTextVisible(false);
    bar_->setValue(0);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("GenProgress"));
    progress_->setWordWrap(true);

    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(seed_, 1);
    seedRow->addWidget(dice_);
    auto* form = new QFormLayout;
    form->addRow(tr("Rozmiar planszy:"), size_);
    form->addRow(tr("Tryb gry:"), mode_);
    form->addRow(tr("Liczba laserów:"), lasers_);
    form->addRow(tr("Sektory:"), sectors_);
    if (kind == Kind::Pack)
        form->addRow(tr("Poziomy:"), curveRow);
    else
        form->addRow(tr("Trudność:"), grade_);
    form->addRow(tr("Obiekty na starcie:"), objects_);
    form->addRow(tr("Limit czasu na poziom (s):"), time_);
    form->addRow(tr("Ziarno:"), seedRow);

    auto* buttons = new QDialogButtonBox(this);
    // ActionRole keeps the button box from accepting the dialog on the click; it closes only when
    // Ended calls accept().
    start_ = buttons->addButton(tr("Generuj"), QDialogButtonBox::ActionRole);
    start_->setObjectName(QStringLiteral("GenStart"));
    start_->setDefault(true);
    close_ = buttons->addButton(tr("Anuluj"), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("GenClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(bar_);
    layout->addWidget(progress_);
    layout->addWidget(buttons);

    const rb::GeneratorSettings& last = Remembered();
    size_->setCurrentIndex(size_->findData(last.size));
    mode_->setCurrentIndex(mode_->findData(last.mode));
    lasers_->setValue(last.lasers);
    sectors_->setCurrentIndex(int(last.sectors));
    if (grade_)
        grade_->setCurrentIndex(grade_->findData(int(last.grade)));
    objects_->setValue(last.objects);
    // Unlike the other settings the seed is not restored, so each new dialog starts from a fresh
    // one.
    seed_->setText(QString::number(NewSeed()));
    // Called by hand because the signal is connected only further down; it sets whether the
    // objects box is enabled for the restored mode.
    ModeChange();

    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &GenerateDialog::ShowProgress);
    connect(start_, &QPushButton::clicked, this, &GenerateDialog::StartClick);
    connect(dice_, &QPushButton::clicked, this, &GenerateDialog::DiceClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &GenerateDialog::reject);
    connect(mode_, &QComboBox::currentIndexChanged, this, &GenerateDialog::ModeChange);
}

GenerateDialog::~GenerateDialog()
{
    // Null when nothing was ever started. Setting the flag first keeps the wait below short
    // instead of lasting up to the time limit.
    if (cancel_)
        *cancel_ = true;
    // This blocks the window's thread, but cannot deadlock: the job only queues its final call and
    // does not wait for it to run.
    worker_.waitForDone();
}

rb::GeneratorSettings GenerateDialog::Settings(bool* seedOk) const
{
    rb::GeneratorSettings s;
    s.size = size_->currentData().toInt();
    s.mode = mode_->currentData().toInt();
    s.lasers = lasers_->value();
    // A combo box without a selection has index -1, which would be no valid rule; it is taken as
    // the first one.
    s.sectors = static_cast<rb::SectorRule>(std::max(0, sectors_->currentIndex()));
    const std::vector<rb::Grade> grades = Grades();
    // For a pack this is only the grade of its first level, and the job replaces it level by
    // level. An empty curve has no front(), hence the remembered grade.
    s.grade = grades.empty() ? Remembered().grade : grades.front();
    s.objects = objects_->value();
    bool ok = false;
    // The conversion fails for empty text, for letters and for numbers above 64 bits; the seed is
    // then 0 and only seedOk tells the failure apart from a typed 0.
    s.seed = seed_->text().trimmed().toULongLong(&ok);
    if (seedOk)
        *seedOk = ok;
    return s;
}

std::vector<rb::Grade> GenerateDialog::Grades() const
{
    if (grade_)
        return {static_cast<rb::Grade>(grade_->currentData().toInt())};
    std::vector<rb::Grade> grades;
    // Each grade is repeated as often as its box says: 4, 4, 3, 1 gives 12 entries, with Easy at
    // indices 0 to 3, Medium at 4 to 7, Hard at 8 to 10 and Expert at 11.
    for (int g = 0; g < 4; ++g)
        grades.insert(grades.end(), size_t(curve_[g]->value()), static_cast<rb::Grade>(g));
    return grades;
}

int GenerateDialog::TimeLimit() const
{
    return time_->value();
}

void GenerateDialog::ModeChange()
{
    // Disabling the box keeps its number, and Settings() still reads it.
    objects_->setEnabled(rb::GameModeOf(mode_->currentData().toInt()).startObjects);
}

void GenerateDialog::DiceClick()
{
    seed_->setText(QString::number(NewSeed()));
}

void GenerateDialog::StartClick()
{
    if (running_)
        return;
    bool seedOk = false;
    // A snapshot for the whole run: the other fields stay editable meanwhile, and progress and
    // failure texts must describe what was started.
    settings_ = Settings(&seedOk);
    if (!seedOk) {
        progress_->setText(tr("Ziarno musi być liczbą całkowitą od 0 do 18446744073709551615."));
        seed_->setFocus();
        seed_->selectAll();
        return;
    }
    grades_ = Grades();
    if (grades_.empty()) {
        progress_->setText(tr("Pakiet nie ma żadnego poziomu: podaj, ile poziomów każdej trudności."));
        return;
    }
    // Remembered only once seed and curve have passed, so a refused start leaves the earlier
    // values in place.
    Remembered() = settings_;
    RememberedTime() = time_->value();
    if (kind_ == Kind::Pack)
        for (int g = 0; g < 4; ++g)
            RememberedCurve()[size_t(g)] = curve_[g]->value();
    running_ = true;
    start_->setEnabled(false);
    // Flag and counters are made anew for each run, so a cancelled run cannot stop the next one or
    // show its old counts.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    progressState_ = std::make_shared<Progress>();
    // A pack: one step of the bar per level; a level: the time allowed, so the bar shows how much is
    // left before the generator gives up.
    bar_->setRange(0, kind_ == Kind::Pack ? int(grades_.size()) : time_->value() * 10);
    bar_->setValue(0);
    // Started before the first ShowProgress, so that the line begins near 0.0 s and not with the
    // time of an earlier run.
    clock_.start();
    ShowProgress();
    progressTimer_->start();

    QPointer<GenerateDialog> dialog(this);
    // Everything is captured by value, and the widget is read here, because the job must not touch
    // the dialog's members. The shared pointers keep flag and counters alive for as long as the
    // job uses them.
    worker_.start([dialog, settings = settings_, grades = grades_, seconds = time_->value(), cancel = cancel_,
                   progress = progressState_] {
        std::vector<rb::GenerateResult> made;
        // A series that one of its levels cannot have is refused at that level, before any is made.
        const size_t first = rb::FirstLevelToTry(settings, grades);
        for (size_t i = first; i < grades.size(); ++i) {
            rb::GeneratorSettings one = settings;
            one.grade = grades[i];
            // Derived from the series seed and the level's index, so the levels of one series do
            // not all start from the same seed.
            one.seed = rb::SeriesSeed(settings.seed, i);
            rb::GenerateOptions options;
            options.threads = WorkingThreads();
            options.seconds = seconds;
            options.cancel = cancel.get();
            for (const rb::GenerateResult& earlier : made)
                options.avoid.push_back(earlier.record);
            progress->level = int(i);
            progress->attempts = 0;
            options.progress = [progress](uint64_t attempts) { progress->attempts = attempts; };
            made.push_back(rb::GenerateLevel(one, options));
            // Stopping here means that only the last result can be a failure, which Ended relies
            // on.
            if (made.back().status != rb::GenerateStatus::Made)
                break;
        }
        // Sent to the application object, which outlives the dialog. The pointer is tested on the
        // window's thread, where the dialog is also destroyed, so it cannot vanish between the
        // test and the call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [dialog, made = std::move(made), first] {
            if (dialog)
                dialog->Ended(made, first);
        });
    });
}

void GenerateDialog::ShowProgress()
{
    const uint64_t attempts = progressState_ ? progressState_->attempts.load() : 0;
    const QString seconds = QString::number(clock_.isValid() ? clock_.elapsed() / 1000.0 : 0.0, 'f', 1);
    if (kind_ == Kind::Pack) {
        const int level = progressState_ ? progressState_->level.load() : 0;
        // The level's index equals the number of levels already finished, hence the bar takes it
        // as it is while the text adds 1.
        bar_->setValue(level);
        progress_->setText(tr("Poziom %1 z %2 (%3): szukam... (próby: %4, %5 s)")
                               .arg(level + 1)
                               .arg(grades_.size())
                               .arg(texts::GradeText(grades_[size_t(level)]))
                               .arg(attempts)
                               .arg(seconds));
        return;
    }
    // Capped because QProgressBar ignores a value beyond its maximum, and a run can overstep its
    // limit slightly. After 12.3 s the value is 123.
    bar_->setValue(std::min<qint64>(bar_->maximum(), clock_.isValid() ? clock_.elapsed() / 100 : 0));
    progress_->setText(tr("Szukam poziomu... (próby: %1, %2 s)").arg(attempts).arg(seconds));
}

QString GenerateDialog::FailureText(const rb::GenerateResult& result) const
{
    return texts::GenerateFailureText(settings_, result);
}

void GenerateDialog::Ended(const std::vector<rb::GenerateResult>& made, size_t first)
{
    running_ = false;
    progressTimer_->stop();
    start_->setEnabled(true);
    bar_->setValue(0);
    // Checking the last result is enough, since the job stops at the first failure. A series begun
    // at a later level has fewer results than grades_ and cannot pass.
    if (!made.empty() && made.size() == grades_.size() && made.back().status == rb::GenerateStatus::Made) {
        made_ = made;
        // Within a grade by score, so that the series rises from level to level.
        std::stable_sort(made_.begin(), made_.end(), [](const rb::GenerateResult& a, const rb::GenerateResult& b) {
            // The pair compares grades first and scores only between equal grades; results equal
            // in both keep the order they were made in.
            return std::make_pair(a.grade.grade, a.grade.score) < std::make_pair(b.grade.grade, b.grade.score);
        });
        emit generationEnded();
        accept();
        return;
    }
    const rb::GenerateResult failed = made.empty() ? rb::GenerateResult{} : made.back();
    QString text = FailureText(failed);
    // first + made.size() is the failed level counted from 1. In a pack of 4, 4, 3, 1 with first 8
    // and one result, it is level 9 of 12, and index 8 gives its grade, Hard.
    if (kind_ == Kind::Pack && !made.empty() && failed.status != rb::GenerateStatus::Cancelled)
        text = tr("Poziom %1 z %2 (%3): %4 Nic nie dodano.")
                   .arg(first + made.size())
                   .arg(grades_.size())
                   .arg(texts::GradeText(grades_[first + made.size() - 1]))
                   .arg(text);
    // The clock time in front: a failure repeated shows as a new line, not as nothing happening.
    progress_->setText(QStringLiteral("%1 %2").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), text));
    // Emitted after the text is set, so a listener can already read the reason. The dialog stays
    // open for another try.
    emit generationEnded();
}

void GenerateDialog::reject()
{
    // While a job runs the first request only stops it; running_ stays true until Ended arrives,
    // and a further request then closes the dialog.
    if (running_) {
        *cancel_ = true;  // Ended() follows with "Przerwano."
        return;
    }
    QDialog::reject();
}
