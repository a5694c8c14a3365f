#include "main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <QTranslator>
#include <algorithm>
#include <iterator>

#include "dialogs.h"
#include "errorbox.h"
#include "fileerrortext.h"
#include "intfield.h"
#include "levelpack.h"
#include "mapfile.h"
#include "mapreader.h"
#include "mapreading.h"
#include "pictureexport.h"
#include "packitemdelegate.h"
#include "packlistmodel.h"
#include "packlistview.h"
#include "outcomeline.h"
#include "packprint.h"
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

// The file a drag carries, when it carries exactly one local file.
QString DraggedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
        return QString();
    return mime->urls().front().toLocalFile();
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
    preview_->SetRuleChooser([this](rb::SectorRule rule) { ChooseSectorRule(rule); });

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
    SetUpMapReading();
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
    SetUpPackTab();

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
    const bool workingMap = QFileInfo(snapshot.packPath) == QFileInfo(mapPath_);
    if (workingMap) {
        recoveredRow_ = snapshot.row;
    } else if (QFileInfo::exists(snapshot.packPath)) {
        QString error;
        if (!pack_->Open(snapshot.packPath, &error))
            errorbox::Show(tr("Nie można otworzyć pakietu '%1': %2").arg(QFileInfo(snapshot.packPath).fileName(), error));
        else if (snapshot.row >= 0 && snapshot.row < pack_->Count())
            pack_->MarkEditedRow(snapshot.row);
    }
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

void TForm1::ChooseSectorRule(rb::SectorRule rule)
{
    ReportPack(session_.ChooseSectorRule(rule, tr("Reguła sektorów")));
}

void TForm1::RenameLevel(int row, const QString& name)
{
    if (row < 0 || row >= pack_->Count())
        return;
    LevelSettings settings = pack_->Settings(row);
    settings.name = name;
    if (ReportPack(pack_->SetSettings(row, settings, tr("Nazwa poziomu %1").arg(row + 1))))
        ui->PackList->SelectRows({row});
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
    const QString folder = QFileInfo(mapPath_).absolutePath();
    const QString path = dialogs::AskOpenFile(
        this, folder, {tr("Mapy (*.RBM *.RBM.bak)"), tr("Wszystkie pliki (*)")});
    if (!path.isEmpty())
        OpenMapFile(path);
}

void TForm1::SetUpMapReading()
{
    mapReading_ = new MapReading(this);
    // Beside the open button on the map tab, shown only while a large file is read.
    openProgress_ = new QLabel(ui->Panel1);
    openProgress_->setObjectName(QStringLiteral("OpenProgress"));
    cancelOpen_ = new QPushButton(ui->Panel1);
    cancelOpen_->setObjectName(QStringLiteral("BCancelOpen"));
    cancelOpen_->setGeometry(372, 8, 56, 25);
    cancelOpenKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    ShowMapReading(false);
    connect(mapReading_, &MapReading::progress, this, &TForm1::MapReadingProgress);
    connect(mapReading_, &MapReading::finished, this, &TForm1::MapFileRead);
    connect(cancelOpen_, &QPushButton::clicked, this, &TForm1::CancelOpenClick);
    connect(cancelOpenKey_, &QShortcut::activated, this, &TForm1::CancelReadingsKey);
}

void TForm1::OpenMapFile(const QString& path)
{
    mapReading_->Start(path);
}

bool TForm1::IsReadingMap() const
{
    return mapReading_->Running();
}

void TForm1::ShowMapReading(bool reading)
{
    // Set each time: fitting the page's labels to their texts (on a language switch) would give
    // this one, empty until a reading starts, the width of nothing.
    openProgress_->setGeometry(232, 8, 140, 25);
    openProgress_->setVisible(reading);
    cancelOpen_->setVisible(reading);
    cancelOpen_->setText(tr("Anuluj"));
    cancelOpenKey_->setEnabled(reading || IsReadingPack());
}

