// Reading a map file for the window: a small file at once, a large one on a worker thread with
// progress, so the window keeps repainting while hundreds of thousands of levels are read. The
// file is read either as an index (to open one of its levels) or whole as levels (to make it the
// pack, or to add its levels to the pack).
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

#include "mapreader.h"
#include "packfile.h"

class MapReading : public QObject {
    Q_OBJECT
public:
    // Files up to this size are read at once: a few milliseconds, less than a progress line would
    // be shown for.
    static constexpr int64_t kReadAtOnceBytes = 1 << 20;

    // How a file is indexed on the worker thread; tests install one that waits for them.
    using IndexFunction = std::function<rb::MapIndex(const std::string& path, const rb::MapScanControl& control)>;
    static void SetIndexFunction(IndexFunction index);  // an empty one restores rb::IndexMapFile
    // How a file is read as levels on the worker thread; tests install one that waits for them.
    using LevelsFunction = std::function<pack::ReadResult(const QString& path, const rb::MapScanControl& control)>;
    static void SetLevelsFunction(LevelsFunction read);  // an empty one restores pack::ReadLevels

    explicit MapReading(QObject* parent = nullptr);
    ~MapReading() override;

    // Starts indexing path, cancelling a reading still under way. For a small file, finished is
    // emitted before Start returns.
    void Start(const QString& path);
    // Starts reading path whole as levels, cancelling a reading still under way. For a small file,
    // levelsRead is emitted before StartLevels returns.
    void StartLevels(const QString& path);
    // Stops the reading under way; it finishes with nothing.
    void Cancel();
    // A large file is being read on the worker thread.
    bool Running() const { return running_; }
    // The file being read, or the last one read.
    const QString& Path() const { return path_; }

signals:
    void progress(int percent);  // of the file read so far, while Running()
    // Never for a cancelled reading.
    void finished(const QString& path, const rb::MapIndex& index);
    void levelsRead(const QString& path, const pack::ReadResult& levels);

private:
    // Runs read over path at once or on the worker, then emits its result through emitResult.
    template <typename Result>
    void Run(const QString& path, std::function<Result(const rb::MapScanControl&)> read,
             void (MapReading::*emitResult)(const QString&, const Result&));
    template <typename Result>
    void Finish(uint64_t generation, const QString& path, const Result& result,
                void (MapReading::*emitResult)(const QString&, const Result&));
    void Progress(uint64_t generation, int percent);

    QThreadPool worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    uint64_t generation_ = 0;  // of the reading whose results count; older ones are dropped
    bool running_ = false;
    QString path_;
};
