#include "mapreading.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

MapReading::IndexFunction& CurrentIndex()
{
    static MapReading::IndexFunction index;
    return index;
}

}  // namespace

void MapReading::SetIndexFunction(IndexFunction index)
{
    CurrentIndex() = std::move(index);
}

MapReading::MapReading(QObject* parent) : QObject(parent)
{
    worker_.setMaxThreadCount(1);
}

MapReading::~MapReading()
{
    Cancel();
    worker_.waitForDone();
}

void MapReading::Cancel()
{
    if (cancel_)
        *cancel_ = true;
    worker_.clear();
    ++generation_;  // whatever the worker still sends is dropped
    running_ = false;
}

void MapReading::Start(const QString& path)
{
    Cancel();
    const uint64_t generation = generation_;
    const IndexFunction index = CurrentIndex() ? CurrentIndex() : IndexFunction(&rb::IndexMapFile);
    // A pipe, a device or a folder has no size here and is refused at once, unread.
    if (QFileInfo(path).size() <= kReadAtOnceBytes) {
        Finish(generation, path, index(path.toStdString(), {}));
        return;
    }
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    emit progress(0);
    QPointer<MapReading> self(this);
    worker_.start([self, generation, path, index, cancel = cancel_] {
        rb::MapScanControl control;
        control.cancel = cancel.get();
        int shown = 0;
        // Called once a chunk: a message to the window only when the percentage moves on.
        control.progress = [&](uint64_t done, uint64_t total) {
            const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
            if (percent == shown)
                return;
            shown = percent;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, percent] {
                if (self)
                    self->Progress(generation, percent);
            });
        };
        rb::MapIndex result = index(path.toStdString(), control);
        if (*cancel)
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, path, result = std::move(result)] {
            if (self)
                self->Finish(generation, path, result);
        });
    });
}

void MapReading::Progress(uint64_t generation, int percent)
{
    if (generation == generation_ && running_)
        emit progress(percent);
}

void MapReading::Finish(uint64_t generation, const QString& path, const rb::MapIndex& index)
{
    if (generation != generation_ || index.cancelled)
        return;
    running_ = false;
    cancel_.reset();
    emit finished(path, index);
}
