#include "main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QShortcut>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QUndoStack>
#include <QTranslator>
#include <algorithm>
#include <iterator>

#include "dialogs.h"
#include "errorbox.h"
#include "fileerrortext.h"
#include "intfield.h"
#include "levelpack.h"
#include "levelspanel.h"
#include "mapfile.h"
#include "mapreader.h"
#include "mapopening.h"
#include "pictureexport.h"
#include "packlistmodel.h"
#include "packlistview.h"
#include "outcomeline.h"
#include "previewpanel.h"
#include "radiogroup.h"
#include "recovery.h"
#include "texts.h"
#include "ui_main.h"
#include "vocabulary.h"

namespace {

// The mode list (ComboBox1) has an item for every mode number, in order: 0 is its separator line
// and 4 a placeholder for a missing mode, the others the modes of the game. The mode the list's
// item stands for: -1 (no mode) for no item.
int32_t ModeOfItem(int index)
{
    return index >= 0 && index < int(std::size(rb::kModeNumbers)) ? rb::kModeNumbers[index] : -1;
}

// The item that shows a mode, or -1 (nothing selected) for a number no item stands for.
int ItemOfMode(int32_t mode)
{
    const auto* item = std::find(std::begin(rb::kModeNumbers), std::end(rb::kModeNumbers), mode);
    return item == std::end(rb::kModeNumbers) ? -1 : int(item - std::begin(rb::kModeNumbers));
}

// The width a drop-down needs to show its longest item whole, with the style's frame, margins
// and arrow. Worked out here rather than read from sizeHint(), which the drop-down keeps from
// its first showing: the English words come later.
int WidthForItems(const QComboBox* combo)
{
    int longest = 0;
    for (int i = 0; i < combo->count(); ++i)
        longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QSize contents(longest, combo->fontMetrics().height());
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width();
}

}  // namespace

