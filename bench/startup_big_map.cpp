// Start-up with a large map file left by the previous run: the editor (the startup_editor probe,
// which runs the program's own start-up until the window is first painted) in a folder whose
// map.RBM holds a given number of megabytes of levels. Reports the wall time to the first paint
// and the peak resident memory, for a map file of its own (kept as the backup by renaming) and
// for one reached through a link (kept by copying it in the kernel).
// Usage: bench_startup_big_map <startup_editor> <Tile.bmp> <scratch folder> [MB ...]
// The scratch folder must be on a real disk, not tmpfs, for the copy's figures to mean anything.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mapfile.h"
#include "probe_run.h"

namespace fs = std::filesystem;

namespace {

using Run = ProbeRun;

// A map file of about megabytes MB: the largest level, saved again and again.
void WriteLevels(const fs::path& path, int megabytes)
{
    rb::TMapRecord r;
    r.Size = 4;
    for (int c = 0; c < 8; ++c)
        for (int row = 0; row < 8; ++row)
            r.Sectors[c][row] = 1 + (c * 8 + row) % 64;
    r.Mode = 9;
    std::string chunk;
    while (chunk.size() < (1u << 20))
        chunk += rb::FormatMapRecord(r);
    std::ofstream out(path, std::ios::binary);
    for (size_t written = 0; written < static_cast<size_t>(megabytes) << 20; written += chunk.size())
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    out.close();
    ::sync();  // the copy then reads and writes a file at rest, as after the previous day's run
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <startup_editor> <Tile.bmp> <scratch folder> [MB ...]\n", argv[0]);
        return 2;
    }
    const std::string editor = fs::absolute(argv[1]).string();
    std::vector<int> sizes;
    for (int i = 4; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {0, 200, 600};
    const int rounds = 3;

    std::printf("| map.RBM | kept as the backup by | time to first paint (median of %d) | peak RSS |\n", rounds);
    std::printf("|---|---|---|---|\n");
    for (const int megabytes : sizes) {
        for (const bool linked : {false, true}) {
            if (linked && megabytes == 0)
                continue;
            const fs::path folder = fs::path(argv[3]) / ("startup-" + std::to_string(megabytes));
            fs::remove_all(folder);
            fs::create_directories(folder);
            fs::copy_file(argv[2], folder / "Tile.bmp");
            // A link leads to the levels elsewhere; the backup is then a copy, the file itself emptied.
            const fs::path levels = linked ? folder / "elsewhere.RBM" : folder / "map.RBM";
            if (megabytes > 0)
                WriteLevels(levels, megabytes);
            if (linked)
                fs::create_symlink("elsewhere.RBM", folder / "map.RBM");
            std::vector<double> seconds, peaks;
            for (int round = 0; round < rounds; ++round) {
                const Run run = Spawn(editor, folder);
                seconds.push_back(run.seconds);
                peaks.push_back(run.peakMiB);
                // The level back where it was, for the next round: the backup holds it whole.
                if (megabytes > 0) {
                    fs::rename(folder / "map.RBM.bak", levels);
                    ::sync();
                }
            }
            std::printf("| %d MB | %s | %.3f s | %.1f MiB |\n", megabytes,
                        megabytes == 0 ? "- (empty)" : linked ? "copying (a link)" : "renaming", Median(seconds),
                        Median(peaks));
            std::fflush(stdout);
            fs::remove_all(folder);
        }
    }
}
