// Once the game has started, an update allocates nothing but the bullets,
// emitters and debris its rules create (each a member of the bullet list),
// and presenting a frame allocates nothing at all. Checked over golden
// scripts, with a frame presented after every update.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationFailure.h"
#include "BasicSystem.h"
#include "BulletMaker.h"
#include "BulletManage.h"
#include "GameApp.h"
#include "GameDirector.h"
#include "MallocCount.h"
#include "ReplayDriver.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"
#include "TraceRun.h"
#include "InputScript.h"

namespace {

struct Totals {
    long updates = 0;
    long created = 0;  // list members made by the rules
    long presents = 0;
};

// Replays a golden script; every failure names the update.
Totals replay(const std::string& name)
{
    Totals totals;
    ScratchDir dir;
    writeStandInTextures();
    std::vector<ScriptChange> changes;
    std::string error;
    EXPECT_TRUE(InputScript::read(std::string(ORV_GOLDEN_DIR) + "/" + name, changes, error)) << error;
    ReplayDriver driver;
    EXPECT_TRUE(driver.open(error)) << error;
    if (changes.empty() || driver.director() == nullptr) {
        return totals;
    }
    // The replay driver writes down each sound request as text; the game
    // itself only hands the number to the mixer.
    driver.shell.host->facade->cueListener = nullptr;
    SpriteRenderer* renderer = driver.shell.renderer;
    const BulletManage* bullets = driver.director()->bullets;
    // The test program keeps a copy of every frame shown (SdlFixtures); its
    // buffer is made on the first one.
    present(renderer);

    std::uint32_t word = 0;
    size_t next = 0;
    for (long tick = 1; tick <= changes.back().tick; ++tick) {
        if (next < changes.size() && changes[next].tick == tick) {
            word = changes[next].word;
            ++next;
        }
        const long calls = allocationCalls();
        const long bytes = allocatedBytes();
        const long live = liveAllocations();
        const int members = bullets->count;
        driver.step(word);
        const long made = allocationCalls() - calls;
        // Every allocation is a list member (refused ones included, which
        // the list's creators destroy at once), and what the update keeps is
        // exactly what the list gained: nothing else is held or let go.
        EXPECT_EQ(allocatedBytes() - bytes, made * static_cast<long>(sizeof(BulletMaker))) << "update " << tick;
        EXPECT_EQ(liveAllocations() - live, bullets->count - members) << "update " << tick;
        totals.created += made;

        const long callsBefore = allocationCalls();
        const long mallocsBefore = mallocCalls();
        present(renderer);
        EXPECT_EQ(allocationCalls(), callsBefore) << "present after update " << tick;
        EXPECT_EQ(mallocCalls(), mallocsBefore) << "present after update " << tick;
        ++totals.presents;
        ++totals.updates;
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    return totals;
}

TEST(UpdateAllocation, OnlyTheRulesBulletsAllocateAndPresentNothing)
{
    // Kills with their debris, rings and fans, a level clear; then a game
    // over and the way back to the title.
    const Totals clear = replay("level-clear-cancels-bullets.script");
    const Totals over = replay("game-over-back-to-title.script");
    EXPECT_GT(clear.updates, 2000);
    EXPECT_GT(over.updates, 300);
    // The rules did create members, and the count above saw them.
    EXPECT_GT(clear.created, 200);
    if (!mallocCounted()) {
        std::printf("malloc calls are not counted in this build; operator new ones are\n");
    }
}

}  // namespace
