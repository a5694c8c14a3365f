// The vocabulary of the rules: the mode table, directions at mirrors, the board and its sectors.
#include <gtest/gtest.h>

#include <iterator>

#include "beamgeometry.h"
#include "vocabulary.h"

namespace {

using namespace rb;

// The game's modes as designers know them: 2 counts reflections, 3 puts objects on the board,
// 6 limits the mirrors, and 5, 7, 8, 9 combine them; 0 and 4 are the mode list's filler items.
TEST(GameModes, EveryNumberCarriesWhatTheGameAsks)
{
    struct Row {
        int32_t number;
        bool playable, bounces, objects, limits;
    };
    // The rows go past both ends of the list: -1, 10 and INT32_MIN must still give a mode, with
    // every flag false.
    const Row rows[] = {
        {-1, false, false, false, false}, {0, false, false, false, false}, {1, true, false, false, false},
        {2, true, true, false, false},    {3, true, false, true, false},   {4, false, false, false, false},
        {5, true, true, true, false},     {6, true, false, false, true},   {7, true, true, false, true},
        {8, true, false, true, true},     {9, true, true, true, true},     {10, false, false, false, false},
        {INT32_MIN, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        const GameMode mode = GameModeOf(row.number);
        // The number comes back as asked even when no such mode exists, so GameModeOf(10) reports
        // 10 and not a substitute.
        EXPECT_EQ(mode.number, row.number);
        EXPECT_EQ(mode.playable, row.playable);
        EXPECT_EQ(IsPlayableMode(row.number), row.playable);
        EXPECT_EQ(mode.bounces, row.bounces);
        EXPECT_EQ(mode.startObjects, row.objects);
        EXPECT_EQ(mode.mirrorLimits, row.limits);
    }
}

TEST(GameModes, ListsNameEveryNumberOnce)
{
    EXPECT_EQ(std::size(kModeNumbers), 10u);
    // Position and number must agree, so that an index into the list can serve as the mode number.
    for (size_t i = 0; i < std::size(kModeNumbers); ++i)
        EXPECT_EQ(kModeNumbers[i], int32_t(i));
    int playable = 0;
    for (int32_t number : kModeNumbers)
        playable += IsPlayableMode(number);
    // By the table above, eight of the ten numbers are playable, all but 0 and 4. This compares
    // the count with kPlayableModes, not its entries.
    EXPECT_EQ(playable, int(std::size(kPlayableModes)));
}

TEST(Directions, MirrorsTurnAsTheRulesSay)
{
    using enum Direction;
    struct Row {
        Piece piece;
        Direction in, out;
    };
    // Every mirror turn is listed both ways: a slash sends Right to Up and Up to Right. An empty
    // field leaves the direction alone.
    const Row rows[] = {
        {Piece::Slash, Right, Up},       {Piece::Slash, Up, Right},       {Piece::Slash, Left, Down},
        {Piece::Slash, Down, Left},      {Piece::Backslash, Right, Down}, {Piece::Backslash, Down, Right},
        {Piece::Backslash, Left, Up},    {Piece::Backslash, Up, Left},    {Piece::Empty, Left, Left},
        {Piece::Empty, Up, Up},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.piece) << " " << int(row.in));
        EXPECT_EQ(Turn(row.piece, row.in), row.out);
        // ActOn must agree with Turn on the way out, and also tell a reflection from a plain
        // passage, which Turn alone does not report.
        const FieldAction action = ActOn(row.piece, row.in);
        EXPECT_FALSE(action.stopped);
        EXPECT_EQ(action.reflected, row.piece != Piece::Empty);
        EXPECT_EQ(action.leaving, row.out);
    }
    // For a block only the stop is checked, not a leaving direction.
    EXPECT_TRUE(ActOn(Piece::Block, Right).stopped);
    for (Direction d : {Right, Down, Left, Up}) {
        EXPECT_EQ(Opposite(Opposite(d)), d);
        EXPECT_NE(Opposite(d), d);
        // A step and the step back must cancel out. The parentheses around Field{3, 3} keep the
        // macro from splitting its arguments at the comma inside the braces.
        EXPECT_EQ(Next(Next({3, 3}, d), Opposite(d)), (Field{3, 3}));
        EXPECT_EQ(Horizontal(d), StepY(d) == 0);
    }
    // 0 and 5 lie just outside the valid range 1 to 4; the other two stand for arbitrary numbers
    // in a record.
    for (int32_t stored : {0, 5, -1, INT32_MAX})
        EXPECT_FALSE(ValidDirection(stored)) << stored;
    for (int32_t stored : {1, 2, 3, 4})
        EXPECT_TRUE(ValidDirection(stored)) << stored;
}

