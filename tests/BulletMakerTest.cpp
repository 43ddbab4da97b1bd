/*
 * Checks the firing patterns of BulletMaker: which emitters a pattern starts at each level, when
 * they fire, and what the bullets look like and where they head. The fixture's maker appends
 * emitters to the list, and an emitter appends its bullets to the same list when it is updated.
 * Most tests step one emitter by hand, so nothing else moves and a new volley can be read just as
 * it was born; others run the list's own walk, where the order of members matters. The last tests
 * cover a full list and a failed allocation.
 */
#include <gtest/gtest.h>

#include <new>
#include <tuple>
#include <vector>

#include "AllocationFailure.h"
#include "BulletMaker.h"
#include "BulletManage.h"
#include "BulletTestSupport.h"
#include "MathHelpers.h"
#include "SheetRect.h"
#include "ShootingObject.h"
#include "SpriteRenderer.h"

namespace {

class BulletMakerTest : public testing::Test {
protected:
    BulletManage list;
    ShootingObject ship;     // what aimed bullets aim at
    ShootingObject invader;  // where patterns start
    SpriteRenderer renderer{};  // only handed on, never drawn into
    BulletMaker maker;

    void SetUp() override
    {
        // The ship stands 40 units straight below the invader, so aimed bullets start out with
        // heading 16384, a quarter turn from pointing right, unless a test moves one of the two.
        ship.x = 200.0f;
        ship.y = 440.0f;
        invader.x = 200.0f;
        invader.y = 400.0f;
        maker.setTarget(&ship);
        maker.setBulletList(&list);
        maker.setRenderer(&renderer);
        maker.setSource(&invader);
    }

    // The emitters of one pattern at one level.
    std::vector<BulletMaker*> fire(int pattern, int level)
    {
        maker.setLevel(level);
        // New members go to the end of the list, so whatever lies beyond the old count was made by
        // this call. The list owns the returned emitters.
        const size_t before = static_cast<size_t>(list.count);
        maker.fire(pattern);
        return membersAfter(list, before);
    }

    // Steps one object by itself (outside the list's walk) and answers what
    // it appended.
    std::vector<BulletMaker*> step(BulletMaker* object, bool* living = nullptr)
    {
        // Because the list does not do the stepping, an object that answers false is neither
        // unlinked nor destroyed, and callers may still read its life and position. The bullets it
        // appended have not moved yet either.
        const size_t before = static_cast<size_t>(list.count);
        const bool answer = object->update();
        if (living != nullptr) {
            *living = answer;
        }
        return membersAfter(list, before);
    }

    // The first volley of the pattern's first emitter at the given level.
    std::vector<BulletMaker*> firstVolley(int pattern, int level)
    {
        BulletMaker* emitter = fire(pattern, level).at(0);
        // Emitters live 60 updates at most, so a pattern that fires at all does so within this
        // loop. The slowest start among the levels tested is a level-3 ring: its life goes from 60
        // to 31 before it fires, on the 29th update.
        for (int i = 0; i < 60; ++i) {
            std::vector<BulletMaker*> volley = step(emitter);
            if (!volley.empty()) {
                return volley;
            }
        }
        ADD_FAILURE() << "no volley";
        return {};
    }
};

// Emitters carry no picture of a bullet and no graze ring: they climb
// straight up from the invader (the second sniper emitter's heading and
// offset add up to straight up too) and hit only when the ship's own hit
// circle reaches their centre, except the second ring emitter, which never
// hits.
TEST_F(BulletMakerTest, EmittersClimbStraightUpFromTheirInvaderAndHitOnlyAtTheirCentre)
{
    const struct {
        int pattern, level, emitters;
        float rise;  // units per update
        bool secondHits;
    } cases[] = {
        {PATTERN_COLUMN, 1, 1, 0.0f, true},   {PATTERN_FAN, 5, 1, 0.0f, true},
        {PATTERN_SNIPERS, 1, 1, 0.5f, true},  {PATTERN_SNIPERS, 2, 2, 1.0f, true},
        {PATTERN_SNIPERS, 9, 2, 3.0f, true},  {PATTERN_RINGS, 2, 1, 1.0f, true},
        {PATTERN_RINGS, 3, 2, 1.5f, false},   {PATTERN_RINGS, 5, 2, 3.0f, false},
    };
    // Stays below the shortest emitter life, so that no emitter has died before its position and
    // contact are checked.
    const int updates = 2;  // the column emitter lives 3
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << ", level " << c.level);
        list.clear();
        const std::vector<BulletMaker*> emitters = fire(c.pattern, c.level);
        ASSERT_EQ(static_cast<size_t>(c.emitters), emitters.size());
        for (size_t i = 0; i < emitters.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "emitter " << i);
            BulletMaker& e = *emitters[i];
            const SheetRect& picture = SHEET_RECTS[SHEET_EMITTER];
            EXPECT_TRUE(e.srcX == picture.x && e.srcY == picture.y && e.width == picture.w &&
                        e.height == picture.h);
            for (int u = 0; u < updates; ++u) {
                step(&e);
            }
            EXPECT_FLOAT_EQ(invader.x, e.x);
            // Up is toward smaller y: a level-9 sniper emitter rising 3.0 per update goes from 400
            // to 394 in two updates.
            EXPECT_FLOAT_EQ(invader.y - c.rise * updates, e.y);

