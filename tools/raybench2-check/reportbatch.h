// Levels checked on every processor while the file is still being read, their reports handed back
// in file order: the checks, the solve and the wording of one level depend on that level alone.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "report.h"

namespace rb {

class ReportBatch {
public:
    // Words a level's report (on any thread).
    using Format = std::function<std::string(const LevelReport&)>;
    // Takes each level's words and whether it passes, on the calling thread, in the order the
    // levels were added.
    using Take = std::function<void(bool passes, const std::string& text)>;

    ReportBatch(Format format, Take take);
    ~ReportBatch();
    ReportBatch(const ReportBatch&) = delete;
    ReportBatch& operator=(const ReportBatch&) = delete;

    // One level of file read, to be played by sectors; it is checked while the next ones are read.
    void Add(const std::string& file, int level, const TMapRecord& record, SectorRule sectors);
    // Checks and hands back every level added and not yet handed back.
    void Finish();

private:
    struct Level {
        int number = 0;
        TMapRecord record;
        SectorRule sectors = SectorRule::None;
    };
    // A few hundred levels of one file and, once checked, their words one after another. A batch
    // is used again and again, so that its memory stays with it: a report made on one thread and
    // freed on another costs the allocator more than the checks themselves.
    struct Batch {
        std::string file;
        std::vector<Level> levels;
        std::string texts;
        std::vector<size_t> ends;  // where each level's words end in texts
        std::vector<char> passes;
        bool checked = false;
    };

    void Submit();      // the levels gathered so far go to the workers
    void TakeOldest();  // waits for the first batch in file order and hands its words back
    void Work();        // a worker: checks batches until there are none and none will come
    static void Check(Batch& batch, const Format& format);

    Format format_;
    Take take_;
    unsigned threads_;
    std::vector<std::unique_ptr<Batch>> batches_;  // every batch made; the rest point into it
    Batch* gathering_ = nullptr;
    std::vector<Batch*> spare_;
    std::deque<Batch*> inOrder_;  // submitted, not yet handed back
    std::deque<Batch*> waiting_;  // submitted, not yet taken by a worker
    std::mutex mutex_;
    std::condition_variable workToDo_;
    std::condition_variable batchChecked_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace rb