TEST(Arrivals, ARepeatedArrivalIsALoop)
{
    // The object remembers what it was told, so the order of these calls matters: Note answers
    // true for a new pair of field and direction and false for one already noted.
    Arrivals arrivals;
    EXPECT_TRUE(arrivals.Note({2, 3}, Direction::Right));
    EXPECT_TRUE(arrivals.Note({2, 3}, Direction::Up));  // another direction on the same field
    // The same numbers swapped are another field and must not be taken for {2, 3}.
    EXPECT_TRUE(arrivals.Note({3, 2}, Direction::Right));
    EXPECT_FALSE(arrivals.Note({2, 3}, Direction::Right));
    // The last field of an 8 x 8 board, at the far end of what has to be remembered.
    EXPECT_TRUE(arrivals.Note({7, 7}, Direction::Down));
    EXPECT_FALSE(arrivals.Note({7, 7}, Direction::Down));
}

TEST(Board, SectorsExistOnlyOnThePlayedBoard)
{
    TMapRecord r;
    // The side is twice the size: size 2 plays fields 0 to 3 each way, so {3, 3} is the last one
    // and {4, 4} is outside.
    r.Size = 2;
    r.Sectors[0][0] = 5;
    r.Sectors[3][3] = 6;
    r.Sectors[4][4] = 7;  // kept from a larger board, not played
    EXPECT_EQ(SectorOf(r, {0, 0}), 5);
    EXPECT_EQ(SectorOf(r, {3, 3}), 6);
    EXPECT_EQ(SectorOf(r, {4, 4}), 0);
    EXPECT_EQ(SectorOf(r, {-1, 0}), 0);
    // Coordinates far off the board must give 0 as well, without being used as an index.
    EXPECT_EQ(SectorOf(r, {INT32_MAX, INT32_MIN}), 0);
    // With side 6 the sector stored at {4, 4} shows again, so the earlier 0 came from the board's
    // size and not from lost data.
    r.Size = 3;
    EXPECT_EQ(SectorOf(r, {4, 4}), 7);
    r.Size = 99;  // no file holds it; play clamps it to 8 x 8
    EXPECT_EQ(PlaySide(r), 8);
    EXPECT_TRUE(OnBoard({7, 0}, PlaySide(r)));
    EXPECT_FALSE(OnBoard({8, 0}, PlaySide(r)));
    EXPECT_FALSE(OnBoard({0, -1}, PlaySide(r)));
}

TEST(Board, LaserLinesEnterAndLeaveWhereTheyCan)
{
    EXPECT_EQ(FirstField({-1, 2}, Direction::Right, 4), (Field{0, 2}));
    // The distance does not matter: a beam going right in row 2 enters at column 0 whether it
    // starts at -1 or -900.
    EXPECT_EQ(FirstField({-900, 2}, Direction::Right, 4), (Field{0, 2}));
    EXPECT_EQ(FirstField({1, 1}, Direction::Up, 4), (Field{1, 0}));  // on the board: the next field
    // Pointing away from the board, the beam never enters; in the next line it runs down column
    // -1, beside the board.
    EXPECT_EQ(FirstField({-1, 2}, Direction::Left, 4), std::nullopt);
    EXPECT_EQ(FirstField({-1, -1}, Direction::Down, 4), std::nullopt);
    EXPECT_EQ(LeavingDirection({-1, 0}, 4), Direction::Left);
    // On a board of side 4 the last column is 3, so an exit at x = 4 was left going right.
    EXPECT_EQ(LeavingDirection({4, 3}, 4), Direction::Right);
    EXPECT_EQ(LeavingDirection({2, -1}, 4), Direction::Up);
    EXPECT_EQ(LeavingDirection({2, 4}, 4), Direction::Down);
    // A corner point touches no edge and a point on the board is no exit, so neither has a
    // direction.
    EXPECT_EQ(LeavingDirection({-1, -1}, 4), std::nullopt);
    EXPECT_EQ(LeavingDirection({1, 1}, 4), std::nullopt);
}

}  // namespace
