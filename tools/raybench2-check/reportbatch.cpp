#include "reportbatch.h"

#include <algorithm>
#include <utility>

namespace rb {

namespace {

// Enough levels that handing a batch over costs little beside checking it, few enough that a
// slow level holds back only a few hundred reports behind it.
constexpr size_t kBatchLevels = 256;
// Batches in flight a worker: the reading runs ahead of the checking by this much and no more,
// so memory stays that of a few batches however long the file.
constexpr size_t kBatchesPerWorker = 4;

}  // namespace

ReportBatch::ReportBatch(Format format, Take take)
    : format_(std::move(format)), take_(std::move(take)),
      threads_(std::max(1u, std::thread::hardware_concurrency()))
{
}

ReportBatch::~ReportBatch()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workToDo_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void ReportBatch::Add(const std::string& file, int level, const TMapRecord& record, SectorRule sectors)
{
    if (gathering_ && gathering_->file != file)
        Submit();
    if (!gathering_) {
        if (spare_.empty()) {
            batches_.push_back(std::make_unique<Batch>());
            spare_.push_back(batches_.back().get());
        }
        gathering_ = spare_.back();
        spare_.pop_back();
        gathering_->file = file;
        gathering_->levels.clear();
        gathering_->checked = false;
    }
    gathering_->levels.push_back({level, record, sectors});
    if (gathering_->levels.size() == kBatchLevels)
        Submit();
}

void ReportBatch::Check(Batch& batch, const Format& format)
{
    batch.texts.clear();
    batch.ends.clear();
    batch.passes.clear();
    for (const Level& level : batch.levels) {
        const LevelReport report = MakeLevelReport(batch.file, level.number, level.record, level.sectors);
        batch.texts += format(report);
        batch.ends.push_back(batch.texts.size());
        batch.passes.push_back(report.Passes());
    }
}

void ReportBatch::Submit()
{
    Batch* batch = std::exchange(gathering_, nullptr);
    if (!batch)
        return;
    if (threads_ == 1) {  // one processor: the reading waits while a batch is checked anyway
        Check(*batch, format_);
        batch->checked = true;
        inOrder_.push_back(batch);
        TakeOldest();
        return;
    }
    // The workers start with the first batch, so a file that holds no level costs no thread.
    if (workers_.empty())
        for (unsigned t = 0; t < threads_; ++t)
            workers_.emplace_back([this] { Work(); });
    {
        std::lock_guard lock(mutex_);
        inOrder_.push_back(batch);
        waiting_.push_back(batch);
    }
    workToDo_.notify_one();
    while (inOrder_.size() > kBatchesPerWorker * threads_)
        TakeOldest();
}

void ReportBatch::TakeOldest()
{
    Batch* oldest = nullptr;
    {
        std::unique_lock lock(mutex_);
        oldest = inOrder_.front();
        batchChecked_.wait(lock, [&] { return oldest->checked; });
        inOrder_.pop_front();
    }
    std::string text;
    size_t start = 0;
    for (size_t i = 0; i < oldest->ends.size(); ++i) {
        text.assign(oldest->texts, start, oldest->ends[i] - start);
        take_(oldest->passes[i] != 0, text);
        start = oldest->ends[i];
    }
    spare_.push_back(oldest);
}

void ReportBatch::Work()
{
    for (;;) {
        Batch* batch = nullptr;
        {
            std::unique_lock lock(mutex_);
            workToDo_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty())
                return;
            batch = waiting_.front();
            waiting_.pop_front();
        }
        Check(*batch, format_);
        {
            std::lock_guard lock(mutex_);
            batch->checked = true;
        }
        batchChecked_.notify_all();
    }
}

void ReportBatch::Finish()
{
    Submit();
    while (!inOrder_.empty())
        TakeOldest();
}

}  // namespace rb
