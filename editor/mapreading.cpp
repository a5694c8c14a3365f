/*
 * Hands each reading to Run, which first cancels the previous one and then calls the reader
 * directly or queues it on a pool. The worker changes no member itself: it posts messages to the
 * application object, and these call Progress and Finish on that object's thread. Its cancel flag
 * is shared with the worker, while generation_ decides whether a posted message still counts.
 */
#include "mapreading.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

// Built on first use and shared by all MapReading objects; the reference lets the setter replace
// it.
MapReading::IndexFunction& CurrentIndex()
{
    static MapReading::IndexFunction index;
    return index;
}

MapReading::LevelsFunction& CurrentLevels()
{
    static MapReading::LevelsFunction levels;
    return levels;
}

// One overload for each result type, so that the Finish template can ask either.
bool Cancelled(const rb::MapIndex& index) { return index.cancelled; }
bool Cancelled(const pack::ReadResult& levels) { return levels.cancelled; }

}  // namespace

void MapReading::SetIndexFunction(IndexFunction index)
{
    CurrentIndex() = std::move(index);
}

void MapReading::SetLevelsFunction(LevelsFunction read)
{
    CurrentLevels() = std::move(read);
}

MapReading::MapReading(QObject* parent) : QObject(parent)
{
    // With one thread, a new large reading waits in the queue until the cancelled one has
    // returned.
    worker_.setMaxThreadCount(1);
}

MapReading::~MapReading()
{
    // The flag goes up before the wait, so a reader that heeds it returns early instead of holding
    // up the destructor.
    Cancel();
    worker_.waitForDone();
}

void MapReading::Cancel()
{
    // Null before the first large reading and after one has finished. The worker holds its own
    // share of the flag.
    if (cancel_)
        *cancel_ = true;
    // Removes only tasks not yet started; a running one learns of the cancel through the flag.
    worker_.clear();
    ++generation_;  // whatever the worker still sends is dropped
    running_ = false;
}

void MapReading::Start(const QString& path)
{
    // A copy, so installing another function later does not touch a reading already queued.
    const IndexFunction index = CurrentIndex() ? CurrentIndex() : IndexFunction(&rb::IndexMapFile);
    Run<rb::MapIndex>(
        path, [index, file = path.toStdString()](const rb::MapScanControl& control) { return index(file, control); },
        &MapReading::finished);
}

void MapReading::StartLevels(const QString& path)
{
    const LevelsFunction levels = CurrentLevels() ? CurrentLevels() : LevelsFunction(&pack::ReadLevels);
    Run<pack::ReadResult>(
        path, [levels, path](const rb::MapScanControl& control) { return levels(path, control); },
        &MapReading::levelsRead);
}

template <typename Result>
void MapReading::Run(const QString& path, std::function<Result(const rb::MapScanControl&)> read,
                     void (MapReading::*emitResult)(const QString&, const Result&))
{
    Cancel();
    path_ = path;
    // Taken after Cancel has raised it: if that made it 5, messages still carrying 4 are dropped.
    const uint64_t generation = generation_;
    // A pipe, a device or a folder has no size here and is refused at once, unread.
    if (QFileInfo(path).size() <= kReadAtOnceBytes) {
        Finish(generation, path, read({}), emitResult);
        return;
    }
    // A new flag for each reading: lowering the old one would revive a cancelled worker.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    emit progress(0);
    QPointer<MapReading> self(this);
    worker_.start([self, generation, path, read = std::move(read), emitResult, cancel = cancel_] {
        rb::MapScanControl control;
        control.cancel = cancel.get();
        int shown = 0;
        // Called once a chunk: a message to the window only when the percentage moves on.
        control.progress = [&](uint64_t done, uint64_t total) {
            // 1,500,000 of 3,000,000 bytes gives 50; a total of zero counts as 100 and avoids the
            // division.
            const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
            if (percent == shown)
                return;
            shown = percent;
            // Posted to the application object because this one may be gone by then; self is
            // checked when the message runs.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, percent] {
                if (self)
                    self->Progress(generation, percent);
            });
        };
        Result result = read(control);
        if (*cancel)
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [self, generation, path, emitResult, result = std::move(result)] {
                                      if (self)
                                          self->Finish(generation, path, result, emitResult);
                                  });
    });
}

void MapReading::Progress(uint64_t generation, int percent)
{
    if (generation == generation_ && running_)
        emit progress(percent);
}

template <typename Result>
void MapReading::Finish(uint64_t generation, const QString& path, const Result& result,
                        void (MapReading::*emitResult)(const QString&, const Result&))
{
    if (generation != generation_ || Cancelled(result))
        return;
    // Cleared before the signal, so a slot sees Running() false and may start the next reading
    // itself.
    running_ = false;
    cancel_.reset();
    (this->*emitResult)(path, result);
}
