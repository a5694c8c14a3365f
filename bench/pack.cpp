// The level pack at 100,000 levels: opening it until the list is first painted (and the longest the
// window's thread went without handling events meanwhile), one delete, one move
// and one save in place (each against a plain write of the same bytes), how long the list keeps the
// window's thread for each, and the memory of the open pack. Prints a table; see bench/README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "levelmaker.h"
#include "levelpack.h"
#include "main.h"
#include "mapfile.h"
#include "mapreading.h"
#include "packfile.h"
#include "packlistmodel.h"
#include "packlistview.h"
#include "program.h"

namespace {

constexpr int kLevels = 100'000;
constexpr int kDistinctLevels = 10'000;  // made by the level maker, then repeated to kLevels
constexpr int kRepeats = 15;
constexpr auto& kModes = rb::kPlayableModes;  // the modes a game plays, in turn

// Kilobytes of the process's resident memory: now, and at its peak.
long StatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').front().toLong();
    return -1;
}

// Paints the viewport of the list and says how long it took.
class PaintClock : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
    bool painted = false;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// The CPU time the calling thread has used, in milliseconds: what the window's thread itself spent
// on a change, whatever else the machine's CPUs were busy with.
double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A write of the bytes with nothing else: open, write, close.
double PlainWriteMs(const QString& path, const QByteArray& bytes, bool sync)
{
    QElapsedTimer timer;
    timer.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size())
        std::perror("write");
    if (sync)
        ::fsync(fd);
    ::close(fd);
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(RB_ASSETS "/Tile.bmp"), dir.filePath(QStringLiteral("Tile.bmp")));

    QByteArray distinct;
    for (int i = 0; i < kDistinctLevels; ++i)
        distinct += QByteArray::fromStdString(
            rb::FormatMapRecord(rb::MakeDesignerLevel(static_cast<uint64_t>(i), kModes[i % 8]).level.record));
    const QByteArray packBytes = distinct.repeated(kLevels / kDistinctLevels);
    const QString packPath = dir.filePath(QStringLiteral("pack.RBM"));
    {
        QFile file(packPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(packBytes) != packBytes.size())
            return 1;
    }

    const std::unique_ptr<TForm1> form = StartEditor(dir.path());
    if (!QTest::qWaitForWindowExposed(form.get()))
        return 1;
    auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("TabControl1"));
    auto* list = form->findChild<PackListView*>(QStringLiteral("PackList"));
    tabs->setCurrentWidget(list->parentWidget());
    QApplication::processEvents();
    PaintClock clock;
    list->viewport()->installEventFilter(&clock);

    // The reading on its own, as the worker thread does it: read, index, each level's bytes, stamp.
    std::vector<double> reads;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer read;
        read.start();
        if (pack::ReadLevels(packPath).levels.size() != kLevels)
            return 3;
        reads.push_back(read.nsecsElapsed() / 1e6);
    }

    const long rssBefore = StatusKb("VmRSS:");
    LevelPack& pack = form->Pack();
    // A timer that fires as often as it can: the longest gap between two of its ticks is the longest
    // the window's thread was kept from handling events.
    QElapsedTimer timer;
    double lastTick = 0, longestGap = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = timer.nsecsElapsed() / 1e6;
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    // The pack is taken when the reading has finished: from its list's change to the end of the
    // window's handling of the result (the list reset, level 1 shown).
    double takenAt = 0, takeMs = 0;
    QObject::connect(&pack, &LevelPack::levelsChanged, [&] {
        if (takenAt == 0)
            takenAt = timer.nsecsElapsed() / 1e6;
        clock.painted = false;  // the list's first paint with the new pack is the one that counts
    });
    QObject::connect(form->findChild<MapReading*>(QStringLiteral("PackReading")), &MapReading::levelsRead,
                     [&] { takeMs = timer.nsecsElapsed() / 1e6 - takenAt; });
    ticks.start();
    timer.start();
    clock.painted = false;
    form->OpenPack(packPath);
    const double openCallMs = timer.nsecsElapsed() / 1e6;
    longestGap = std::max(longestGap, openCallMs);
    lastTick = openCallMs;
    while (!clock.painted || pack.Count() != kLevels)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double openPaintMs = timer.nsecsElapsed() / 1e6;
    longestGap = std::max(longestGap, openPaintMs - lastTick);
    ticks.stop();
    const long rssAfter = StatusKb("VmRSS:");

    std::printf("pack: %d levels, %lld bytes\n", pack.Count(), static_cast<long long>(packBytes.size()));
    std::printf("reading on its own (pack::ReadLevels): %.1f ms median\n", Median(reads));
    std::printf("open until the list is painted: %.1f ms; OpenPack returned after %.1f ms; the pack taken (list, "
                "level 1) in %.1f ms; longest the window's thread was held: %.1f ms\n",
                openPaintMs, openCallMs, takeMs, longestGap);
    std::printf("memory: resident %ld KB before opening, %ld KB after (+%ld KB); peak %ld KB\n", rssBefore, rssAfter,
                rssAfter - rssBefore, StatusKb("VmHWM:"));

    // Each change: the pack's own time (check, write, list), then the list's repaint, then undo.
    const int middle = kLevels / 2;
    struct Op {
        const char* name;
        std::function<PackResult()> run;
    };
    const QByteArray other = pack.LevelBytes(middle + 1);  // the pack repeats its levels: a neighbour differs
    const Op ops[] = {
        {"delete", [&] { return pack.Remove({middle}); }},
        {"move", [&] { return pack.Shift({middle}, 1); }},
        {"save in place", [&] { return pack.Replace(middle, other); }},
    };
    std::vector<double> plain, plainSynced;
    const QString plainPath = dir.filePath(QStringLiteral("plain.RBM"));
    for (int i = 0; i < kRepeats; ++i) {
        plain.push_back(PlainWriteMs(plainPath, packBytes, false));
        plainSynced.push_back(PlainWriteMs(plainPath, packBytes, true));
    }
    std::printf("plain write of the same bytes: %.2f ms median (open, write, close); with fsync %.2f ms\n",
                Median(plain), Median(plainSynced));
    std::vector<double> replace;
    for (int i = 0; i < kRepeats; ++i) {
        timer.restart();
        pack::ReplaceFile(plainPath, packBytes);
        replace.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("new file renamed over the old (fsync): %.2f ms median\n", Median(replace));

    for (const Op& op : ops) {
        std::vector<double> total, listPaint, held, undoHeld, cpu, undoCpu;
        for (int i = 0; i < kRepeats; ++i) {
            clock.painted = false;
            timer.restart();
            lastTick = 0;
            longestGap = 0;
            ticks.start();
            const double cpuBefore = ThreadCpuMs();
            if (!op.run().ok())
                return 2;
            const double changed = timer.nsecsElapsed() / 1e6;
            cpu.push_back(ThreadCpuMs() - cpuBefore);
            held.push_back(std::max(longestGap, changed - lastTick));
            QElapsedTimer paint;
            paint.start();
            list->viewport()->repaint();
            QApplication::processEvents();
            ticks.stop();
            total.push_back(changed);
            listPaint.push_back(paint.nsecsElapsed() / 1e6);
            timer.restart();
            lastTick = 0;
            longestGap = 0;
            ticks.start();
            const double undoCpuBefore = ThreadCpuMs();
            form->Document().UndoStack().undo();
            const double undone = timer.nsecsElapsed() / 1e6;
            undoCpu.push_back(ThreadCpuMs() - undoCpuBefore);
            undoHeld.push_back(std::max(longestGap, undone - lastTick));
            ticks.stop();
            QApplication::processEvents();
        }
        std::printf("%-14s %.2f ms median, %.2f ms max (%.2fx the plain write, %.2fx with fsync); list repaint %.2f ms max; "
                    "window's thread held %.2f ms max (undo %.2f ms max), its own CPU time %.2f ms median, %.2f ms max "
                    "(undo %.2f ms max)\n",
                    op.name, Median(total), Max(total), Median(total) / Median(plain),
                    Median(total) / Median(plainSynced), Max(listPaint), Max(held), Max(undoHeld), Median(cpu), Max(cpu),
                    Max(undoCpu));
    }
    return 0;
}
