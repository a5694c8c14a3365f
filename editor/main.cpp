#include "main.h"

#include <QTranslator>

#include "errorbox.h"
#include "intfield.h"
#include "mapfile.h"
#include "radiogroup.h"
#include "tileimage.h"
#include "ui_main.h"

namespace {

int32_t ReadEdit(const QLineEdit* edit)
{
    return rb::ReadIntField(edit->text().toStdString());
}

// Modes that choose their value panels; -1, 0 and 4 leave the panels as they are.
bool ModeSetsPanels(int32_t mode)
{
    return mode >= 1 && mode <= 9 && mode != 4;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    move(192, 114);
    ui->ComboBox1->setCurrentIndex(-1);  // filling the list selected its first item
    for (int sector = 1; sector <= 64; ++sector) {
        auto* item = new QListWidgetItem(QString::number(sector), ui->ListBox1);
        item->setSizeHint(QSize(0, 13));
    }
    MarkLabelsUnfitted();
    TabControl1Change();

    const TileLoad tile = LoadTileImage(QStringLiteral("Tile.bmp"));
    if (!tile.ok())
        throw StartupError(tile.error.toStdString());
    TileImage = tile.image;
    ShowBoard();
    rb::ResetMapFile();

    sizeGroup_ = new RadioGroup(ui->RadioGroup1);
    connect(sizeGroup_, &RadioGroup::Click, this, &TForm1::RadioGroup1Click);
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, &TForm1::ListBox1Click);
    connect(ui->I, &BoardView::MouseDown, this, &TForm1::IMouseDown);
    connect(ui->TabControl1, &QTabWidget::currentChanged, this, &TForm1::TabControl1Change);
    connect(ui->BLANG, &QPushButton::clicked, this, &TForm1::BLANGClick);

    QGroupBox* const boxes[] = {ui->LG, ui->LR, ui->LY, ui->LB};
    QWidget* const panels[] = {ui->PLG, ui->PLR, ui->PLY, ui->PLB};
    QLineEdit* const edits[][5] = {{ui->LGX, ui->LGY, ui->LGS, ui->LGXE, ui->LGYE},
                                   {ui->LRX, ui->LRY, ui->LRS, ui->LRXE, ui->LRYE},
                                   {ui->LYX, ui->LYY, ui->LYS, ui->LYXE, ui->LYYE},
                                   {ui->LBX, ui->LBY, ui->LBS, ui->LBXE, ui->LBYE}};
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        laserGroups_[colour] = new RadioGroup(boxes[colour]);
        laserPanels_[colour] = panels[colour];
        std::copy(std::begin(edits[colour]), std::end(edits[colour]), laserEdits_[colour]);
    }
    connect(laserGroups_[rb::Green], &RadioGroup::Click, this, &TForm1::LGClick);
    connect(laserGroups_[rb::Red], &RadioGroup::Click, this, &TForm1::LRClick);
    connect(laserGroups_[rb::Yellow], &RadioGroup::Click, this, &TForm1::LYClick);
    connect(laserGroups_[rb::Blue], &RadioGroup::Click, this, &TForm1::LBClick);

    // activated: only the user's choices, not the program's own changes of the list.
    connect(ui->ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    connect(ui->BAcc, &QPushButton::clicked, this, &TForm1::BAccClick);
    connect(ui->BSave, &QPushButton::clicked, this, &TForm1::BSaveClick);
}

TForm1::~TForm1() = default;

void TForm1::ShowBoard()
{
    ui->I->resize(80 * Record.Size, 80 * Record.Size);
    // Every field of the board shows what the record holds for it, so no painted sector is
    // ever saved without being visible.
    const int side = Record.BoardSide();
    for (int c = 0; c < side; ++c)
        for (int r = 0; r < side; ++r)
            ui->I->DrawField(c, r, TileImage, Record.Sectors[c][r]);
}

void TForm1::MarkLabelsUnfitted()
{
    for (int i = 0; i < ui->TabControl1->count(); ++i)
        unfittedPages_.insert(ui->TabControl1->widget(i));
}

void TForm1::TabControl1Change()
{
    // Labels take the width of their text. Measuring text is a large part of start-up, so a
    // page's labels are measured when the page is first shown, not before.
    QWidget* page = ui->TabControl1->currentWidget();
    if (!unfittedPages_.remove(page))
        return;
    for (QLabel* label : page->findChildren<QLabel*>())
        label->adjustSize();
}

void TForm1::RadioGroup1Click()
{
    Record.Size = sizeGroup_->ItemIndex() + 2;
    ShowBoard();
}

