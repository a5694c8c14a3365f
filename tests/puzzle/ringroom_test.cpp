// The room the ring of fields along the board's edge is sure to lose (RingWaste), against every
// path the beams can take on small boards: it must never refuse counts a board can make, and on
// an open board it must refuse every count beyond the best a beam makes to its exit.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "beamsearch.h"
#include "levelbuilder.h"

using namespace rb;
using namespace rbtest;

namespace {

// A laser off the board, firing into it.
struct RingLaser {
    int x = 0, y = 0, direction = 1;  // the file's directions: 1 right, 2 down, 3 left, 4 up
};

// What the beams of `lasers` can end as: for every way of filling the fields they meet, each
// beam's exit and reflection count in laser order, three numbers a beam. A plain reading of the
// rules of its own: a field a beam meets for the first time gets each content in turn, later
// beams meet what earlier ones left, a block stops a beam, and fields no beam meets stay open.
class Outcomes {
public:
    Outcomes(const std::vector<std::string>& rows, const std::vector<RingLaser>& lasers)
        : side_(int(rows.size())), lasers_(lasers)
    {
        for (int y = 0; y < side_; ++y)
            for (int x = 0; x < side_; ++x)
                board_[x][y] = rows[y][x] == 'S' ? kSlash : rows[y][x] == 'B' ? kBackslash : rows[y][x] == '#' ? kBlock : kOpen;
        Beam(0);
    }
    const std::set<std::vector<int>>& All() const { return all_; }

private:
    enum Content { kOpen, kEmpty, kSlash, kBackslash, kBlock };
    static void Turn(Content c, int& dx, int& dy)
    {
        // y grows downwards: '/' sends a beam going right up, '\' sends it down.
        const int ox = dx, oy = dy;
        if (c == kSlash) {
            dx = -oy;
            dy = -ox;
        } else if (c == kBackslash) {
            dx = oy;
            dy = ox;
        }
    }
    void Beam(size_t i)
    {
        if (i == lasers_.size()) {
            all_.insert(now_);
            return;
        }
        const RingLaser& l = lasers_[i];
        const int dx = l.direction == 1 ? 1 : l.direction == 3 ? -1 : 0, dy = l.direction == 2 ? 1 : l.direction == 4 ? -1 : 0;
        Follow(i, l.x + dx, l.y + dy, dx, dy, 0);
    }
    void Follow(size_t i, int x, int y, int dx, int dy, int count)
    {
        for (;;) {
            if (x < 0 || y < 0 || x >= side_ || y >= side_) {
                now_.insert(now_.end(), {x, y, count});
                Beam(i + 1);
                now_.resize(now_.size() - 3);
                return;
            }
            Content& c = board_[x][y];
            if (c == kBlock)
                return;
            if (c == kOpen) {
                for (const Content tried : {kEmpty, kSlash, kBackslash}) {
                    c = tried;
                    int ndx = dx, ndy = dy;
                    Turn(tried, ndx, ndy);
                    Follow(i, x + ndx, y + ndy, ndx, ndy, count + (tried != kEmpty));
                }
                c = kOpen;
                return;
            }
            count += c != kEmpty;
            Turn(c, dx, dy);
            x += dx;
            y += dy;
        }
    }

    int side_;
    std::vector<RingLaser> lasers_;
    Content board_[kMaxBoardSide][kMaxBoardSide] = {};
    std::vector<int> now_;
    std::set<std::vector<int>> all_;
};

bool Possible(const Level& level)
{
    const StartBoard start = MakeStartBoard(level.record);
    BeamTargets targets;
    return SetUpTargets(level, start, targets);
}

struct RingCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<RingLaser> lasers;
    bool tight;  // one beam: every count two beyond the best to an exit is refused (on some boards
                 // with blocks or start mirrors on the edge a few such counts are left to the searches)
};

class RingRoomCases : public testing::TestWithParam<RingCase> {};

TEST_P(RingRoomCases, NeverRefusesWhatABoardMakes)
{
    const RingCase& c = GetParam();
    const Outcomes outcomes(c.rows, c.lasers);
    std::map<std::pair<int, int>, int> best;  // one beam: its best count to each exit
    int nearTheEnd = 0, checked = 0;
    for (const std::vector<int>& o : outcomes.All()) {
        std::vector<LaserAt> lasers;
        bool longCounts = true;
        for (size_t i = 0; i < c.lasers.size(); ++i) {
            const RingLaser& l = c.lasers[i];
            lasers.push_back({l.x, l.y, l.direction, o[3 * i], o[3 * i + 1], o[3 * i + 2]});
            longCounts = longCounts && o[3 * i + 2] >= 2;
        }
        if (c.lasers.size() == 1) {
            int& b = best[{o[0], o[1]}];
            b = std::max(b, o[2]);
        }
        if (!longCounts)
            continue;  // the ring's bound only looks at counts of two and more
        const Level level = MakeLevel(c.rows, 5, lasers);  // a mode with counts and start objects
        const StartBoard start = MakeStartBoard(level.record);
        BeamTargets targets;
        ++checked;
        ASSERT_TRUE(SetUpTargets(level, start, targets)) << "exits and counts " << testing::PrintToString(o);
        if (BoardFaces(start) - FacesNeeded(targets) <= kRingWasteSlack)
            ++nearTheEnd;
    }
    EXPECT_GT(nearTheEnd, 0) << "some outcomes reach the end of the room, where the bound is asked";
    EXPECT_GT(checked, 0);
    if (!c.tight)
        return;
    for (const auto& [exit, count] : best) {
        const RingLaser& l = c.lasers[0];
        EXPECT_FALSE(Possible(MakeLevel(c.rows, 5, {{l.x, l.y, l.direction, exit.first, exit.second, count + 2}})))
            << "exit (" << exit.first << ", " << exit.second << "): best " << count;
    }
}

const std::vector<std::string> kOpen4(4, "....");
const RingCase kRingCases[] = {
    {"open board, laser left of the top row", kOpen4, {{-1, 0, 1}}, true},
    {"open board, laser left of the second row", kOpen4, {{-1, 1, 1}}, true},
    {"open board, laser below the third column", kOpen4, {{2, 4, 4}}, true},
    {"a block on the edge", {"....", "#...", "....", "...."}, {{-1, 0, 1}}, false},
    {"a block in a corner", {"...#", "....", "....", "...."}, {{2, -1, 2}}, true},
    {"a block beside the laser's field", {".#..", "....", "....", "...."}, {{-1, 0, 1}}, false},
    {"start mirrors on the edge", {"S...", "...B", "....", ".S.."}, {{-1, 1, 1}}, false},
    {"a start mirror inside", {"....", ".B..", "....", "...."}, {{1, -1, 2}}, true},
    {"two lasers", kOpen4, {{-1, 0, 1}, {4, 3, 3}}, false},
    {"two lasers on one side, a block", {"....", "....", "....", "..#."}, {{-1, 1, 1}, {-1, 2, 1}}, false},
    {"two lasers and a block", {"....", "....", "...#", "...."}, {{1, -1, 2}, {-1, 3, 1}}, false},
};
INSTANTIATE_TEST_SUITE_P(Boards, RingRoomCases, testing::ValuesIn(kRingCases), CaseName());

}  // namespace
