// Time per user action, from the input event to the repainted window.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <filesystem>

#include "boardview.h"
#include "main.h"

namespace {

// The editor starts in a scratch folder holding the shipped tile picture.
void EnterScratchFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "raybench-bench-actions";
        std::filesystem::create_directories(path);
        std::filesystem::copy_file(RB_ASSETS "/Tile.bmp", path / "Tile.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }();
    QDir::setCurrent(QString::fromStdString(folder.string()));
}

void PaintPress(benchmark::State& state)
{
    EnterScratchFolder();
    TForm1 form;
    form.show();
    auto* board = form.findChild<BoardView*>("I");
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
    EnterScratchFolder();
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm1>();
        form->show();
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

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
