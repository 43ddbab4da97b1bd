#include <gtest/gtest.h>

#include <vector>

#include "BulletBase.h"

namespace {

// An object in the middle of the field with plenty of life; tests change
// what they exercise.
BulletBase midField()
{
    BulletBase object;
    object.x = 224.0f;
    object.y = 240.0f;
    object.life = 1000;
    return object;
}

struct SpeedCase {
    float speed, acceleration, limit;
    std::vector<float> expected;  // speed after each move
};

TEST(BulletBaseMove, SpeedAcceleratesUpToTheLimitAndNeverBelowZero)
{
    const SpeedCase cases[] = {
        // A positive step may carry the speed past the limit once.
        {0.0f, 0.4f, 1.0f, {0.4f, 0.8f, 1.2f, 1.2f, 1.2f}},
        // Braking stops at exactly zero.
        {2.0f, -0.5f, 5.0f, {1.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f}},
        // The limit never pulls a faster object down.
        {3.0f, 0.1f, 1.5f, {3.0f, 3.0f, 3.0f}},
    };
    for (const SpeedCase& c : cases) {
        BulletBase object = midField();
        object.speed = c.speed;
        object.acceleration = c.acceleration;
        object.speedLimit = c.limit;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            object.move();
            EXPECT_FLOAT_EQ(c.expected[i], object.speed) << "start " << c.speed << ", move " << i + 1;
            EXPECT_GE(object.speed, 0.0f);
        }
    }
}

TEST(BulletBaseMove, LifeCountsMovesThenReportsDeath)
{
    for (int life : {0, 1, 3}) {
        BulletBase object = midField();
        object.life = life;
        for (int i = 0; i < life; ++i) {
            EXPECT_TRUE(object.move()) << "life " << life << ", move " << i + 1;
        }
        EXPECT_FALSE(object.move()) << "life " << life;
        EXPECT_EQ(0, object.life);
        EXPECT_FALSE(object.move());
        EXPECT_EQ(0, object.life);
    }
}

struct BoundsCase {
    float x, y;
    bool alive;
};

TEST(BulletBaseMove, FieldBoundsUseHalfTheSizeAndEqualityKills)
{
    // A 16 x 16 picture: its half size, 8, is the margin in logical units.
    const BoundsCase cases[] = {
        {-8.0f, 240.0f, false}, {-7.9f, 240.0f, true},
        {456.0f, 240.0f, false}, {455.9f, 240.0f, true},
        {224.0f, -8.0f, false}, {224.0f, -7.9f, true},
        {224.0f, 488.0f, false}, {224.0f, 487.9f, true},
    };
    for (const BoundsCase& c : cases) {
        BulletBase object = midField();
        object.width = 16;
        object.height = 16;
        object.speed = 0.0f;
        object.x = c.x;
        object.y = c.y;
        EXPECT_EQ(c.alive, object.move()) << "at (" << c.x << ", " << c.y << ")";
    }
}

TEST(BulletBaseMove, BoundsAreTestedAfterTheStep)
{
    BulletBase object = midField();
    object.width = 16;
    object.x = -7.0f;
    object.heading = 32768.0f;  // left, speed 1
    EXPECT_FALSE(object.move());
    EXPECT_FLOAT_EQ(-8.0f, object.x);
}

struct DirectionCase {
    float heading, offset;
    float dx, dy;  // travel at speed 10
};

TEST(BulletBaseMove, DirectionIsTheTruncatedWrappedSumOnWholeDegrees)
{
    const DirectionCase cases[] = {
        // Degree 352: right and slightly up.
        {-1456.0f, 0.0f, 9.90268f, -1.39173f},
        // Truncates to 32767, degree 179: left and drifting down.
        {32767.5f, 0.0f, -9.99848f, 0.17452f},
        {32768.0f, 0.0f, -10.0f, 0.0f},
        {32768.0f, 16384.0f, 0.0f, -10.0f},
        {49152.0f, 0.0f, 0.0f, -10.0f},
        {65536.0f + 16384.0f, 0.0f, 0.0f, 10.0f},
        // -0.1 truncates toward zero to 0, not down to -1 (degree 359).
        {100.9f, -101.0f, 10.0f, 0.0f},
        // Degree 1 begins at 183.
        {182.9f, 0.0f, 10.0f, 0.0f},
        {183.0f, 0.0f, 9.99848f, 0.17452f},
    };
    for (const DirectionCase& c : cases) {
        BulletBase object;
        object.x = 100.0f;
        object.y = 100.0f;
        object.life = 10;
        object.speed = 10.0f;
        object.heading = c.heading;
        object.headingOffset = c.offset;
        object.move();
        EXPECT_NEAR(c.dx, object.x - 100.0f, 2e-5) << "heading " << c.heading << " + " << c.offset;
        EXPECT_NEAR(c.dy, object.y - 100.0f, 2e-5) << "heading " << c.heading << " + " << c.offset;
        // The sum is used, never stored.
        EXPECT_EQ(c.heading, object.heading);
        EXPECT_EQ(c.offset, object.headingOffset);
    }
}

TEST(BulletBaseMove, SpinTruncatesAndWrapsTheDrawnAngle)
{
    const struct {
        float angle, spin, expected;
    } cases[] = {
        {64000.0f, 3000.0f, 1464.0f},
        {65000.0f, 536.0f, 0.0f},
        {100.7f, 0.6f, 101.0f},
        {0.0f, 3999.0f, 3999.0f},
    };
    for (const auto& c : cases) {
        BulletBase object = midField();
        object.angle = c.angle;
        object.spin = c.spin;
        object.move();
        EXPECT_EQ(c.expected, object.angle) << c.angle << " + " << c.spin;
    }
}

TEST(BulletBaseMove, EveryStepRunsForAnObjectAlreadyDead)
{
    // Out of the field from the start: still accelerates, spins, moves and ages.
    BulletBase outside = midField();
    outside.x = -100.0f;
    outside.life = 5;
    outside.speed = 1.0f;
    outside.acceleration = 0.5f;
    outside.speedLimit = 5.0f;
    outside.spin = 10.0f;
    EXPECT_FALSE(outside.move());
    EXPECT_FLOAT_EQ(1.5f, outside.speed);
    EXPECT_EQ(10.0f, outside.angle);
    EXPECT_FLOAT_EQ(-98.5f, outside.x);
    EXPECT_EQ(4, outside.life);

    // Out of life inside the field: still moves.
    BulletBase spent = midField();
    spent.life = 0;
    EXPECT_FALSE(spent.move());
    EXPECT_FLOAT_EQ(225.0f, spent.x);
}

}  // namespace