TForm1::TForm1(const QImage& tile, const QString& mapPath, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), mapPath_(mapPath), session_(mapPath)
{
    ui->setupUi(this);
    move(192, 114);
    setAcceptDrops(true);
    ui->ComboBox1->setCurrentIndex(-1);  // filling the list selected its first item
    for (int sector = 1; sector <= 64; ++sector) {
        auto* item = new QListWidgetItem(QString::number(sector), ui->ListBox1);
        item->setSizeHint(QSize(0, 13));
    }
    MarkLabelsUnfitted();
    TabControl1Change();
    ui->I->SetTile(tile);  // the board view keeps the picture of a field for the whole run

    sizeGroup_ = new RadioGroup(ui->RadioGroup1);
    QGroupBox* const boxes[] = {ui->LG, ui->LR, ui->LY, ui->LB};
    QWidget* const panels[] = {ui->PLG, ui->PLR, ui->PLY, ui->PLB};
    QLineEdit* const values[edits::kCount] = {
        ui->LGX, ui->LGY, ui->LGS, ui->LGXE, ui->LGYE, ui->LRX, ui->LRY, ui->LRS, ui->LRXE, ui->LRYE,
        ui->LYX, ui->LYY, ui->LYS, ui->LYXE, ui->LYYE, ui->LBX, ui->LBY, ui->LBS, ui->LBXE, ui->LBYE,
        ui->GBU, ui->RBU, ui->YBU, ui->BBU, ui->LimiLeft, ui->LimiRight};
    std::copy(std::begin(values), std::end(values), valueEdits_);
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        laserGroups_[colour] = new RadioGroup(boxes[colour]);
        laserPanels_[colour] = panels[colour];
    }
    ShowDocument();
    preview_ = std::make_unique<PreviewPanel>(
        PreviewPanel::Controls{ui->Preview, ui->PreviewBeams, ui->PreviewChecks, ui->PreviewSectors, ui->PreviewMirrors,
                               ui->PreviewSolved, ui->BClearTrial, ui->PreviewVerdict, ui->BShowSolution,
                               ui->BFixUnique},
        document_);
    preview_->SetRuleChooser([this](rb::SectorRule rule) { levels_->ChooseSectorRule(rule); });

    connect(&document_, &LevelDocument::changed, this, &TForm1::ShowDocument);
    connect(sizeGroup_, &RadioGroup::selectionChanged, this, &TForm1::RadioGroup1Click);
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, &TForm1::ListBox1Click);
    connect(ui->I, &BoardView::fieldPressed, this, &TForm1::IFieldPressed);
    connect(ui->I, &BoardView::fieldDragged, this, &TForm1::IFieldDragged);
    connect(ui->TabControl1, &QTabWidget::currentChanged, this, &TForm1::TabControl1Change);
    connect(ui->BOpen, &QPushButton::clicked, this, &TForm1::BOpenClick);
    connect(ui->BLANG, &QPushButton::clicked, this, &TForm1::BLANGClick);
    connect(laserGroups_[rb::Green], &RadioGroup::selectionChanged, this, &TForm1::LGClick);
    connect(laserGroups_[rb::Red], &RadioGroup::selectionChanged, this, &TForm1::LRClick);
    connect(laserGroups_[rb::Yellow], &RadioGroup::selectionChanged, this, &TForm1::LYClick);
    connect(laserGroups_[rb::Blue], &RadioGroup::selectionChanged, this, &TForm1::LBClick);
    for (int edit = 0; edit < edits::kCount; ++edit)
        connect(valueEdits_[edit], &QLineEdit::textChanged, this, [this, edit] { EditTextChanged(edit); });
    // activated: only the user's choices, not the program's own changes of the list.
    connect(ui->ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    connect(ui->BAcc, &QPushButton::clicked, this, &TForm1::BAccClick);
    connect(ui->BSave, &QPushButton::clicked, this, &TForm1::BSaveClick);
    connect(ui->BGenerate, &QPushButton::clicked, this, &TForm1::BGenerateClick);

    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(open, &QShortcut::activated, this, &TForm1::BOpenClick);
    mapOpening_ = new MapOpening(this, ui->Panel1, document_, mapPath_);
    cancelReadingsKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelReadingsKey_->setEnabled(false);
    connect(cancelReadingsKey_, &QShortcut::activated, this, &TForm1::CancelReadingsKey);
    connect(mapOpening_, &MapOpening::readingShown, this,
            [this](bool reading) { cancelReadingsKey_->setEnabled(reading || IsReadingPack()); });
    // The level being edited as a picture, by its own sector rule.
    auto* pictureExport = new PictureExport(this);
    pictureExport->setObjectName(QStringLiteral("PictureExport"));
    // Beside the export button, in the room left of it under the verdict's buttons.
    auto* pictureOutcome = new OutcomeLine(ui->BExportPicture->parentWidget());
    pictureOutcome->setObjectName(QStringLiteral("PictureOutcome"));
    pictureOutcome->setGeometry(ui->BShowSolution->x(), ui->BExportPicture->y(), ui->BShowSolution->width(), 28);
    pictureOutcome->hide();
    pictureExport->SetOutcomeLine(pictureOutcome);
    auto exportPicture = [this, pictureExport] {
        pictureExport->Start(document_.Level(), QFileInfo(mapPath_).absolutePath());
    };
    connect(ui->BExportPicture, &QPushButton::clicked, this, exportPicture);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated, this, exportPicture);
    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    connect(undo, &QShortcut::activated, this, &TForm1::UndoClick);
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        auto* redo = new QShortcut(keys, this);
        connect(redo, &QShortcut::activated, this, &TForm1::RedoClick);
    }
    levels_ = std::make_unique<LevelsPanel>(
        LevelsPanel::Controls{ui->PackList, ui->PackFile, ui->PackState, ui->BPackOpen, ui->BLevelSave, ui->BLevelNew,
                              ui->BLevelDuplicate, ui->BLevelDelete, ui->BLevelUp, ui->BLevelDown, ui->BPackAppend,
                              ui->BPackRestore, ui->BPackPrint, ui->BPackGenerate, ui->BPackSort},
        session_, this);
    connect(levels_.get(), &LevelsPanel::editRefused, this, [this](int edit) { FocusEdit(valueEdits_[edit]); });
    connect(levels_.get(), &LevelsPanel::levelGivenUp, this, [this] { recovery_->Remove(); });
    connect(levels_.get(), &LevelsPanel::readingShown, this,
            [this](bool reading) { cancelReadingsKey_->setEnabled(reading || IsReadingMap()); });

    recovery_ = std::make_unique<recovery::Slot>(QFileInfo(mapPath_).absolutePath());
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(kRecoveryDelayMs);
    connect(recoveryTimer_, &QTimer::timeout, this, &TForm1::WriteRecovery);
    connect(&document_, &LevelDocument::changed, this, &TForm1::NoteChangeForRecovery);
    connect(pack_, &LevelPack::levelsChanged, this, &TForm1::NoteChangeForRecovery);
    connect(pack_, &LevelPack::editedRowChanged, this, &TForm1::NoteChangeForRecovery);
}