void TForm1::MapReadingProgress(int percent)
{
    openProgress_->setText(tr("Wczytywanie: %1%").arg(percent));
    ShowMapReading(true);
}

void TForm1::CancelOpenClick()
{
    mapReading_->Cancel();
    ShowMapReading(false);
}

void TForm1::CancelReadingsKey()
{
    if (IsReadingMap())
        CancelOpenClick();
    if (IsReadingPack())
        CancelPackReadingClick();
}

void TForm1::MapFileRead(const QString& path, const rb::MapIndex& index)
{
    ShowMapReading(false);
    QString problem = texts::MapReadErrorText(index.failure);
    if (problem.isEmpty() && index.LevelCount() == 0)
        problem = tr("plik nie zawiera żadnej mapy");
    if (!problem.isEmpty()) {
        errorbox::Show(tr("Nie można otworzyć mapy '%1': %2").arg(path, problem));
        return;
    }
    // Map files are capped in size, so the count of their levels fits an int.
    const int count = static_cast<int>(index.LevelCount());
    const int chosen = count == 1 ? 0 : dialogs::AskLevel(this, count);
    if (chosen < 0 || chosen >= count)
        return;
    // Only the chosen level is parsed, from the file as indexed: one changed since is refused.
    const rb::MapLevelResult level = rb::ReadIndexedLevel(index, static_cast<size_t>(chosen));
    if (!level.ok()) {
        errorbox::Show(tr("Nie można otworzyć mapy '%1': %2").arg(path, texts::MapReadErrorText(level.failure)));
        return;
    }
    document_.Open(level.record);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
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
    ShowPack();
    ui->BLANG->hide();
    Language = 2;
}

// The Levels tab: the pack, the map file as a list of levels.

void TForm1::SetUpPackTab()
{
    // Read after start-up has emptied the file (ReadPackAfterReset): the previous run's levels,
    // however many, are not read only to be thrown away.
    pack_->SetUnread(mapPath_);
    packModel_ = std::make_unique<PackListModel>(*pack_);
    packPrint_ = new PackPrint(this);
    packPrint_->setObjectName(QStringLiteral("PackPrint"));
    // Under the print button, where the reading's cancel button stands only while a file is read.
    auto* printOutcome = new OutcomeLine(ui->BPackPrint->parentWidget());
    printOutcome->setObjectName(QStringLiteral("PackPrintOutcome"));
    printOutcome->setGeometry(ui->BPackPrint->x(), ui->BPackPrint->y() + 64, ui->BPackPrint->width(), 40);
    printOutcome->hide();
    packPrint_->SetOutcomeLine(printOutcome);
    ui->PackList->setModel(packModel_.get());
    ui->PackList->setItemDelegate(new PackItemDelegate(ui->PackList));

    connect(pack_, &LevelPack::levelsChanged, this, &TForm1::ShowPack);
    connect(pack_, &LevelPack::editedRowChanged, this, &TForm1::ShowPack);
    connect(pack_, &LevelPack::stepFailed, this, [this](const PackResult& result) { ReportPack(result); });
    connect(&document_, &LevelDocument::changed, this, &TForm1::ShowPack);
    connect(ui->BPackOpen, &QPushButton::clicked, this, &TForm1::BPackOpenClick);
    connect(ui->BLevelSave, &QPushButton::clicked, this, &TForm1::BLevelSaveClick);
    connect(ui->BLevelNew, &QPushButton::clicked, this, &TForm1::BLevelNewClick);
    connect(ui->BLevelDuplicate, &QPushButton::clicked, this, &TForm1::BLevelDuplicateClick);
    connect(ui->BLevelDelete, &QPushButton::clicked, this, &TForm1::BLevelDeleteClick);
    connect(ui->BLevelUp, &QPushButton::clicked, this, [this] { ShiftLevels(-1); });
    connect(ui->BLevelDown, &QPushButton::clicked, this, [this] { ShiftLevels(1); });
    connect(ui->BPackAppend, &QPushButton::clicked, this, &TForm1::BPackAppendClick);
    connect(ui->BPackRestore, &QPushButton::clicked, this, &TForm1::BPackRestoreClick);
    connect(ui->BPackPrint, &QPushButton::clicked, this, &TForm1::BPackPrintClick);
    connect(ui->BPackGenerate, &QPushButton::clicked, this, &TForm1::BPackGenerateClick);
    connect(ui->BPackSort, &QPushButton::clicked, this, &TForm1::BPackSortClick);
    connect(packModel_.get(), &PackListModel::allAssessed, this, &TForm1::SortPackByDifficulty);
    // A sort waiting for grades is given up when the list changes first.
    connect(pack_, &LevelPack::levelsChanged, this, [this] { ui->BPackSort->setEnabled(true); });
    connect(ui->PackList, &PackListView::loadRequested, this, &TForm1::LoadLevel);
    connect(ui->PackList, &PackListView::deleteRequested, this, &TForm1::BLevelDeleteClick);
    connect(ui->PackList, &PackListView::duplicateRequested, this, &TForm1::BLevelDuplicateClick);
    connect(ui->PackList, &PackListView::shiftRequested, this, &TForm1::ShiftLevels);
    connect(packModel_.get(), &PackListModel::moveRequested, this, &TForm1::DropLevels);
    connect(packModel_.get(), &PackListModel::nameEdited, this, &TForm1::RenameLevel);

    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, &TForm1::BLevelSaveClick);
    auto* openPack = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), this);
    connect(openPack, &QShortcut::activated, this, &TForm1::BPackOpenClick);
    SetUpPackReading();
    ShowPack();
}