void TForm1::ListBox1Click(int row)
{
    if (row >= 0)
        CurrentSector = row + 1;
}

void TForm1::IMouseDown(QPoint position)
{
    // While one button holds the mouse, a press of another may come from anywhere on screen.
    if (!ui->I->rect().contains(position))
        return;
    const int c = position.x() / BoardView::kFieldPixels;
    const int r = position.y() / BoardView::kFieldPixels;
    ui->I->DrawField(c, r, TileImage, CurrentSector);
    Record.Sectors[c][r] = CurrentSector;
}

void TForm1::LaserChoice(rb::LaserColour colour)
{
    const int item = laserGroups_[colour]->ItemIndex();
    if (item != 0 && item != 1)
        return;
    // The edits keep their text: a laser switched off and on again keeps what was typed.
    laserPanels_[colour]->setEnabled(item == 0);
    Record.Lasers[colour].Present = item == 0;
}

void TForm1::LGClick() { LaserChoice(rb::Green); }
void TForm1::LRClick() { LaserChoice(rb::Red); }
void TForm1::LYClick() { LaserChoice(rb::Yellow); }
void TForm1::LBClick() { LaserChoice(rb::Blue); }

void TForm1::ComboBox1Change(int index)
{
    Record.Mode = index;
    if (!ModeSetsPanels(Record.Mode))
        return;
    ui->P2->setVisible(Record.HasBounces());
    ui->P3->setVisible(Record.HasStartObjects());
    ui->P6->setVisible(Record.HasMirrorLimits());
}

void TForm1::BAccClick()
{
    errorbox::ReportErrors([this] {
        if (Record.ObjectCount >= rb::kMaxStartObjects)
            throw errorbox::EditorError(tr("Można zaakceptować najwyżej 10 obiektów."));
        rb::TStartObject& object = Record.Objects[Record.ObjectCount];
        object.X = ReadEdit(ui->RedX);
        object.Y = ReadEdit(ui->RedY);
        object.Type = ReadEdit(ui->RedType);
        ++Record.ObjectCount;
        ui->RedX->clear();
        ui->RedY->clear();
        ui->RedType->clear();
        ui->LBase->setText(QString::number(Record.ObjectCount));
        ui->LBase->adjustSize();
    });
}

void TForm1::ReadEditsIntoRecord()
{
    // This order decides which edit is reported when several hold bad text.
    for (int colour = 0; colour < rb::kLaserCount; ++colour) {
        rb::TLaserRecord& laser = Record.Lasers[colour];
        if (!laser.Present)
            continue;
        laser.X = ReadEdit(laserEdits_[colour][0]);
        laser.Y = ReadEdit(laserEdits_[colour][1]);
        laser.Direction = ReadEdit(laserEdits_[colour][2]);
        laser.ExitX = ReadEdit(laserEdits_[colour][3]);
        laser.ExitY = ReadEdit(laserEdits_[colour][4]);
    }
    if (Record.HasBounces()) {
        Record.Bounces[rb::Blue] = ReadEdit(ui->BBU);
        Record.Bounces[rb::Yellow] = ReadEdit(ui->YBU);
        Record.Bounces[rb::Red] = ReadEdit(ui->RBU);
        Record.Bounces[rb::Green] = ReadEdit(ui->GBU);
    }
    if (Record.HasMirrorLimits()) {
        Record.MirrorsBackslash = ReadEdit(ui->LimiRight);  // beside the "\" label
        Record.MirrorsSlash = ReadEdit(ui->LimiLeft);       // beside the "/" label
    }
}

void TForm1::BSaveClick()
{
    errorbox::ReportErrors([this] {
        ReadEditsIntoRecord();
        const rb::MapFileResult result = rb::WriteMapFile(Record);
        if (!result.ok)
            throw errorbox::EditorError(tr("Nie udało się zapisać mapy do pliku 'map.RBM': %1")
                                            .arg(QString::fromStdString(result.reason)));
        ui->BSave->setText(tr("Mapa zapisana (jako 'map.RBM'). Możesz wyjść z Raybencha***."));
    });
}

void TForm1::BLANGClick()
{
    if (Language == 2)  // the switch happens once; there is no way back
        return;
    english_ = std::make_unique<QTranslator>();
    if (english_->load(QStringLiteral(":/i18n/raybench2_en.qm")))
        QCoreApplication::installTranslator(english_.get());
    // Texts only: selections, the chosen mode, the panels and everything typed stay as they are.
    ui->retranslateUi(this);
    MarkLabelsUnfitted();
    TabControl1Change();
    ui->BLANG->hide();
    Language = 2;
}