            const bool hits = i == 0 || c.secondHits;
            // The ship's hit radius is 1, and touching counts as contact: an offset of 1.0 hits,
            // while 1.5 is already out of reach. At 1.5 the emitter is still inside the ship's
            // graze radius of 4, yet there is no graze.
            const ShootingObject touching = playerShipAt(e.x + 1.0f, e.y);
            EXPECT_EQ(hits ? CONTACT_HIT : CONTACT_NONE, e.contactWith(touching));
            const ShootingObject beside = playerShipAt(e.x + 1.5f, e.y);
            EXPECT_EQ(CONTACT_NONE, e.contactWith(beside));
        }
    }
}

// One row of the firing timetable. The lives step down by the firing period and end at 1: the
// level-4 fan's 55, 37, 19, 1 means a volley every 18 updates, whenever the life left divided by
// 18 leaves a remainder of 1.
struct VolleyCase {
    int pattern, level, volley;
    std::vector<int> lives;  // the emitter's life after each move that fired
};

TEST_F(BulletMakerTest, EmittersFireAtTheirPeriodsUntilTheyDie)
{
    const VolleyCase cases[] = {
        {PATTERN_COLUMN, 1, 1, {1}},
        {PATTERN_COLUMN, 3, 3, {1}},
        {PATTERN_COLUMN, 5, 5, {1}},
        {PATTERN_COLUMN, 9, 5, {1}},
        {PATTERN_FAN, 1, 3, {59, 30, 1}},
        {PATTERN_FAN, 2, 5, {59, 30, 1}},
        {PATTERN_FAN, 3, 7, {41, 21, 1}},
        {PATTERN_FAN, 4, 9, {55, 37, 19, 1}},
        {PATTERN_FAN, 5, 11, {49, 37, 25, 13, 1}},
        {PATTERN_FAN, 9, 11, {49, 37, 25, 13, 1}},
        {PATTERN_SNIPERS, 1, 1, {59, 30, 1}},
        {PATTERN_SNIPERS, 2, 1, {46, 31, 16, 1}},
        {PATTERN_SNIPERS, 3, 1, {46, 31, 16, 1}},
        {PATTERN_SNIPERS, 4, 1, {49, 37, 25, 13, 1}},
        {PATTERN_SNIPERS, 5, 1, {51, 41, 31, 21, 11, 1}},
        {PATTERN_SNIPERS, 9, 1, {51, 41, 31, 21, 11, 1}},
        {PATTERN_RINGS, 1, 10, {41, 1}},
        {PATTERN_RINGS, 2, 16, {41, 1}},
        {PATTERN_RINGS, 3, 24, {31, 1}},
        {PATTERN_RINGS, 4, 28, {51, 26, 1}},
        {PATTERN_RINGS, 5, 36, {49, 33, 17, 1}},
        {PATTERN_RINGS, 9, 36, {49, 33, 17, 1}},
    };
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << ", level " << c.level);
        list.clear();
        // Only the first emitter is followed, so a level with two emitters still shows a single
        // emitter's volley size.
        BulletMaker* emitter = fire(c.pattern, c.level).at(0);
        const int lifetime = emitter->life;
        std::vector<int> fired;
        // Runs one update past the lifetime to see the emitter die. Reading its life afterwards is
        // fine, because stepping by hand leaves it in the list until the next clear.
        for (int update = 1; update <= lifetime + 1; ++update) {
            bool living = false;
            const std::vector<BulletMaker*> volley = step(emitter, &living);
            // Alive for `lifetime` updates, dead on the next, with nothing fired.
            EXPECT_EQ(update <= lifetime, living) << "update " << update;
            if (!volley.empty()) {
                EXPECT_EQ(static_cast<size_t>(c.volley), volley.size()) << "life " << emitter->life;
                // The life is recorded after the update, so a fan that starts with 60 and fires on
                // its first update is noted as 59.
                fired.push_back(emitter->life);
            }
        }
        EXPECT_EQ(c.lives, fired);
    }
}