TForm1::~TForm1()
{
    // A window that goes away on purpose leaves nothing to recover; only a crash or a kill does.
    if (recovery_)
        recovery_->Remove();
}

void TForm1::NoteChangeForRecovery()
{
    // Not restarted by every keystroke: an hour of typing is kept every second, not never.
    if (!recoveryTimer_->isActive())
        recoveryTimer_->start();
}

void TForm1::WriteRecovery()
{
    if (!session_.LevelDiffers()) {
        recovery_->Remove();
        return;
    }
    recovery::Snapshot snapshot;
    snapshot.state = document_.State();
    snapshot.packPath = QFileInfo(pack_->Path()).absoluteFilePath();
    snapshot.row = session_.EditsRow() ? pack_->EditedRow() : -1;
    snapshot.number = session_.EditedNumber();
    snapshot.settings = session_.EditedSettings();
    snapshot.savedAt = QDateTime::currentDateTime();
    // Not the error box: a full disk would raise it every second while the designer works, and the
    // saves, which do say why, are where the work is kept.
    recovery_->Write(snapshot);
}

void TForm1::RestoreRecovered(const recovery::Snapshot& snapshot)
{
    levels_->PlaceRecovered(snapshot.packPath, snapshot.row);
    document_.Restore(snapshot.state);
    WriteRecovery();
}

void TForm1::ShowDocument()
{
    showing_ = true;
    const LevelState& state = document_.State();
    const rb::TMapRecord& record = state.layout;

    sizeGroup_->SetItemIndex(record.Size - 2);
    ui->I->ShowBoard(record.BoardSide(), record.Sectors);
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        const bool present = record.Lasers[colour].Present;
        laserGroups_[colour]->SetItemIndex(present ? 0 : 1);
        laserPanels_[colour]->setEnabled(present);
    }
    for (int edit = 0; edit < edits::kCount; ++edit)
        if (valueEdits_[edit]->text() != state.texts[edit])
            valueEdits_[edit]->setText(state.texts[edit]);  // only when it differs: the cursor stays
    ui->ComboBox1->setCurrentIndex(ItemOfMode(state.modeItem));
    const rb::GameMode panels = rb::GameModeOf(state.panelsMode);
    ui->P2->setVisible(panels.bounces);
    ui->P3->setVisible(panels.startObjects);
    ui->P6->setVisible(panels.mirrorLimits);
    ui->LBase->setText(QString::number(record.ObjectCount));
    ui->LBase->adjustSize();
    showing_ = false;
}

void TForm1::MarkLabelsUnfitted()
{
    for (int i = 0; i < ui->TabControl1->count(); ++i)
        unfittedPages_.insert(ui->TabControl1->widget(i));
}

