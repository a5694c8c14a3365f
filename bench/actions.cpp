// Time per user action, from the input event to the repainted window.
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <filesystem>

#include "boardview.h"
#include "main.h"
#include "program.h"

namespace {

// The editor starts in a scratch folder holding the shipped tile picture.
std::unique_ptr<TForm1> StartInScratchFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "raybench-bench-actions";
        std::filesystem::create_directories(path);
        std::filesystem::copy_file(RB_ASSETS "/Tile.bmp", path / "Tile.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }();
    return StartEditor(QString::fromStdString(folder.string()));
}

void PaintPress(benchmark::State& state)
{
    const std::unique_ptr<TForm1> form = StartInScratchFolder();
    auto* board = form->findChild<BoardView*>("I");
    int field = 0;
    for (auto _ : state) {
        const QPoint at(20 + 40 * (field % 4), 20 + 40 * (field / 4 % 4));
        QTest::mouseClick(board, Qt::LeftButton, {}, at);
        board->repaint();
        ++field;
    }
}
BENCHMARK(PaintPress)->Unit(benchmark::kMicrosecond);

void LanguageSwitch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto form = StartInScratchFolder();
        auto* button = form->findChild<QPushButton*>("BLANG");
        state.ResumeTiming();
        QTest::mouseClick(button, Qt::LeftButton);
        form->repaint();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LanguageSwitch)->Unit(benchmark::kMicrosecond);

// One keystroke in a laser edit until the preview shows the level it makes: the document, every
// control, the beams, the checks and the preview's paint (the verdict follows on its own thread).
// An 8 x 8 level with four lasers and ten start objects.
void KeystrokeToPreview(benchmark::State& state)
{
    const std::unique_ptr<TForm1> form = StartInScratchFolder();
    rb::TMapRecord level;
    level.Size = 4;
    level.Mode = 9;
    for (int colour = 0; colour < rb::kLaserCount; ++colour)
        level.Lasers[colour] = {true, -1, 1 + 2 * colour, 8, 2 * colour, 1};
    level.ObjectCount = 10;
    for (int k = 0; k < 10; ++k)
        level.Objects[k] = {k % 8, (3 * k) % 8, 1 + k % 3};
    form->Document().Open(level);
    auto* tabs = form->findChild<QTabWidget*>("TabControl1");
    tabs->setCurrentIndex(3);
    auto* preview = form->findChild<QWidget*>("Preview");
    auto* edit = form->findChild<QLineEdit*>("LGY");
    edit->clear();
    int keys = 0;
    for (auto _ : state) {
        // Every other keystroke types the laser's next row; the others clear the edit again.
        ++keys;
        QTest::keyClick(edit, keys % 2 ? Qt::Key(Qt::Key_0 + keys / 2 % 8) : Qt::Key_Backspace);
        preview->grab();  // renders every pixel; repaint() may leave the offscreen backing store as it was
    }
    // The keystrokes must have reached the level, or the figure means nothing.
    const QString typed = form->Document().State().texts[edits::Laser(rb::Green, edits::kLaserY)];
    if (typed != edit->text() || (keys % 2 == 1) != !typed.isEmpty())
        state.SkipWithError("the keystrokes did not reach the level");
}
BENCHMARK(KeystrokeToPreview)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
