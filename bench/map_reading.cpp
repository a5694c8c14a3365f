// Reading a 64 MiB map file of about 900,000 small levels, made here and removed afterwards:
// raybench2-check over it (plain and --json: wall time and peak memory of the process), and the
// editor's open through its window (time to the level question, to the level shown, the longest
// the window went without handling events, and the process's peak memory).
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QInputDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "leveldocument.h"
#include "main.h"
#include "mapfile.h"
#include "mapreader.h"

extern char** environ;

namespace {

double MiB(long kib) { return kib / 1024.0; }

// The smallest levels there are (4 x 4, no laser, mode 0: 74 bytes each), with their sectors
// varied, until the file is as large as a map file may be.
long WriteBigFile(const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    long count = 0;
    uint64_t size = 0;
    for (;; ++count) {
        rb::TMapRecord r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                r.Sectors[c][row] = static_cast<int32_t>((count + c * 4 + row) % 10);
        const std::string bytes = rb::FormatMapRecord(r);
        if (size + bytes.size() > rb::kMaxMapFileBytes)
            break;
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        size += bytes.size();
    }
    std::fclose(out);
    return count;
}

struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system: what an idle machine's wall time would be near
    long peakKiB = 0;
    int status = -1;
};

// Runs the checker with its output thrown away; wall time and peak resident memory.
ChildRun RunChecker(std::vector<std::string> args)
{
    args.insert(args.begin(), RB_CHECKER);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, RB_CHECKER, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage {};
        wait4(pid, &status, 0, &usage);
        run.seconds = clock.nsecsElapsed() / 1e9;
        run.peakKiB = usage.ru_maxrss;
        run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

long PeakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("big.RBM")).toStdString();
    const long levels = WriteBigFile(path);
    std::printf("map file: %ld levels, %.1f MiB\n\n", levels, MiB(static_cast<long>(QFileInfo(QString::fromStdString(path)).size() / 1024)));

    for (const bool json : {false, true}) {
        const ChildRun run = json ? RunChecker({"--json", path}) : RunChecker({path});
        std::printf("raybench2-check%s: %.2f s (CPU %.2f s), peak RSS %.1f MiB (exit status %d)\n",
                    json ? " --json" : "", run.seconds, run.cpuSeconds, MiB(run.peakKiB), run.status);
    }

    // The index alone, as the window's worker thread runs it.
    QElapsedTimer clock;
    clock.start();
    std::clock_t cpu = std::clock();
    const rb::MapIndex index = rb::IndexMapFile(path);
    std::printf("\nIndexMapFile: %.2f s (CPU %.2f s), %zu levels, %s\n", clock.nsecsElapsed() / 1e9,
                double(std::clock() - cpu) / CLOCKS_PER_SEC, index.LevelCount(),
                index.ok() ? "read whole" : index.error.c_str());
    clock.restart();
    const rb::MapLevelResult last = rb::ReadIndexedLevel(index, index.LevelCount() - 1);
    std::printf("ReadIndexedLevel of the last level: %.3f ms (%s)\n", clock.nsecsElapsed() / 1e6, last.ok() ? "ok" : last.error.c_str());

    // The window: Ctrl+O's path from OpenMapFile to the level shown, the question answered with Return.
    QImage tile(40, 40, QImage::Format_RGB32);
    tile.fill(Qt::gray);
    TForm1 form(tile, dir.filePath(QStringLiteral("map.RBM")));
    form.show();
    QCoreApplication::processEvents();
    const long before = PeakKiB();
    qint64 asked = -1;
    qint64 longestGap = 0;
    qint64 lastTick = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        if (auto* question = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()); question && asked < 0) {
            asked = clock.elapsed();
            QTest::keyClick(question, Qt::Key_Return);
        }
    });
    clock.restart();
    cpu = std::clock();
    ticks.start(5);
    form.OpenMapFile(QString::fromStdString(path));
    while (asked < 0 || form.IsReadingMap())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    const qint64 shown = clock.elapsed();
    std::printf("\neditor open: question after %.2f s, level shown after %.2f s (CPU of both threads %.2f s), "
                "longest without events %lld ms\n",
                asked / 1e3, shown / 1e3, double(std::clock() - cpu) / CLOCKS_PER_SEC, static_cast<long long>(longestGap));
    std::printf("editor peak RSS: %.1f MiB (%.1f MiB before the open)\n", MiB(PeakKiB()), MiB(before));
    std::printf("level shown: sector of (0, 0) is %d\n", form.Document().Record().Sectors[0][0]);
    return 0;
}