// Reading a file for the pack. While a large file is read the pack stays what it was and every
// change of it works as always (each is written at once to the pack's own file); the levels read
// are taken only when the reading has finished whole.

void TForm1::SetUpPackReading()
{
    packReading_ = new MapReading(this);
    packReading_->setObjectName(QStringLiteral("PackReading"));
    QWidget* page = ui->PackState->parentWidget();
    // In the tab's status line, in place of the edited level's state, only while a file is read.
    packProgress_ = new QLabel(page);
    packProgress_->setObjectName(QStringLiteral("PackProgress"));
    cancelPackReading_ = new QPushButton(page);
    cancelPackReading_->setObjectName(QStringLiteral("BCancelPackReading"));
    ShowPackReading(false);
    connect(packReading_, &MapReading::progress, this, &TForm1::PackReadingProgress);
    connect(packReading_, &MapReading::levelsRead, this, &TForm1::PackFileRead);
    connect(cancelPackReading_, &QPushButton::clicked, this, &TForm1::CancelPackReadingClick);
}

bool TForm1::IsReadingPack() const
{
    return packReading_ && packReading_->Running();
}

void TForm1::ReadPackFile(const QString& path, PackReadingUse use)
{
    packReadingUse_ = use;
    packReading_->StartLevels(path);
}

void TForm1::ShowPackReading(bool reading)
{
    // Set each time, as the map tab's progress line: fitting the page's labels to their texts
    // would give this one, empty until a reading starts, the width of nothing.
    packProgress_->setGeometry(ui->PackState->x(), ui->PackState->y(), 472, 13);
    cancelPackReading_->setGeometry(ui->BPackGenerate->x(), ui->BPackGenerate->y() + 36, ui->BPackGenerate->width(), 25);
    cancelPackReading_->setText(tr("Anuluj"));
    packProgress_->setVisible(reading);
    cancelPackReading_->setVisible(reading);
    ui->PackState->setVisible(!reading);
    cancelOpenKey_->setEnabled(reading || IsReadingMap());
}

void TForm1::PackReadingProgress(int percent)
{
    const QFontMetrics metrics(packProgress_->font());
    const QString name = metrics.elidedText(QFileInfo(packReading_->Path()).fileName(), Qt::ElideMiddle, 300);
    packProgress_->setText(tr("Wczytywanie pliku '%1': %2%").arg(name).arg(percent));
    ShowPackReading(true);
}

