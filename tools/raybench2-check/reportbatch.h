// Levels checked on every processor while the file is still being read, their reports handed back
// in file order: the checks, the solve and the wording of one level depend on that level alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "report.h"

namespace rb {

class ReportBatch {
public:
    // Words a level's report (on any thread).
    using Format = std::function<std::string(const LevelReport&)>;
    // Takes each report with its words, on the calling thread, in the order the levels were added.
    using Take = std::function<void(const LevelReport&, const std::string&)>;

    ReportBatch(Format format, Take take);

    // One level read, to be played by sectors; the levels gathered so far are checked once there
    // are enough of them.
    void Add(const std::string& file, int level, const TMapRecord& record, SectorRule sectors);
    // Checks and hands back every level added and not yet handed back.
    void Finish();

private:
    struct Item {
        std::string file;
        int level = 0;
        TMapRecord record;
        SectorRule sectors = SectorRule::None;
        LevelReport report;
        std::string text;
    };

    Format format_;
    Take take_;
    unsigned threads_;
    std::vector<Item> items_;
};

}  // namespace rb