void TForm1::TabControl1Change()
{
    if (preview_)
        preview_->SetShown(ui->TabControl1->currentWidget() == ui->Panel4);
    // Labels take the width of their text. Measuring text is a large part of start-up, so a
    // page's labels are measured when the page is first shown, not before.
    QWidget* page = ui->TabControl1->currentWidget();
    if (!unfittedPages_.remove(page))
        return;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (!label->wordWrap())
            label->adjustSize();
    // A drop-down whose longest item is wider than the form made it (the English modes) grows
    // into the free room on its right: up to the next control on its row (shown or not: a panel
    // hidden in this mode shows in another), or its panel's edge.
    for (QComboBox* combo : page->findChildren<QComboBox*>()) {
        QWidget* panel = combo->parentWidget();
        int right = panel->width();
        for (QWidget* other : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != combo && other->x() >= combo->geometry().right() && other->y() <= combo->geometry().bottom() &&
                other->geometry().bottom() >= combo->y())
                right = std::min(right, other->x());
        const int width = std::min(WidthForItems(combo), right - combo->x());
        if (width > combo->width())
            combo->resize(width, combo->height());
    }
}

void TForm1::RadioGroup1Click()
{
    if (!showing_)
        document_.SetSize(sizeGroup_->ItemIndex() + 2);
}

void TForm1::ListBox1Click(int row)
{
    if (row >= 0)
        CurrentSector = row + 1;
}

void TForm1::IFieldPressed(int column, int row)
{
    sectorStroke_ = document_.NewStroke();
    document_.PaintSector(column, row, CurrentSector, sectorStroke_);
}

void TForm1::IFieldDragged(int column, int row)
{
    document_.PaintSector(column, row, CurrentSector, sectorStroke_);
}

void TForm1::LaserChoice(rb::LaserColour colour)
{
    const int item = laserGroups_[colour]->ItemIndex();
    if (showing_ || (item != 0 && item != 1))
        return;
    document_.SetLaserPresent(colour, item == 0);
}

void TForm1::LGClick() { LaserChoice(rb::Green); }
void TForm1::LRClick() { LaserChoice(rb::Red); }
void TForm1::LYClick() { LaserChoice(rb::Yellow); }
void TForm1::LBClick() { LaserChoice(rb::Blue); }

void TForm1::EditTextChanged(int edit)
{
    if (!showing_)
        document_.SetText(edit, valueEdits_[edit]->text());
}

void TForm1::ComboBox1Change(int index)
{
    document_.SetMode(ModeOfItem(index));
}

void TForm1::BAccClick()
{
    QLineEdit* const fields[] = {ui->RedX, ui->RedY, ui->RedType};
    QLineEdit* failed = nullptr;
    errorbox::ReportErrors([&] {
        CheckRoomForObject(document_.Record());
        int32_t values[3] = {};
        for (int i = 0; i < 3; ++i) {
            failed = fields[i];
            values[i] = rb::ReadIntField(fields[i]->text().toStdString());
        }
        failed = nullptr;
        document_.AcceptObject({values[0], values[1], values[2]});
        for (QLineEdit* field : fields)
            field->clear();
    });
    if (failed)
        FocusEdit(failed);
}

