// The editor's only window: map, lasers and options tabs over one map record.
#pragma once

#include <QImage>
#include <QSet>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "maprecord.h"

namespace Ui {
class TForm1;
}
class QLineEdit;
class QTranslator;
class RadioGroup;

// Start-up could not build the window (the tile picture is missing or broken).
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Loads "Tile.bmp", draws the blank 4 x 4 board and empties "map.RBM" (keeping a backup),
    // all in the working directory. Throws StartupError when the picture cannot be loaded;
    // the map file is then left untouched.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

private:
    void TabControl1Change();  // a page is shown: its labels are sized to their texts
    // Map tab.
    void RadioGroup1Click();
    void ListBox1Click(int row);
    void IMouseDown(QPoint position);
    void BLANGClick();
    // Lasers tab.
    void LGClick();
    void LRClick();
    void LYClick();
    void LBClick();
    // Options tab.
    void ComboBox1Change(int index);
    void BAccClick();
    void BSaveClick();

    void LaserChoice(rb::LaserColour colour);
    void ShowBoard();  // sizes the image to the board and draws every field as the record holds it
    void ReadEditsIntoRecord();
    void MarkLabelsUnfitted();

    std::unique_ptr<Ui::TForm1> ui;
    RadioGroup* sizeGroup_ = nullptr;
    RadioGroup* laserGroups_[rb::kLaserCount] = {};
    QWidget* laserPanels_[rb::kLaserCount] = {};
    QLineEdit* laserEdits_[rb::kLaserCount][5] = {};  // X, Y, direction, exit X, exit Y
    std::unique_ptr<QTranslator> english_;
    QSet<QWidget*> unfittedPages_;  // pages whose labels have not been sized to their texts

    rb::TMapRecord Record;
    int32_t CurrentSector = 1;
    int32_t Language = 1;  // 1 Polish, 2 English
    QImage TileImage;
};
