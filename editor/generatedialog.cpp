#include "generatedialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "booklettext.h"
#include "playtext.h"

namespace {

constexpr auto& kModes = rb::kPlayableModes;

// The settings last started, for the rest of the run.
rb::GeneratorSettings& Remembered()
{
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

uint64_t NewSeed()
{
    return QRandomGenerator::global()->generate64();
}

}  // namespace

GenerateDialog::GenerateDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenerateDialog"));
    setWindowTitle(tr("Generuj poziom"));
    worker_.setMaxThreadCount(1);

    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("GenSize"));
    for (int side : {4, 6, 8})
        size_->addItem(QStringLiteral("%1 x %1").arg(side), side / 2);
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("GenMode"));
    for (int mode : kModes)
        mode_->addItem(QString::number(mode), mode);
    lasers_ = new QSpinBox(this);
    lasers_->setObjectName(QStringLiteral("GenLasers"));
    lasers_->setRange(1, rb::kLaserCount);
    sectors_ = new QComboBox(this);
    sectors_->setObjectName(QStringLiteral("GenSectors"));
    for (const rb::SectorRule rule : {rb::SectorRule::None, rb::SectorRule::AtMostOne, rb::SectorRule::ExactlyOne})
        sectors_->addItem(texts::SectorRuleText(rule));
    grade_ = new QComboBox(this);
    grade_->setObjectName(QStringLiteral("GenGrade"));
    for (const rb::Grade g : {rb::Grade::Easy, rb::Grade::Medium, rb::Grade::Hard, rb::Grade::Expert})
        grade_->addItem(texts::GradeText(g), int(g));
    objects_ = new QSpinBox(this);
    objects_->setObjectName(QStringLiteral("GenObjects"));
    objects_->setRange(0, rb::kMaxStartObjects);
    seed_ = new QLineEdit(this);
    seed_->setObjectName(QStringLiteral("GenSeed"));
    dice_ = new QPushButton(tr("Losuj"), this);
    dice_->setObjectName(QStringLiteral("GenDice"));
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
    form->addRow(tr("Trudność:"), grade_);
    form->addRow(tr("Obiekty na starcie:"), objects_);
    form->addRow(tr("Ziarno:"), seedRow);

    auto* buttons = new QDialogButtonBox(this);
    start_ = buttons->addButton(tr("Generuj"), QDialogButtonBox::ActionRole);
    start_->setObjectName(QStringLiteral("GenStart"));
    start_->setDefault(true);
    close_ = buttons->addButton(tr("Anuluj"), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("GenClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progress_);
    layout->addWidget(buttons);

    const rb::GeneratorSettings& last = Remembered();
    size_->setCurrentIndex(size_->findData(last.size));
    mode_->setCurrentIndex(mode_->findData(last.mode));
    lasers_->setValue(last.lasers);
    sectors_->setCurrentIndex(int(last.sectors));
    grade_->setCurrentIndex(grade_->findData(int(last.grade)));
    objects_->setValue(last.objects);
    seed_->setText(QString::number(NewSeed()));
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
    if (cancel_)
        *cancel_ = true;
    worker_.waitForDone();
}

rb::GeneratorSettings GenerateDialog::Settings(bool* seedOk) const
{
    rb::GeneratorSettings s;
    s.size = size_->currentData().toInt();
    s.mode = mode_->currentData().toInt();
    s.lasers = lasers_->value();
    s.sectors = static_cast<rb::SectorRule>(std::max(0, sectors_->currentIndex()));
    s.grade = static_cast<rb::Grade>(grade_->currentData().toInt());
    s.objects = objects_->value();
    bool ok = false;
    s.seed = seed_->text().trimmed().toULongLong(&ok);
    if (seedOk)
        *seedOk = ok;
    return s;
}

void GenerateDialog::ModeChange()
{
    rb::TMapRecord probe;
    probe.Mode = mode_->currentData().toInt();
    objects_->setEnabled(probe.HasStartObjects());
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
    settings_ = Settings(&seedOk);
    if (!seedOk) {
        progress_->setText(tr("Ziarno musi być liczbą całkowitą od 0 do 18446744073709551615."));
        seed_->setFocus();
        seed_->selectAll();
        return;
    }
    Remembered() = settings_;
    running_ = true;
    start_->setEnabled(false);
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    attempts_ = std::make_shared<std::atomic<uint64_t>>(0);
    ShowProgress();
    progressTimer_->start();

    QPointer<GenerateDialog> dialog(this);
    worker_.start([dialog, settings = settings_, cancel = cancel_, attempts = attempts_] {
        rb::GenerateOptions options;
        options.threads = std::max(1, QThread::idealThreadCount());
        options.cancel = cancel.get();
        options.progress = [attempts](uint64_t made) { *attempts = made; };
        rb::GenerateResult result = rb::GenerateLevel(settings, options);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [dialog, result = std::move(result)] {
            if (dialog)
                dialog->Ended(result);
        });
    });
}

void GenerateDialog::ShowProgress()
{
    progress_->setText(tr("Szukam poziomu... (próby: %1)").arg(attempts_ ? attempts_->load() : 0));
}

void GenerateDialog::Ended(const rb::GenerateResult& result)
{
    running_ = false;
    progressTimer_->stop();
    start_->setEnabled(true);
    switch (result.status) {
    case rb::GenerateStatus::Made:
        result_ = result;
        emit generationEnded();
        accept();
        return;
    case rb::GenerateStatus::Cancelled: progress_->setText(tr("Przerwano.")); break;
    case rb::GenerateStatus::NotMet:
        progress_->setText(tr("Nie znaleziono poziomu o tych ustawieniach w %1 próbach. Zmień ustawienia lub ziarno.")
                               .arg(result.attempts));
        break;
    case rb::GenerateStatus::BadSettings:
        progress_->setText(tr("Tych ustawień nie da się użyć: %1").arg(texts::SettingsProblemText(result.problem)));
        break;
    }
    emit generationEnded();
}

void GenerateDialog::reject()
{
    if (running_) {
        *cancel_ = true;  // Ended() follows with "Przerwano."
        return;
    }
    QDialog::reject();
}