// What one kind of bullet has to look like when fired at level 1. Speed and acceleration are the
// values at birth, before any move.
struct BulletKindCase {
    const char* kind;
    int pattern;
    int picture;
    float hitRadius, grazeRadius, speed, speedLimit, acceleration;
    int life;
};

TEST_F(BulletMakerTest, BulletsAreReadyToFlyFromTheEmittersPosition)
{
    const BulletKindCase cases[] = {
        {"column", PATTERN_COLUMN, SHEET_BULLET_COLUMN, 4.0f, 11.0f, 3.0f, 5.0f, 0.0f, 3600},
        {"fan", PATTERN_FAN, SHEET_BULLET_SPREAD, 5.0f, 12.0f, 2.0f, 5.0f, 0.0f, 3600},
        {"sniper", PATTERN_SNIPERS, SHEET_BULLET_AIMED, 7.0f, 14.0f, 2.5f, 5.0f, 0.0f, 6000},
        {"ring", PATTERN_RINGS, SHEET_BULLET_SPREAD, 5.0f, 12.0f, 1.0f, 1.5f, 0.1f, 6000},
    };
    for (const BulletKindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        list.clear();
        const std::vector<BulletMaker*> volley = firstVolley(c.pattern, 1);
        ASSERT_FALSE(volley.empty());
        // The list was emptied before firing, so its head is the emitter that made this volley. It
        // has not moved since firing, so the bullet must share its exact position.
        const BulletMaker& emitter = *list.head;
        const BulletMaker& b = *volley[0];
        EXPECT_EQ(BEHAVIOUR_NONE, b.behaviour);
        EXPECT_EQ(emitter.x, b.x);
        EXPECT_EQ(emitter.y, b.y);
        const SheetRect& picture = SHEET_RECTS[c.picture];
        EXPECT_EQ(picture.x, b.srcX);
        EXPECT_EQ(picture.y, b.srcY);
        EXPECT_EQ(picture.w, b.width);
        EXPECT_EQ(picture.h, b.height);
        EXPECT_EQ(c.hitRadius, b.hitRadius);
        EXPECT_EQ(c.grazeRadius, b.grazeRadius);
        EXPECT_EQ(c.speed, b.speed);
        EXPECT_EQ(c.speedLimit, b.speedLimit);
        EXPECT_EQ(c.acceleration, b.acceleration);
        EXPECT_EQ(c.life, b.life);
        EXPECT_EQ(1.0f, b.alpha);
        EXPECT_EQ(1.0f, b.scale);
        EXPECT_EQ(0.0f, b.angle);
        EXPECT_EQ(0.0f, b.spin);
        EXPECT_EQ(0.0f, b.headingOffset);
        EXPECT_EQ(TEXTURE_SPRITES, b.textureSlot);
        EXPECT_EQ(1, b.centred);
        EXPECT_EQ(1, b.alive);
        EXPECT_EQ(1, b.visible);
        EXPECT_EQ(1, b.hitEnabled);
        EXPECT_EQ(1, b.grazeEnabled);
        EXPECT_EQ(&renderer, b.renderer);
        // A bullet takes nothing else from its emitter.
        EXPECT_EQ(1, b.level);
        EXPECT_EQ(nullptr, b.target);
        EXPECT_EQ(nullptr, b.bulletList);
        EXPECT_EQ(nullptr, b.source);
    }
}

