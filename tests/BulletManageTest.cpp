/*
 * Checks the BulletManage list itself: adding up to its capacity, the update walk, collision with
 * the ship, cancelling, clearing and drawing. The list links its members in the order they were
 * added, owns them once accepted, and destroys them when they die, on clear or with itself.
 * Members may append to the list while it is walking them, so several tests fix which newcomers
 * are stepped in the same update. Allocation counts taken before and after show whether members
 * were freed.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "AllocationFailure.h"
#include "BulletMaker.h"
#include "BulletManage.h"
#include "BulletTestSupport.h"
#include "ShootingObject.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

// A column emitter at (x, y) standing still that drops `level` bullets on
// its next update (its life then reaches 1).
BulletMaker* columnAboutToDrop(BulletManage& list, float x, float y, int level)
{
    // Life 2 drops to 1 on the next update, which is the column's moment to fire. The emitter is
    // not added here: the caller does that, and so decides its place in the list and hands over
    // ownership.
    BulletMaker* emitter = standingBullet(x, y, 2);
    emitter->behaviour = BEHAVIOUR_COLUMN;
    emitter->setLevel(level);
    emitter->setBulletList(&list);
    return emitter;
}

TEST(BulletManage, EmptyListUpdatesNothingAndCollidesWithNothing)
{
    BulletManage list;
    EXPECT_FALSE(list.update());

    const ShootingObject ship = playerShipAt(200.0f, 400.0f);
    // A stale count goes in first to show that collide resets it even when there is nothing to
    // test.
    list.grazeCount = 7;
    EXPECT_FALSE(list.collide(ship));
    EXPECT_EQ(0, list.grazeCount);
    EXPECT_EQ(0, list.cancelAll());
}

TEST(BulletManage, AddRefusesThe801stMember)
{
    BulletManage list;
    for (int i = 0; i < BULLET_CAPACITY; ++i) {
        ASSERT_TRUE(list.add(standingBullet(10.0f, 10.0f)));
    }
    BulletMaker* head = list.head;
    BulletMaker* tail = list.tail;
    // A refused object still belongs to the caller, which is why the test deletes it at the end.
    // Its links must stay null, or it would point into a list that does not know it.
    BulletMaker* refused = standingBullet(10.0f, 10.0f);
    EXPECT_FALSE(list.add(refused));
    EXPECT_EQ(BULLET_CAPACITY, list.count);
    EXPECT_EQ(head, list.head);
    EXPECT_EQ(tail, list.tail);
    EXPECT_EQ(nullptr, refused->prev);
    EXPECT_EQ(nullptr, refused->next);
    EXPECT_EQ(BULLET_CAPACITY, static_cast<int>(membersOf(list).size()));
    delete refused;
}

TEST(BulletManage, UpdateUnlinksAndDestroysTheMembersThatDie)
{
    // Which of the members die in one update (life 0 dies on its first move).
    const std::vector<std::vector<bool>> cases = {
        {true},
        {true, false, false},
        {false, true, false},
        {false, false, true},
        {true, false, true},
        {true, true, true},
    };
    for (const std::vector<bool>& dies : cases) {
        SCOPED_TRACE(testing::Message() << "members " << dies.size() << ", first dies " << dies[0]);
        BulletManage list;
        std::vector<BulletMaker*> survivors;
        for (bool d : dies) {
            BulletMaker* member = standingBullet(100.0f, 100.0f, d ? 0 : 10);
            list.add(member);
            if (!d) {
                survivors.push_back(member);
            }
        }
        const long before = liveAllocations();
        // The answer is true even when every member dies in this walk; only a list that was empty
        // to begin with answers false.
        EXPECT_TRUE(list.update());
        EXPECT_EQ(survivors, membersOf(list));
        // The drop must equal the number of dead members: with {true, false, true}, two
        // allocations fewer.
        EXPECT_EQ(before - static_cast<long>(dies.size() - survivors.size()), liveAllocations());
        if (!survivors.empty()) {
            EXPECT_EQ(nullptr, list.head->prev);
            EXPECT_EQ(nullptr, list.tail->next);
        } else {
            EXPECT_EQ(nullptr, list.head);
            EXPECT_EQ(nullptr, list.tail);
        }
    }
}

TEST(BulletManage, MembersAppendedDuringTheWalkAreSteppedInIt)
{
    // The emitter comes first and has a member behind it. The walk goes on to that member and then
    // follows its link to the bullets that were just appended.
    BulletManage list;
    BulletMaker* emitter = columnAboutToDrop(list, 100.0f, 200.0f, 3);
    BulletMaker* other = standingBullet(50.0f, 50.0f);
    list.add(emitter);
    list.add(other);

    list.update();
    const std::vector<BulletMaker*> members = membersOf(list);
    ASSERT_EQ(5u, members.size());
    EXPECT_EQ(emitter, members[0]);
    EXPECT_EQ(other, members[1]);
    // Dropped straight down at 3.0, 2.5 and 2.0, and already moved once.
    const float moved[] = {3.0f, 2.5f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(200.0f + moved[i], members[2 + i]->y) << "bullet " << i;
        // A fresh bullet has life 3600, so 3599 means exactly one move in this walk.
        EXPECT_EQ(3599, members[2 + i]->life) << "bullet " << i;
    }
}

// With the emitter last, its next link is still null when its turn begins, and the walk ends
// there. This fits a walk that picks up the next member before stepping the current one, which it
// also needs because a dying member is destroyed.
TEST(BulletManage, MembersAppendedByTheLastMemberWaitForTheNextUpdate)
{
    BulletManage list;
    BulletMaker* other = standingBullet(50.0f, 50.0f);
    BulletMaker* emitter = columnAboutToDrop(list, 100.0f, 200.0f, 3);
    list.add(other);
    list.add(emitter);

    list.update();
    std::vector<BulletMaker*> members = membersOf(list);
    ASSERT_EQ(5u, members.size());
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(200.0f, members[i]->y) << "member " << i;
        EXPECT_EQ(3600, members[i]->life) << "member " << i;
    }

    // Now the three bullets are ordinary members: the fastest moves from 200 to 203.
    list.update();
    members = membersOf(list);
    EXPECT_FLOAT_EQ(203.0f, members[2]->y);
    EXPECT_EQ(3599, members[2]->life);
}

TEST(BulletManage, CollideTellsHitsFromGrazes)
{
    // Ship radii 1 and 4, bullets 4 and 11: a bullet 12 units away on a
    // diagonal grazes (sum 15) without hitting (sum 5).
    const ShootingObject ship = playerShipAt(200.0f, 400.0f);
    // The square root of 8.49 squared twice is about 12.007, between the hit reach of 5 and the
    // graze reach of 15.
    const float diagonal = 8.49f;

    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> offsets;  // bullets, from the ship
        bool hit;
        int grazes;
    };
    // An offset of exactly 5 counts as a hit, so touching circles make contact. At 16 the bullet
    // is past the graze reach of 15.
    const Case cases[] = {
        {"a bullet on the ship hits and does not graze", {{0.0f, 0.0f}}, true, 0},
        {"a bullet touching the hit circles hits", {{5.0f, 0.0f}}, true, 0},
        {"a near miss grazes", {{diagonal, diagonal}}, false, 1},
        {"two hits answer one true", {{0.0f, 0.0f}, {3.0f, 0.0f}}, true, 0},
        {"hits and grazes together",
         {{diagonal, diagonal}, {0.0f, 0.0f}, {-diagonal, diagonal}, {0.0f, 100.0f}},
         true,
         2},
        {"a distant bullet does nothing", {{0.0f, 16.0f}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulletManage list;
        std::vector<BulletMaker*> bullets;
        for (const auto& offset : c.offsets) {
            bullets.push_back(standingBullet(ship.x + offset.first, ship.y + offset.second));
            list.add(bullets.back());
        }
        EXPECT_EQ(c.hit, list.collide(ship));
        EXPECT_EQ(c.grazes, list.grazeCount);
        // Only a graze clears the flag; a hit leaves the bullet as it was.
        int cleared = 0;
        for (BulletMaker* bullet : bullets) {
            cleared += bullet->grazeEnabled == 0 ? 1 : 0;
        }
        EXPECT_EQ(c.grazes, cleared);
        // A graze counts once in a bullet's life.
        EXPECT_EQ(c.hit, list.collide(ship));
        EXPECT_EQ(0, list.grazeCount);
    }
}

TEST(BulletManage, MembersThatCannotHitNeitherHitNorGraze)
{
    const ShootingObject ship = playerShipAt(200.0f, 400.0f);
    BulletManage list;
    BulletMaker* onShip = standingBullet(200.0f, 400.0f);
    // An offset of (8, 8) is about 11.3 units, well within the graze reach of 15, so only the
    // cleared hit flag keeps this one from grazing.
    BulletMaker* nearShip = standingBullet(208.0f, 408.0f);
    onShip->hitEnabled = 0;
    nearShip->hitEnabled = 0;
    list.add(onShip);
    list.add(nearShip);
    EXPECT_FALSE(list.collide(ship));
    EXPECT_EQ(0, list.grazeCount);
    // The graze flag is still set, so the member was passed over and not counted and dropped.
    EXPECT_EQ(1, nearShip->grazeEnabled);
}

TEST(BulletManage, CancelAllPaysForEveryBulletThatCanStillHitOnce)
{
    BulletManage list;
    std::vector<BulletMaker*> bullets;
    for (int i = 0; i < 3; ++i) {
        bullets.push_back(standingBullet(100.0f + 10.0f * i, 100.0f));
        list.add(bullets.back());
    }
    BulletMaker maker;
    maker.setBulletList(&list);
    // Puts 20 fragments that cannot hit behind the three bullets, to show that cancelling neither
    // pays for them nor changes them.
    maker.burst(BURST_INVADER, 300.0f, 300.0f);
    ASSERT_EQ(23, list.count);

    // Three bullets at 100 points each. The second call further down gives 0, because the first
    // one cleared their hit flags.
    EXPECT_EQ(300, list.cancelAll());
    for (BulletMaker* bullet : bullets) {
        EXPECT_EQ(CANCELLED_ALPHA, bullet->alpha);
        EXPECT_EQ(0, bullet->hitEnabled);
        EXPECT_EQ(CANCELLED_LIFE, bullet->life);
    }
    const std::vector<BulletMaker*> debris = membersAfter(list, 3);
    for (BulletMaker* fragment : debris) {
        EXPECT_FLOAT_EQ(0.5f, fragment->alpha);
        EXPECT_EQ(20, fragment->life);
    }
    EXPECT_EQ(0, list.cancelAll());

    // Cancelled bullets fly on, faded, for their last updates.
    for (int i = 0; i < CANCELLED_LIFE; ++i) {
        list.update();
    }
    // A member with life n survives n updates and goes on the next one. The fragments started with
    // 20, so these counts hold only as long as CANCELLED_LIFE is below 20.
    EXPECT_EQ(3 + 20, list.count);
    list.update();
    EXPECT_EQ(20, list.count);
}

TEST(BulletManage, ClearDestroysEveryMemberAndKeepsTheGrazeCount)
{
    BulletManage list;
    const long before = liveAllocations();
    for (int i = 0; i < 5; ++i) {
        list.add(standingBullet(100.0f, 100.0f));
    }
    list.grazeCount = 4;
    list.clear();
    EXPECT_EQ(before, liveAllocations());
    EXPECT_EQ(0, list.count);
    EXPECT_EQ(nullptr, list.head);
    EXPECT_EQ(nullptr, list.tail);
    // Clearing removes members only; the graze count changes when collide runs.
    EXPECT_EQ(4, list.grazeCount);

    // Still usable afterwards.
    BulletMaker* member = standingBullet(100.0f, 100.0f);
    EXPECT_TRUE(list.add(member));
    EXPECT_EQ(std::vector<BulletMaker*>{member}, membersOf(list));
}

TEST(BulletManage, DestructorDestroysEveryMember)
{
    // Taken before the list exists, so the count can return to this value only if the list frees
    // all five members as it goes out of scope.
    const long before = liveAllocations();
    {
        BulletManage list;
        for (int i = 0; i < 5; ++i) {
            list.add(standingBullet(100.0f, 100.0f));
        }
    }
    EXPECT_EQ(before, liveAllocations());
}

TEST(BulletManage, DrawAllDrawsEveryMemberOldestFirst)
{
    RendererSession session;
    SpriteRenderer* renderer = session.renderer;
    ASSERT_NE(nullptr, renderer);
    BulletManage list;
    const int xs[] = {40, 80, 120};
    for (int x : xs) {
        BulletMaker* bullet = standingBullet(static_cast<float>(x), 100.0f);
        bullet->setRenderer(renderer);
        list.add(bullet);
    }
    BulletMaker* hidden = standingBullet(200.0f, 100.0f);
    hidden->setRenderer(renderer);
    hidden->visible = 0;
    list.add(hidden);

    // Starts the claim count afresh, so the checks below see only the records of the next drawAll.
    resetEntries(renderer);
    // The hidden member's draw is called but claims no record.
    EXPECT_EQ(4, list.drawAll());
    ASSERT_EQ(3, renderer->claimCount);
    for (int i = 0; i < 3; ++i) {
        // The entries follow the order of adding: x 40 gives 17, 80 gives 37 and 120 gives 57.
        EXPECT_EQ(xs[i] / 2 - 3, renderer->entries[i]->x);
    }

    while (list.count < BULLET_CAPACITY) {
        list.add(standingBullet(10.0f, 10.0f));
    }
    // The fillers were made without a renderer, and each member draws through its own pointer, so
    // it has to be set before drawAll.
    for (BulletMaker* m : membersOf(list)) {
        m->setRenderer(renderer);
    }
    resetEntries(renderer);
    EXPECT_EQ(BULLET_CAPACITY, list.drawAll());
    // The hidden bullet from the first half is still a member, so one record fewer than the
    // capacity is claimed.
    EXPECT_EQ(BULLET_CAPACITY - 1, renderer->claimCount);
}

TEST(BulletManage, AllocationFailureInABehaviourEndsTheWalkAndLosesNothing)
{
    // A level-5 fan emitter about to fire 11 bullets, followed by two members.
    ShootingObject ship;
    ship.x = 200.0f;
    ship.y = 440.0f;
    BulletManage list;
    // A level-5 fan fires every 12 updates, at lives 49, 37, 25, 13 and 1, so starting from 14
    // makes the very next update a firing one.
    BulletMaker* fan = standingBullet(200.0f, 100.0f, 14);  // fires when its life reaches 13
    fan->behaviour = BEHAVIOUR_FAN;
    fan->setLevel(5);
    fan->setTarget(&ship);
    fan->setBulletList(&list);
    BulletMaker* second = standingBullet(50.0f, 50.0f, 10);
    BulletMaker* third = standingBullet(60.0f, 60.0f, 10);
    // A speed of its own makes it visible whether this member was stepped: it moves one unit to
    // the right per update.
    second->speed = 1.0f;
    list.add(fan);
    list.add(second);
    list.add(third);

    const long before = liveAllocations();
    bool answer;
    {
        // Three bullets are made and the fourth allocation fails. The update has to absorb that
        // and return normally, since nothing here catches an exception.
        FailingAllocation failure(3);
        answer = list.update();
        EXPECT_TRUE(failure.fired());
    }
    // Read before the vector below is built, so that its storage cannot enter the count.
    const long after = liveAllocations();
    EXPECT_TRUE(answer);
    // The three bullets made before the failure are kept; the fan stays.
    std::vector<BulletMaker*> members = membersOf(list);
    ASSERT_EQ(6u, members.size());
    EXPECT_EQ(fan, members[0]);
    EXPECT_EQ(13, fan->life);
    EXPECT_EQ(before + 3, after);
    // The walk ended at the fan: the others were not stepped.
    EXPECT_EQ(10, second->life);
    EXPECT_EQ(50.0f, second->x);
    EXPECT_EQ(10, third->life);
    for (int i = 3; i < 6; ++i) {
        // The fan had members behind it, so in a complete walk these bullets would have been
        // stepped too. The untouched 3600 confirms that it was cut short.
        EXPECT_EQ(3600, members[i]->life);
    }

    // The next update steps everyone; the fan's volley is not repeated.
    EXPECT_TRUE(list.update());
    members = membersOf(list);
    ASSERT_EQ(6u, members.size());
    EXPECT_EQ(12, fan->life);
    EXPECT_EQ(9, second->life);
    EXPECT_FLOAT_EQ(51.0f, second->x);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(3599, members[i]->life);
    }
}

}  // namespace
