// The window while "Generuj poziom..." works: the dialog makes levels on the processors but one,
// and the window's thread must keep handling events. A 1 ms timer ticks on the window's thread
// while a level that takes long (8 x 8, mode 2, two lasers, no sector rule, hard) is searched for
// until the time limit: the longest gap between two ticks is the longest the window went without
// handling events, and the gaps over a 16 ms frame are counted.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "generatedialog.h"

namespace {

template <typename T>
T* Child(QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        std::fprintf(stderr, "no %s in the dialog\n", name);
        std::exit(2);
    }
    return child;
}

void Choose(QComboBox* combo, const QVariant& data)
{
    combo->setCurrentIndex(std::max(0, combo->findData(data)));
}

double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    GenerateDialog dialog;
    dialog.show();
    Choose(Child<QComboBox>(&dialog, "GenSize"), 4);  // 8 x 8
    Choose(Child<QComboBox>(&dialog, "GenMode"), 2);
    Child<QSpinBox>(&dialog, "GenLasers")->setValue(2);
    Child<QComboBox>(&dialog, "GenSectors")->setCurrentIndex(0);  // no sector rule
    Choose(Child<QComboBox>(&dialog, "GenGrade"), int(rb::Grade::Hard));
    Child<QSpinBox>(&dialog, "GenTime")->setValue(seconds);
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    int overFrame = 0;
    int ticks = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        overFrame += now - last > 16'000'000 ? 1 : 0;
        last = now;
        ++ticks;
        dialog.update();  // the dialog repaints as the window would
    });
    QEventLoop loop;
    QObject::connect(&dialog, &GenerateDialog::generationEnded, &loop, &QEventLoop::quit);
    clock.start();
    const double cpuBefore = ThreadCpuMs();
    tick.start(1);
    Child<QPushButton>(&dialog, "GenStart")->click();
    loop.exec();
    tick.stop();
    const double wall = clock.nsecsElapsed() / 1e6;
    std::printf("generate dialog, %d s asked, %d processors (%d working): ran %.0f ms; the window's thread "
                "used %.1f ms of CPU; %d ticks, longest gap %.1f ms, %d gaps over 16 ms\n",
                seconds, QThread::idealThreadCount(), std::max(1, QThread::idealThreadCount() - 1), wall,
                ThreadCpuMs() - cpuBefore, ticks, longest / 1e6, overFrame);
    return 0;
}