void TForm1::BSaveClick()
{
    int failedEdit = -1;
    bool saved = false;
    errorbox::ReportErrors([&] {
        rb::TMapRecord record;
        try {
            record = SaveRecord(document_.Reading());
        } catch (const EditTextError& e) {
            failedEdit = e.edit;
            throw;
        }
        // The level goes to the end of the pack's file, which is map.RBM unless another pack was opened.
        const bool workingMap = session_.PackIsWorkingMap();
        const PackResult result =
            pack_->SaveAppended(QByteArray::fromStdString(rb::FormatMapRecord(record)), firstSaveReplaces_ && workingMap,
                                session_.EditedSettings());
        if (!result.ok() && workingMap)
            throw errorbox::EditorError(tr("Nie udało się zapisać mapy do pliku 'map.RBM': %1")
                                            .arg(texts::FileErrorText(result.fileError)));
        if (!result.ok())
            throw errorbox::EditorError(tr("Nie udało się zapisać mapy do pliku '%1': %2")
                                            .arg(QFileInfo(pack_->Path()).fileName(), texts::FileErrorText(result.fileError)));
        if (workingMap)
            firstSaveReplaces_ = false;
        saved = true;
    });
    // A save that wrote nothing never shows the caption of an earlier one that did.
    ui->BSave->setText(saved ? tr("Mapa zapisana (jako 'map.RBM'). Możesz wyjść z Raybencha***.")
                             : tr("Zapisz mapę!"));
    if (failedEdit >= 0)
        FocusEdit(valueEdits_[failedEdit]);
}

void TForm1::BGenerateClick()
{
    const std::optional<dialogs::GeneratedLevel> level = dialogs::AskGeneratedLevel(this);
    if (!level)
        return;
    // The level is unique under the rule it was made for: it is played by that rule.
    document_.Open(level->record, level->sectors);
}

void TForm1::FocusEdit(QLineEdit* edit)
{
    for (int i = 0; i < ui->TabControl1->count(); ++i)
        if (ui->TabControl1->widget(i)->isAncestorOf(edit))
            ui->TabControl1->setCurrentIndex(i);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void TForm1::BOpenClick()
{
    mapOpening_->Ask();
}

void TForm1::OpenMapFile(const QString& path)
{
    mapOpening_->Open(path);
}

bool TForm1::IsReadingMap() const
{
    return mapOpening_ && mapOpening_->IsReading();
}

void TForm1::CancelReadingsKey()
{
    if (IsReadingMap())
        mapOpening_->Cancel();
    if (IsReadingPack())
        levels_->CancelReading();
}

void TForm1::OpenPack(const QString& path)
{
    levels_->OpenPack(path);
}

bool TForm1::IsReadingPack() const
{
    return levels_ && levels_->IsReading();
}

void TForm1::ReadPackAfterReset()
{
    levels_->ReadAfterReset();
}

void TForm1::ReportSettingsRead()
{
    levels_->ReportSettingsRead();
}

PackListModel& TForm1::PackModel()
{
    return levels_->Model();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!MapOpening::DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = MapOpening::DraggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has returned: the program the file came from waits for it, and opening may
    // ask which level or show an error.
    QMetaObject::invokeMethod(this, [this, path] { OpenMapFile(path); }, Qt::QueuedConnection);
}

void TForm1::UndoClick()
{
    // An edit with the keyboard focus keeps Ctrl+Z for its own text.
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        document_.UndoStack().undo();
}

void TForm1::RedoClick()
{
    if (!qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        document_.UndoStack().redo();
}

void TForm1::BLANGClick()
{
    if (Language == 2)  // the switch happens once; there is no way back
        return;
    english_ = std::make_unique<QTranslator>();
    if (english_->load(QStringLiteral(":/i18n/raybench2_en.qm")))
        QCoreApplication::installTranslator(english_.get());
    texts::InstallEnglish(this);  // the words of checks, beams, verdicts and file errors
    // Texts only: selections, the chosen mode, the panels and everything typed stay as they are.
    showing_ = true;
    ui->retranslateUi(this);
    showing_ = false;
    ShowDocument();
    MarkLabelsUnfitted();
    TabControl1Change();
    preview_->LanguageChanged();
    levels_->LanguageChanged();
    ui->BLANG->hide();
    Language = 2;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (pack_->Writing()) {  // a large write waits in an event loop: the window closes once it is done
        event->ignore();
        QTimer::singleShot(10, this, &QWidget::close);
        return;
    }
    if (!levels_->MayLeaveLevel()) {
        event->ignore();
        return;
    }
    recoveryTimer_->stop();
    recovery_->Remove();
    QWidget::closeEvent(event);
}