void TForm1::CancelPackReadingClick()
{
    packReading_->Cancel();
    ShowPackReading(false);
}

void TForm1::PackFileRead(const QString& path, const pack::ReadResult& read)
{
    if (pack_->Writing()) {  // a large write runs the window's events while it waits: take the levels after it
        QTimer::singleShot(1, this, [this, path, read] { PackFileRead(path, read); });
        return;
    }
    ShowPackReading(false);
    switch (packReadingUse_) {
    case PackReadingUse::Open:
    case PackReadingUse::OpenThenRestore:
        TakeOpenedPack(path, read, packReadingUse_ == PackReadingUse::OpenThenRestore);
        return;
    case PackReadingUse::Append:
        AppendLevels(path, read);
        return;
    case PackReadingUse::Restore:
        RestoreLevels(read);
        return;
    }
}

void TForm1::BPackPrintClick()
{
    // The whole pack in its order; the booklet's dialog offers the selected levels instead.
    const QList<int> rows = ui->PackList->SelectedRows();
    std::vector<rb::TMapRecord> records;
    std::vector<rb::SectorRule> sectors;
    QStringList names;
    QList<int> selected;
    const QSet<int> chosen(rows.begin(), rows.end());
    for (int row = 0; row < pack_->Count(); ++row) {
        const rb::MapReadResult read = rb::ParseMapFile(pack_->LevelBytes(row).toStdString());
        if (!read.ok() || read.records.size() != 1)
            continue;
        if (chosen.contains(row))
            selected << static_cast<int>(records.size());
        records.push_back(read.records.front());
        sectors.push_back(pack_->Settings(row).sectors);
        names.push_back(pack_->Settings(row).name);
    }
    if (records.empty()) {
        errorbox::Show(tr("Pakiet nie zawiera żadnego poziomu do wydrukowania"));
        return;
    }
    packPrint_->Start(records, QFileInfo(pack_->Path()).completeBaseName(), sectors, names,
                      QFileInfo(pack_->Path()).absolutePath(), selected);
}

void TForm1::ReadPackAfterReset()
{
    pack_->StartOn(mapPath_);
    ReportSettingsRead();
}

void TForm1::ReportSettingsRead()
{
    const levelsettings::ReadResult& read = pack_->SettingsRead();
    QString why;
    switch (read.problem) {
    case levelsettings::Problem::None:
    case levelsettings::Problem::Missing: return;
    case levelsettings::Problem::CannotRead: why = tr("nie można go odczytać: %1").arg(read.detail); break;
    case levelsettings::Problem::NotJson: why = tr("to nie jest plik JSON (bajt %1)").arg(read.detail); break;
    case levelsettings::Problem::Foreign: why = tr("to nie jest plik ustawień poziomów tej wersji"); break;
    }
    errorbox::Show(tr("Ustawień poziomów z pliku '%1' nie wczytano (%2). Poziomy mają regułę sektorów \"brak\"; "
                      "plik zostaje bez zmian, dopóki nie zmienisz ustawienia poziomu.")
                       .arg(QFileInfo(levelsettings::SettingsPath(pack_->Path())).fileName(), why));
}

void TForm1::ShowPack()
{
    const QString name = QFileInfo(pack_->Path()).fileName();
    const QFontMetrics metrics(ui->PackFile->font());
    ui->PackFile->setText(tr("Pakiet: %1 (poziomów: %2)")
                              .arg(metrics.elidedText(name, Qt::ElideMiddle, 300))
                              .arg(pack_->Count()));
    const int row = pack_->EditedRow();
    const bool inPack = row >= 0 && row < pack_->Count();
    const bool differs = session_.LevelDiffers();
    if (inPack)
        ui->PackState->setText(differs ? tr("Edytowany poziom %1: niezapisane zmiany").arg(row + 1)
                                       : tr("Edytowany poziom %1: zapisany").arg(row + 1));
    else
        ui->PackState->setText(differs ? tr("Edytowany poziom nie należy do pakietu: niezapisany")
                                       : tr("Nowy poziom"));
    ui->PackFile->adjustSize();
    ui->PackState->adjustSize();
    ui->BLevelSave->setText(tr("Zapisz poziom %1").arg(inPack ? row + 1 : pack_->Count() + 1));
    ui->BPackRestore->setEnabled(session_.PackIsWorkingMap() && QFileInfo(session_.BackupPath()).size() > 0);
}

