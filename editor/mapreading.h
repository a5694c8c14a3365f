// Reading a map file's index for the window: a small file at once, a large one on a worker thread
// with progress, so the window keeps repainting while hundreds of thousands of levels are read.
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

#include "mapreader.h"

class MapReading : public QObject {
    Q_OBJECT
public:
    // Files up to this size are read at once: a few milliseconds, less than a progress line would
    // be shown for.
    static constexpr int64_t kReadAtOnceBytes = 1 << 20;

    // How a file is indexed on the worker thread; tests install one that waits for them.
    using IndexFunction = std::function<rb::MapIndex(const std::string& path, const rb::MapScanControl& control)>;
    static void SetIndexFunction(IndexFunction index);  // an empty one restores rb::IndexMapFile

    explicit MapReading(QObject* parent = nullptr);
    ~MapReading() override;

    // Starts reading path, cancelling a reading still under way. For a small file, finished is
    // emitted before Start returns.
    void Start(const QString& path);
    // Stops the reading under way; it finishes with nothing.
    void Cancel();
    // A large file is being read on the worker thread.
    bool Running() const { return running_; }

signals:
    void progress(int percent);  // of the file read so far, while Running()
    void finished(const QString& path, const rb::MapIndex& index);  // never for a cancelled reading

private:
    void Finish(uint64_t generation, const QString& path, const rb::MapIndex& index);
    void Progress(uint64_t generation, int percent);

    QThreadPool worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    uint64_t generation_ = 0;  // of the reading whose results count; older ones are dropped
    bool running_ = false;
};
