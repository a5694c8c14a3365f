#include "reportbatch.h"

#include <algorithm>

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
    gathering_.reserve(kBatchLevels);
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
    Item item;
    item.file = file;
    item.level = level;
    item.record = record;
    item.sectors = sectors;
    gathering_.push_back(std::move(item));
    if (gathering_.size() == kBatchLevels)
        Submit();
}

void ReportBatch::Check(Batch& batch, const Format& format)
{
    for (Item& item : batch.items) {
        item.report = MakeLevelReport(item.file, item.level, item.record, item.sectors);
        item.text = format(item.report);
    }
}

void ReportBatch::Submit()
{
    if (gathering_.empty())
        return;
    auto batch = std::make_shared<Batch>();
    batch->items = std::move(gathering_);
    gathering_.clear();
    gathering_.reserve(kBatchLevels);
    if (threads_ == 1) {  // one processor: the reading waits while a batch is checked anyway
        Check(*batch, format_);
        batch->checked = true;
        inOrder_.push_back(std::move(batch));
        TakeOldest();
        return;
    }
    // The workers start with the first full batch, so a small file costs no thread at all.
    if (workers_.empty())
        for (unsigned t = 0; t < threads_; ++t)
            workers_.emplace_back([this] { Work(); });
    {
        std::lock_guard lock(mutex_);
        inOrder_.push_back(batch);
        waiting_.push_back(std::move(batch));
    }
    workToDo_.notify_one();
    while (inOrder_.size() > kBatchesPerWorker * threads_)
        TakeOldest();
}

void ReportBatch::TakeOldest()
{
    std::shared_ptr<Batch> oldest;
    {
        std::unique_lock lock(mutex_);
        oldest = inOrder_.front();
        batchChecked_.wait(lock, [&] { return oldest->checked; });
        inOrder_.pop_front();
    }
    for (const Item& item : oldest->items)
        take_(item.report, item.text);
}

void ReportBatch::Work()
{
    for (;;) {
        std::shared_ptr<Batch> batch;
        {
            std::unique_lock lock(mutex_);
            workToDo_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty())
                return;
            batch = std::move(waiting_.front());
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