QList<LevelSettings> TForm1::SettingsBeside(const QString& mapPath, const QList<QByteArray>& levels)
{
    // Levels taken from another file bring the settings kept beside it; a file of settings that
    // cannot be read gives them none, and the levels come all the same.
    const levelsettings::ReadResult read = levelsettings::Read(levelsettings::SettingsPath(mapPath));
    return read.ok() ? levelsettings::Match(read.entries, levels) : QList<LevelSettings>();
}

bool TForm1::ReportPack(const PackResult& result)
{
    const QString name = QFileInfo(pack_->Path()).fileName();
    switch (result.problem) {
    case PackResult::None:
        return true;
    case PackResult::BadRows:
    case PackResult::Busy:  // the change came while a large write was under way: it is not made
        return false;  // nothing to do: a move past the edge, an empty selection
    case PackResult::WriteFailed:
        errorbox::Show(tr("Nie udało się zapisać pliku '%1': %2. Plik zawiera to, co przedtem.")
                           .arg(name, texts::FileErrorText(result.fileError)));
        return false;
    case PackResult::ChangedOnDisk:
        if (dialogs::Ask(this,
                         tr("Plik '%1' został zmieniony przez inny program, więc nic w nim nie zapisano. "
                            "Wczytać go ponownie?")
                             .arg(name),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes) {
            QString error;
            if (!pack_->Reload(&error))
                errorbox::Show(tr("Nie można otworzyć pakietu '%1': %2").arg(name, error));
        }
        return false;
    }
    return false;
}

bool TForm1::SaveLevelInPlace()
{
    QByteArray bytes;
    int failedEdit = -1;
    errorbox::ReportErrors([&] {
        try {
            bytes = QByteArray::fromStdString(rb::FormatMapRecord(SaveRecord(document_.State())));
        } catch (const EditTextError& e) {
            failedEdit = e.edit;
            throw;
        }
    });
    if (failedEdit >= 0)
        FocusEdit(valueEdits_[failedEdit]);
    if (bytes.isEmpty())
        return false;
    return ReportPack(session_.SaveLevel(bytes, tr("Zapisz poziom %1").arg(pack_->Count() + 1)));
}

bool TForm1::MayLeaveLevel()
{
    if (session_.Leave() == EditSession::Leaving::Free)
        return true;
    switch (dialogs::AskSaveChanges(this, session_.EditedNumber())) {
    case QMessageBox::Save:
        return SaveLevelInPlace();
    case QMessageBox::Discard:
        recovery_->Remove();
        return true;
    default:
        return false;
    }
}

void TForm1::LoadLevel(int row)
{
    if (row < 0 || row >= pack_->Count() || (row == pack_->EditedRow() && !session_.LevelDiffers()))
        return;
    if (MayLeaveLevel())
        ShowLevel(row);
}

void TForm1::ShowLevel(int row)
{
    session_.OpenRow(row, tr("Otwórz poziom %1").arg(row + 1));
}

void TForm1::BLevelSaveClick()
{
    if (SaveLevelInPlace())
        ui->PackList->SelectRows({pack_->EditedRow()});
}

void TForm1::BLevelNewClick()
{
    if (!MayLeaveLevel())
        return;
    const QList<int> selected = ui->PackList->SelectedRows();
    const int row = selected.isEmpty() ? pack_->Count() : selected.back() + 1;
    if (ReportPack(session_.NewLevel(row, tr("Nowy poziom"))))
        ui->PackList->SelectRows({row});
}

void TForm1::BLevelDuplicateClick()
{
    const QList<int> rows = ui->PackList->SelectedRows();
    if (rows.isEmpty())
        return;
    QList<QByteArray> copies;
    QList<LevelSettings> settings;
    for (int row : rows) {
        copies.push_back(pack_->LevelBytes(row));
        settings.push_back(pack_->Settings(row));
    }
    const int at = rows.back() + 1;
    if (!ReportPack(pack_->Insert(at, copies, tr("Duplikuj"), false, settings)))
        return;
    QList<int> added;
    for (qsizetype i = 0; i < copies.size(); ++i)
        added.push_back(at + static_cast<int>(i));
    ui->PackList->SelectRows(added);
}

void TForm1::BLevelDeleteClick()
{
    const QList<int> rows = ui->PackList->SelectedRows();
    if (rows.isEmpty() || !ReportPack(pack_->Remove(rows)))
        return;
    ui->PackList->SelectRows({std::min(rows.front(), pack_->Count() - 1)});
}

void TForm1::ShiftLevels(int by)
{
    QList<int> rows = ui->PackList->SelectedRows();
    if (!ReportPack(pack_->Shift(rows, by)))
        return;
    for (int& row : rows)
        row += by;
    ui->PackList->SelectRows(rows);
}

void TForm1::DropLevels(const QList<int>& rows, int before)
{
    if (!ReportPack(pack_->MoveBefore(rows, before)))
        return;
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    const int start = before - static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [&](int r) { return r < before; }));
    QList<int> moved;
    for (qsizetype i = 0; i < sorted.size(); ++i)
        moved.push_back(start + static_cast<int>(i));
    ui->PackList->SelectRows(moved);
}