TEST_F(BulletMakerTest, AimingTruncatesTheDistanceToWholeUnits)
{
    const struct {
        float dx, dy, heading;
    } cases[] = {
        {0.0f, 100.0f, 16384.0f},
        {100.0f, 100.0f, 8192.0f},
        // Distances truncate toward zero (-0.9 to 0, not -1): straight along
        // the axis.
        {10.9f, 0.9f, 0.0f},
        {-0.9f, 100.0f, 16384.0f},
        {100.0f, -0.9f, 0.0f},
        {-10.9f, 0.9f, 32768.0f},
        // A target above gives a negative heading.
        {0.0f, -100.0f, -16384.0f},
        {-100.0f, -100.0f, -24576.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target at (" << c.dx << ", " << c.dy << ")");
        list.clear();
        ship.x = invader.x + c.dx;
        ship.y = invader.y + c.dy;
        // The fan stands still, so the distance is measured from the invader.
        const std::vector<BulletMaker*> volley = firstVolley(PATTERN_FAN, 1);
        ASSERT_EQ(3u, volley.size());
        // The first bullet of a fan carries the aimed heading without any spread, so it shows the
        // aiming result directly.
        EXPECT_EQ(c.heading, volley[0]->heading);
    }
}

TEST_F(BulletMakerTest, FanFiresTheAimedBulletThenPairsPlusSideFirst)
{
    const std::vector<BulletMaker*> volley = firstVolley(PATTERN_FAN, 1);
    ASSERT_EQ(3u, volley.size());
    EXPECT_EQ(16384.0f, volley[0]->heading);
    // 3640 units are about 20 degrees, the spacing between neighbours in a level-1 fan.
    EXPECT_EQ(16384.0f + 3640.0f, volley[1]->heading);
    EXPECT_EQ(16384.0f - 3640.0f, volley[2]->heading);
}

TEST_F(BulletMakerTest, FanHeadingsBelowZeroStillFlyRightAndUp)
{
    // Aimed a little below the horizon: between one and two fan steps.
    ship.x = invader.x + 100.0f;
    ship.y = invader.y + 20.0f;
    const std::vector<BulletMaker*> volley = firstVolley(PATTERN_FAN, 5);
    ASSERT_EQ(11u, volley.size());
    const float h = volley[0]->heading;
    ASSERT_GT(h, 1456.0f);
    ASSERT_LT(h, 2.0f * 1456.0f);
    for (int k = 1; k <= 5; ++k) {
        // The aimed bullet takes index 0, so pair k sits at 2k - 1 for the plus side and 2k for
        // the minus side.
        EXPECT_EQ(h + 1456.0f * k, volley[2 * k - 1]->heading) << "plus " << k;
        EXPECT_EQ(h - 1456.0f * k, volley[2 * k]->heading) << "minus " << k;
    }
    EXPECT_GT(volley[2]->heading, 0.0f);
    // Headings are not wrapped into 0 to 65535, so the move has to cope with negative ones. The
    // smaller y after a single move shows that these bullets climb.
    for (int k = 2; k <= 5; ++k) {
        BulletMaker* bullet = volley[2 * k];
        EXPECT_LT(bullet->heading, 0.0f);
        const float x = bullet->x;
        const float y = bullet->y;
        EXPECT_TRUE(bullet->move());
        EXPECT_GT(bullet->x, x) << "minus " << k;
        EXPECT_LT(bullet->y, y) << "minus " << k;
    }
}

TEST_F(BulletMakerTest, RingHeadingsCarrySinglePrecisionRounding)
{
    // A ring of 24 is spaced 65536 / 24 units apart, which a float cannot hold exactly. Multiples
    // that should land on a whole degree can come out just below it, and because the move works in
    // whole degrees, cutting off the fraction, such a bullet flies one degree off.
    const std::vector<BulletMaker*> ring = firstVolley(PATTERN_RINGS, 3);
    ASSERT_EQ(24u, ring.size());
    // The ring starts pointing right, whatever the emitter's heading.
    EXPECT_EQ(0.0f, ring[0]->heading);
    EXPECT_EQ(1.4f, ring[0]->speed);
    EXPECT_EQ(2.2f, ring[0]->speedLimit);

    // The 13th bullet, a hair short of 32768: degree 179, drifting down.
    BulletMaker* thirteenth = ring[12];
    EXPECT_LT(thirteenth->heading, 32768.0f);
    EXPECT_GT(thirteenth->heading, 32767.0f);
    const float y13 = thirteenth->y;
    thirteenth->move();
    // The sine of 179 degrees is 0.017452. The factor 1.5 is the starting 1.4 plus one
    // acceleration of 0.1, so the speed changes before the position does.
    EXPECT_NEAR(0.017452f * 1.5f, thirteenth->y - y13, 1e-4);

    // The 10th: degree 134, not 135.
    BulletMaker* tenth = ring[9];
    EXPECT_LT(tenth->heading, 24576.0f);
    const float x10 = tenth->x;
    const float y10 = tenth->y;
    tenth->move();
    // These are the cosine and sine of 134 degrees; at a true 135 the two would be equal in size.
    EXPECT_NEAR(-0.694658f * 1.5f, tenth->x - x10, 1e-4);
    EXPECT_NEAR(0.719340f * 1.5f, tenth->y - y10, 1e-4);
}

TEST_F(BulletMakerTest, RisingSniperLeavesTheFieldBeforeItsLastVolley)
{
    // Rising 3 per update from 140, the emitter is at -7 after 49 updates, still inside the margin
    // of 8, and at -10 after 50. It has 10 updates of life left then, so the volley due at life 1
    // is never fired.
    invader.y = 140.0f;
    BulletMaker* emitter = fire(PATTERN_SNIPERS, 5).at(0);
    std::vector<int> fired;
    for (int update = 1; update <= 49; ++update) {
        bool living = false;
        if (!step(emitter, &living).empty()) {
            fired.push_back(emitter->life);
        }
        ASSERT_TRUE(living) << "update " << update;
    }
    bool living = true;
    EXPECT_TRUE(step(emitter, &living).empty());
    EXPECT_FALSE(living);
    EXPECT_EQ(10, emitter->life);
    EXPECT_EQ(-10.0f, emitter->y);
    EXPECT_EQ((std::vector<int>{51, 41, 31, 21, 11}), fired);
}

TEST_F(BulletMakerTest, AnEmitterFiresOnTheUpdateItLeavesTheField)
{
    // Rising at 0.5 from y 7, it reaches y -8 (out, margin 8) with life 30,
    // a level-1 sniper's firing moment.
    invader.y = 7.0f;
    BulletMaker* emitter = fire(PATTERN_SNIPERS, 1).at(0);
    for (int update = 1; update < 30; ++update) {
        step(emitter);
    }
    bool living = true;
    const std::vector<BulletMaker*> volley = step(emitter, &living);
    // The answer is false, yet the volley is there: an emitter on its way out must still run its
    // firing step in that update. The bullet starts at the position outside the field.
    EXPECT_FALSE(living);
    EXPECT_EQ(30, emitter->life);
    ASSERT_EQ(1u, volley.size());
    EXPECT_EQ(-8.0f, volley[0]->y);
}

TEST_F(BulletMakerTest, ColumnEmitterDropsOnceAndLivesThreeUpdates)
{
    fire(PATTERN_COLUMN, 3);
    BulletMaker* emitter = list.head;
    // The life goes from 3 to 2 here; the drop comes when it reaches 1, on the second update.
    list.update();
    EXPECT_EQ(1, list.count);
    list.update();
    std::vector<BulletMaker*> members = membersOf(list);
    ASSERT_EQ(4u, members.size());
    const float speeds[] = {3.0f, 2.5f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(speeds[i], members[1 + i]->speed);
        EXPECT_EQ(16384.0f, members[1 + i]->heading);
        // The emitter was the last member when it fired, so the walk ended before reaching the new
        // bullets and they still stand at the invader's position.
        EXPECT_EQ(200.0f, members[1 + i]->x);
        EXPECT_EQ(400.0f, members[1 + i]->y);
    }
    list.update();
    EXPECT_EQ(emitter, list.head);
    EXPECT_EQ(4, list.count);
    // This update destroys the emitter, so from here on its pointer may only be compared, not
    // followed.
    list.update();
    EXPECT_NE(emitter, list.head);
    EXPECT_EQ(3, list.count);
}

TEST_F(BulletMakerTest, CoincidingSnipersFireEachVolleyTwice)
{
    fire(PATTERN_SNIPERS, 2);
    // The first volley comes at life 46, the 14th update.
    for (int i = 0; i < 13; ++i) {
        list.update();
    }
    EXPECT_EQ(2, list.count);
    // When the second emitter takes its turn, the first one's bullet is already behind it, so the
    // walk goes on into both bullets. Each moves once, which is why the pair still coincides.
    list.update();
    const std::vector<BulletMaker*> bullets = membersAfter(list, 2);
    ASSERT_EQ(2u, bullets.size());
    EXPECT_EQ(bullets[0]->x, bullets[1]->x);
    EXPECT_EQ(bullets[0]->y, bullets[1]->y);
    EXPECT_EQ(bullets[0]->heading, bullets[1]->heading);
    EXPECT_EQ(list.head->x, list.head->next->x);
    EXPECT_EQ(list.head->y, list.head->next->y);
}

TEST_F(BulletMakerTest, SecondRingEmitterIsNotCancelled)
{
    const std::vector<BulletMaker*> emitters = fire(PATTERN_RINGS, 3);
    ASSERT_EQ(2u, emitters.size());
    // Two emitters are in the list, but the 100 points for one member show that only the first was
    // cancelled.
    EXPECT_EQ(100, list.cancelAll());
    EXPECT_EQ(1.0f, emitters[1]->alpha);
    EXPECT_EQ(60, emitters[1]->life);
    EXPECT_EQ(CANCELLED_LIFE, emitters[0]->life);
}

// Everything that differs between two lists' contents, member by member.
using Snapshot = std::vector<std::tuple<float, float, float, float, float, float, int, int, int>>;

// Flattens the list to values in list order, so two snapshots are equal only if the members agree
// in number, order and state. It holds no pointers, so it stays usable after the list is cleared.
Snapshot snapshotOf(const BulletManage& list)
{
    Snapshot shot;
    for (BulletMaker* m : membersOf(list)) {
        shot.emplace_back(m->x, m->y, m->heading, m->headingOffset, m->speed, m->speedLimit, m->life,
                          m->behaviour, m->srcX);
    }
    return shot;
}

TEST_F(BulletMakerTest, LevelNineFightsExactlyLikeLevelFive)
{
    ship.x = 150.0f;  // off the straight line, so aiming matters
    for (int pattern = PATTERN_COLUMN; pattern <= PATTERN_RINGS; ++pattern) {
        SCOPED_TRACE(testing::Message() << "pattern " << pattern);
        Snapshot byLevel[2];
        const int levels[] = {5, 9};
        for (int i = 0; i < 2; ++i) {
            list.clear();
            fire(pattern, levels[i]);
            // Emitters live 60 updates at most and are gone on the 61st, so 62 leave only bullets
            // to compare, with all volleys fired.
            for (int update = 0; update < 62; ++update) {
                list.update();
            }
            byLevel[i] = snapshotOf(list);
        }
        // Two empty snapshots would also be equal, so this makes sure that there was something to
        // compare.
        EXPECT_FALSE(byLevel[0].empty());
        EXPECT_EQ(byLevel[0], byLevel[1]);
    }
}

TEST_F(BulletMakerTest, AFullListRefusesAndDestroysNewObjects)
{
    // Leaves two places: one for the fan emitter and one for a single bullet of its volley.
    for (int i = 0; i < BULLET_CAPACITY - 2; ++i) {
        list.add(standingBullet(10.0f, 10.0f));
    }
    fire(PATTERN_FAN, 1);
    EXPECT_EQ(BULLET_CAPACITY - 1, list.count);

    // The fan's volley of three finds room for its aimed bullet only.
    long before = liveAllocations();
    // The emitter is the newest member, so it is the tail, and at level 1 it fires on its first
    // update. Only one allocation may remain afterwards, which shows that the two refused bullets
    // were freed.
    EXPECT_EQ(1u, step(list.tail).size());
    EXPECT_EQ(BULLET_CAPACITY, list.count);
    EXPECT_EQ(before + 1, liveAllocations());

    // No emitter is born into a full list.
    before = liveAllocations();
    fire(PATTERN_SNIPERS, 2);
    EXPECT_EQ(BULLET_CAPACITY, list.count);
    EXPECT_EQ(before, liveAllocations());
}

TEST_F(BulletMakerTest, AllocationFailureInFireKeepsTheEmittersAlreadyMade)
{
    maker.setLevel(2);
    const long before = liveAllocations();
    {
        // Level 2 asks for two emitters. The first allocation succeeds and the second fails, and
        // fire has to return normally with the one it has.
        FailingAllocation failure(1);
        EXPECT_NO_THROW(maker.fire(PATTERN_SNIPERS));
        EXPECT_TRUE(failure.fired());
    }
    EXPECT_EQ(1, list.count);
    EXPECT_EQ(before + 1, liveAllocations());
    EXPECT_EQ(1u, membersOf(list).size());
}

}  // namespace
