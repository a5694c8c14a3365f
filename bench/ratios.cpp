// Side-by-side figures whose goals are ratios, so that they hold on any machine:
//   start-up: the editor to its first painted window, against a bare Qt window (time, peak memory);
//   saving:   WriteMapFile of the largest level, against one plain open/write/close of the same bytes.
// Usage: bench_ratios <folder with the startup_* probes> <Tile.bmp> [rounds]
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mapfile.h"
#include "probe_run.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using Run = ProbeRun;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

rb::TMapRecord LargestLevel()
{
    rb::TMapRecord r;
    r.Size = 4;
    for (int c = 0; c < 8; ++c)
        for (int row = 0; row < 8; ++row)
            r.Sectors[c][row] = 1 + (c * 8 + row) % 64;
    for (int i = 0; i < rb::kLaserCount; ++i)
        r.Lasers[i] = {true, -1, i, 8, i + 1, 1 + i};
    r.Mode = 9;
    r.ObjectCount = rb::kMaxStartObjects;
    for (int k = 0; k < rb::kMaxStartObjects; ++k)
        r.Objects[k] = {k % 8, 7 - k % 8, 1 + k % 3};
    return r;
}

void PlainWrite(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::close(fd) != 0)
        std::exit(2);
}

// Median time of one call of fn over batches; the file is emptied between batches.
template <class Fn>
double TimePerCall(const std::string& path, Fn fn, int batches, int perBatch)
{
    std::vector<double> samples;
    for (int b = 0; b < batches; ++b) {
        fs::resize_file(path, 0);
        const auto start = Clock::now();
        for (int i = 0; i < perBatch; ++i)
            fn();
        samples.push_back(std::chrono::duration<double>(Clock::now() - start).count() / perBatch);
    }
    return Median(samples);
}

// Median of the ratios of paired runs: the machine's slow changes of pace hit both runs of a
// pair alike, so they cancel in the ratio instead of skewing the medians.
double PairedRatio(const std::vector<double>& mine, const std::vector<double>& base)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < mine.size(); ++i)
        ratios.push_back(mine[i] / base[i]);
    return Median(ratios);
}

// One line of the table; a goal of 0 marks a figure reported for reference only.
void Row(const char* what, double mine, double base, double ratio, const char* unit, double goal)
{
    if (goal == 0) {
        std::printf("| %-34s | %10.3f %-3s | %10.3f %-3s | %5.2f | %6s | %-4s |\n", what, mine, unit, base, unit,
                    ratio, "-", "");
        return;
    }
    std::printf("| %-34s | %10.3f %-3s | %10.3f %-3s | %5.2f | <= %.1f | %-4s |\n", what, mine, unit, base, unit,
                ratio, goal, ratio <= goal ? "met" : "MISS");
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <probe folder> <Tile.bmp> [rounds]\n", argv[0]);
        return 2;
    }
    const fs::path probes = fs::absolute(argv[1]);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 20;
    const fs::path folder = fs::temp_directory_path() / ("raybench-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(argv[2], folder / "Tile.bmp", fs::copy_options::overwrite_existing);

    // Qt paints the editor's frames with a pool of threads and the bare window with none, so on
    // a machine of few CPUs the scheduler's moods swing the start-up figures. Both programs run
    // on one CPU unless RB_BENCH_UNPINNED is set.
    const bool pinned = std::getenv("RB_BENCH_UNPINNED") == nullptr;
    if (pinned) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }

    const std::string editor = (probes / "startup_editor").string();
    const std::string bare = (probes / "startup_bare").string();
    Spawn(editor, folder);  // warm the file cache for both
    Spawn(bare, folder);
    std::vector<double> editorTime, bareTime, labelTime, editorMemory, bareMemory, labelMemory;
    for (int i = 0; i < rounds; ++i) {  // interleaved, so changes of machine load hit all alike
        const Run e = Spawn(editor, folder);
        const Run b = Spawn(bare, folder);
        const Run l = Spawn(bare, folder, "label");
        editorTime.push_back(e.seconds * 1000);
        bareTime.push_back(b.seconds * 1000);
        labelTime.push_back(l.seconds * 1000);
        editorMemory.push_back(e.peakMiB);
        bareMemory.push_back(b.peakMiB);
        labelMemory.push_back(l.peakMiB);
    }

    const std::string map = (folder / "map.RBM").string();
    const rb::TMapRecord level = LargestLevel();
    const std::string bytes = rb::FormatMapRecord(level);
    std::vector<double> saveTime, plainTime;
    for (int i = 0; i < 9; ++i) {
        saveTime.push_back(TimePerCall(map, [&] { rb::WriteMapFile(level, map); }, 5, 400) * 1e6);
        plainTime.push_back(TimePerCall(map, [&] { PlainWrite(map, bytes); }, 5, 400) * 1e6);
    }

    std::printf("| %-34s | %14s | %14s | %5s | %6s | %-4s |\n", "figure (median)", "Raybench 2", "baseline", "ratio",
                "goal", "");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(16, '-').c_str(),
                std::string(16, '-').c_str(), std::string(7, '-').c_str(), std::string(8, '-').c_str(),
                std::string(6, '-').c_str());
    Row("start-up to first paint, wall time", Median(editorTime), Median(bareTime),
        PairedRatio(editorTime, bareTime), "ms", 1.5);
    Row("start-up to first paint, peak RSS", Median(editorMemory), Median(bareMemory),
        PairedRatio(editorMemory, bareMemory), "MiB", 1.3);
    Row("save of largest level (8x8, mode 9)", Median(saveTime), Median(plainTime), PairedRatio(saveTime, plainTime),
        "us", 1.5);
    Row("start-up time vs window with a label", Median(editorTime), Median(labelTime),
        PairedRatio(editorTime, labelTime), "ms", 0);
    Row("start-up RSS vs window with a label", Median(editorMemory), Median(labelMemory),
        PairedRatio(editorMemory, labelMemory), "MiB", 0);
    std::printf("\nmedians of %d start-up rounds (%s), the ratio the median of the rounds' own ratios;\n"
                "save: %zu bytes a record, 9 x 5 batches of 400 appends\n",
                rounds, pinned ? "on one CPU" : "unpinned", bytes.size());
    fs::remove_all(folder);
    return 0;
}
