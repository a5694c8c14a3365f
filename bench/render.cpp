// The renderer off the screen: thumbnails of many levels (as a pack's list draws them) and a
// printed booklet of a hundred levels with their solutions.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <vector>

#include "booklet.h"
#include "levelmaker.h"
#include "levelrenderer.h"
#include "solver.h"

namespace {

std::vector<rb::MadeLevel> Levels(int count)
{
    std::vector<rb::MadeLevel> levels;
    for (int i = 0; i < count; ++i)
        levels.push_back(rb::MakeDesignerLevel(uint64_t(i) + 1, rb::kPlayableModes[i % std::size(rb::kPlayableModes)]));
    return levels;
}

// 10,000 thumbnails of 64 x 64 pixels with their beams, each a whole render of its own level.
void Thumbnails10000(benchmark::State& state)
{
    const std::vector<rb::MadeLevel> levels = Levels(10000);
    std::vector<render::LevelPicture> pictures;
    for (const rb::MadeLevel& g : levels)
        pictures.push_back({g.level, rb::Play(g.level, {}), {}, {}});
    QImage thumbnail(64, 64, QImage::Format_RGB32);
    for (auto _ : state) {
        for (const render::LevelPicture& picture : pictures) {
            thumbnail.fill(Qt::white);
            QPainter painter(&thumbnail);
            const render::LevelRenderer renderer(picture);
            renderer.Draw(painter, renderer.Geometry(thumbnail.size()));
        }
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
    state.counters["per_thumbnail_us"] =
        benchmark::Counter(double(pictures.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(Thumbnails10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A booklet of 100 levels, 4 a page, with the solutions (found beforehand: the solver has its own
// benchmark); the PDF written to memory.
void Booklet100(benchmark::State& state)
{
    std::vector<rb::TMapRecord> records;
    std::vector<rb::SolveResult> results;
    for (const rb::MadeLevel& g : Levels(100)) {
        records.push_back(g.level.record);
        results.push_back(rb::Solve(g.level));
    }
    render::BookletOptions options;
    options.title = QStringLiteral("Benchmark pack");
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = render::BookletPdf(records, options, results);
        bytes = size_t(pdf.size());
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pdf_kib"] = double(bytes) / 1024;
}
BENCHMARK(Booklet100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
