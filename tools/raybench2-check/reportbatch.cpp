#include "reportbatch.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace rb {

namespace {

// Enough levels that starting the threads costs little beside them, few enough that memory stays
// that of a few hundred levels however long the file.
constexpr size_t kBatchLevels = 512;
// Levels a thread takes at a time: a level that is slow to solve holds up no one else's share.
constexpr size_t kShareLevels = 16;

}  // namespace

ReportBatch::ReportBatch(Format format, Take take)
    : format_(std::move(format)), take_(std::move(take)),
      threads_(std::max(1u, std::thread::hardware_concurrency()))
{
    items_.reserve(kBatchLevels);
}

void ReportBatch::Add(const std::string& file, int level, const TMapRecord& record, SectorRule sectors)
{
    Item item;
    item.file = file;
    item.level = level;
    item.record = record;
    item.sectors = sectors;
    items_.push_back(std::move(item));
    if (items_.size() == kBatchLevels)
        Finish();
}

void ReportBatch::Finish()
{
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t start; (start = next.fetch_add(kShareLevels)) < items_.size();) {
            for (size_t i = start; i < std::min(start + kShareLevels, items_.size()); ++i) {
                Item& item = items_[i];
                item.report = MakeLevelReport(item.file, item.level, item.record, item.sectors);
                item.text = format_(item.report);
            }
        }
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min<size_t>(threads_, (items_.size() + kShareLevels - 1) / kShareLevels);
    for (size_t t = 1; t < wanted; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    for (const Item& item : items_)
        take_(item.report, item.text);
    items_.clear();
}

}  // namespace rb