void TForm1::BPackOpenClick()
{
    const QString folder = QFileInfo(pack_->Path()).absolutePath();
    const QString path = dialogs::AskOpenFile(this, folder, {tr("Mapy (*.RBM *.RBM.bak)"), tr("Wszystkie pliki (*)")});
    if (!path.isEmpty())
        OpenPack(path);
}

void TForm1::OpenPack(const QString& path)
{
    QString file = path;
    PackReadingUse use = PackReadingUse::Open;
    if (QFileInfo(path) == QFileInfo(session_.BackupPath())) {
        // The next start replaces the backup, so work done in it would be lost: its levels go to
        // the front of map.RBM instead.
        if (dialogs::Ask(this,
                         tr("Plik 'map.RBM.bak' jest zastępowany przy każdym uruchomieniu, więc nie można w nim "
                            "pracować. Przywrócić jego poziomy na początek pliku 'map.RBM'?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return;
        if (session_.PackIsWorkingMap()) {
            BPackRestoreClick();
            return;
        }
        file = mapPath_;
        use = PackReadingUse::OpenThenRestore;
    }
    if (!MayLeaveLevel())
        return;
    levelWhenAsked_ = document_.State();
    ReadPackFile(file, use);
}

void TForm1::TakeOpenedPack(const QString& path, const pack::ReadResult& read, bool restore)
{
    // The level may have been changed while a large file was read: it is asked about again then.
    if (!(document_.State() == levelWhenAsked_) && !MayLeaveLevel())
        return;
    QString error;
    if (!pack_->Adopt(path, read, &error)) {
        errorbox::Show(tr("Nie można otworzyć pakietu '%1': %2").arg(QFileInfo(path).fileName(), error));
        return;
    }
    ReportSettingsRead();
    if (pack_->Count() > 0) {
        ShowLevel(0);  // the level before was saved or given up
        ui->PackList->SelectRows({0});
    }
    if (restore && session_.PackIsWorkingMap())
        BPackRestoreClick();
}

void TForm1::BPackAppendClick()
{
    const QString folder = QFileInfo(pack_->Path()).absolutePath();
    const QString path = dialogs::AskOpenFile(this, folder, {tr("Mapy (*.RBM *.RBM.bak)"), tr("Wszystkie pliki (*)")});
    if (!path.isEmpty())
        ReadPackFile(path, PackReadingUse::Append);
}

void TForm1::AppendLevels(const QString& path, const pack::ReadResult& read)
{
    QString problem = read.error;
    if (problem.isEmpty() && read.levels.isEmpty())
        problem = tr("plik nie zawiera żadnej mapy");
    if (!problem.isEmpty()) {
        errorbox::Show(tr("Nie można otworzyć mapy '%1': %2").arg(path, problem));
        return;
    }
    const int at = pack_->Count();
    if (!ReportPack(pack_->Insert(at, read.levels, tr("Dołącz z pliku"), false, SettingsBeside(path, read.levels))))
        return;
    QList<int> added;
    for (qsizetype i = 0; i < read.levels.size(); ++i)
        added.push_back(at + static_cast<int>(i));
    ui->PackList->SelectRows(added);
}

void TForm1::BPackGenerateClick()
{
    const std::optional<std::vector<rb::TMapRecord>> made = dialogs::AskGeneratedPack(this);
    if (!made || made->empty())
        return;
    QList<QByteArray> levels;
    for (const rb::TMapRecord& record : *made)
        levels.push_back(QByteArray::fromStdString(rb::FormatMapRecord(record)));
    const int at = pack_->Count();
    if (!ReportPack(pack_->Insert(at, levels, tr("Generuj pakiet"))))
        return;
    QList<int> added;
    for (qsizetype i = 0; i < levels.size(); ++i)
        added.push_back(at + static_cast<int>(i));
    ui->PackList->SelectRows(added);
}

void TForm1::BPackSortClick()
{
    // The grades are worked out in the background; the sort is made once every level has one.
    if (packModel_->AssessAll())
        SortPackByDifficulty();
    else
        ui->BPackSort->setEnabled(false);
}

void TForm1::SortPackByDifficulty()
{
    ui->BPackSort->setEnabled(true);
    if (pack_->Count() > 1)
        ReportPack(pack_->Reorder(packModel_->DifficultyOrder(), tr("Sortuj według trudności")));
}

void TForm1::BPackRestoreClick()
{
    if (session_.PackIsWorkingMap())
        ReadPackFile(session_.BackupPath(), PackReadingUse::Restore);
}

void TForm1::RestoreLevels(const pack::ReadResult& read)
{
    if (!session_.PackIsWorkingMap())
        return;  // its levels go only to map.RBM
    QString problem = read.error;
    if (problem.isEmpty() && read.levels.isEmpty())
        problem = tr("plik nie zawiera żadnej mapy");
    if (!problem.isEmpty()) {
        errorbox::Show(tr("Nie można otworzyć mapy '%1': %2").arg(QStringLiteral("map.RBM.bak"), problem));
        return;
    }
    // In front of the levels saved in this run; the backup itself stays as it is.
    if (!ReportPack(
            pack_->Insert(0, read.levels, tr("Przywróć poprzednią mapę"), false, SettingsBeside(session_.BackupPath(), read.levels))))
        return;
    QList<int> added;
    for (qsizetype i = 0; i < read.levels.size(); ++i)
        added.push_back(static_cast<int>(i));
    ui->PackList->SelectRows(added);
    // A level recovered from the last run is the unsaved version of the one now back in its place.
    if (recoveredRow_ >= 0 && recoveredRow_ < read.levels.size() && pack_->EditedRow() < 0)
        pack_->MarkEditedRow(recoveredRow_);
    recoveredRow_ = -1;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (pack_->Writing()) {  // a large write waits in an event loop: the window closes once it is done
        event->ignore();
        QTimer::singleShot(10, this, &QWidget::close);
        return;
    }
    if (!MayLeaveLevel()) {
        event->ignore();
        return;
    }
    recoveryTimer_->stop();
    recovery_->Remove();
    QWidget::closeEvent(event);
}
