// Failed allocations over one busy update at level 5: several hundred
// bullets, debris in flight, the convoy choosing a pattern and the shot
// killing an invader (a new burst) in the same update. For every N, the N-th
// allocation of that update fails; the update must come back normally, the
// list stay whole and nothing leak.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "AllocationFailure.h"
#include "BasicSystem.h"
#include "BulletMaker.h"
#include "BulletManage.h"
#include "BulletTestSupport.h"
#include "GameApp.h"
#include "ConvoyManage.h"
#include "GameDirector.h"
#include "GameShell.h"
#include "MathHelpers.h"
#include "MyShipManage.h"
#include "MyShotManage.h"
#include "ReplayDriver.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

const int BUSY_LEVEL = 5;
const int INVADERS_LEFT = 12;  // 15 or fewer: all four patterns in play
const int BULLETS_WANTED = 300;
const int RUN_UP_LIMIT = 3000;
const int SEED = 4242;
const int VOLLEY_UPDATE = 11;

// A director of its own on the driver's facade, played to the busy update.
class BusyGame {
public:
    explicit BusyGame(BasicSystem* facade)
    {
        seedRandom(SEED);
        director.setBasicSystem(facade);
        director.build();
        director.level = BUSY_LEVEL;
        director.startLevel();
        director.state = STATE_PLAY;
        // Grazes still count, but nothing ends the game.
        director.ship->hitEnabled = 0;
        for (int i = INVADERS_LEFT; i < INVADER_COUNT; ++i) {
            EnemyObject& invader = director.convoy->invaders[i];
            invader.alive = 0;
            invader.visible = 0;
            invader.hitEnabled = 0;
        }
        for (int update = 0; update < RUN_UP_LIMIT && director.bullets->count < BULLETS_WANTED; ++update) {
            tick();
        }
        // Two ring emitters and a fan, launched now, volley in the busy
        // update, the 11th from now: their life runs from 60 to 49, which is
        // 1 modulo both the ring period (16) and the fan period (12) at
        // level 5.
        BulletMaker& gun = *director.convoy->bulletMaker;
        gun.setSource(&director.convoy->invaders[0]);
        gun.fire(PATTERN_RINGS);
        gun.fire(PATTERN_FAN);
        for (int update = 1; update <= VOLLEY_UPDATE - 1; ++update) {
            if (update == VOLLEY_UPDATE - 3) {
                // Debris of an earlier kill, still flying.
                const EnemyObject& first = director.convoy->invaders[0];
                gun.burst(BURST_INVADER, first.x, first.y);
            }
            tick();
        }
        // The convoy chooses a pattern in the busy update...
        ConvoyManage& convoy = *director.convoy;
        const int period = convoy.firePeriod();
        convoy.fireTimer += period - 1 - convoy.fireTimer % period;
        // ...and the shot meets the first living invader (a march step of 6
        // or 8 units keeps it well inside the 12-unit reach of their circles).
        for (int i = 0; i < INVADER_COUNT; ++i) {
            const EnemyObject& invader = convoy.invaders[i];
            if (invader.alive == 1 && invader.dying == 0) {
                target = i;
                break;
            }
        }
        MyShotManage& shot = *director.shot;
        shot.fire(*director.ship);
        shot.x = convoy.invaders[target].x;
        shot.y = convoy.invaders[target].y + 2.0f;
    }

    bool tick()
    {
        director.basicSystem->beginUpdate();
        return director.tick();
    }

    GameDirector director;
    int target = -1;
};

// Each member's life before the update, by address.
std::map<const BulletMaker*, int> livesOf(const BulletManage& list)
{
    std::map<const BulletMaker*, int> lives;
    for (const BulletMaker* m : membersOf(list)) {
        lives[m] = m->life;
    }
    return lives;
}

class BusyUpdateAllocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(driver.open(error)) << error;
        // The tool's cue log allocates; the game itself is what is tested.
        facade()->cueListener = nullptr;
    }

    BasicSystem* facade() { return driver.shell.host->facade; }

    ScratchDir dir;
    ReplayDriver driver;
};

TEST_F(BusyUpdateAllocation, EveryFailedAllocationLeavesAWholeListAndNoLeak)
{
    long allocations = -1;
    int checked = 0;
    for (long n = 0; allocations < 0; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        const long baseline = liveAllocations();
        {
            BusyGame game(facade());
            GameDirector& d = game.director;
            ASSERT_GE(game.target, 0);
            ASSERT_GE(d.bullets->count, BULLETS_WANTED) << "the run-up made too few bullets";
            const std::map<const BulletMaker*, int> before = livesOf(*d.bullets);
            const int scoreBefore = d.score;
            const long liveBefore = liveAllocations();
            const int countBefore = d.bullets->count;

            bool fired = false;
            bool answer = false;
            {
                FailingAllocation failure(n);
                try {
                    answer = game.tick();
                } catch (...) {
                    ADD_FAILURE() << "an exception left the update";
                }
                fired = failure.fired();
            }
            if (!fired) {
                // n is past the update's last allocation: all were tried.
                allocations = n;
            }

            EXPECT_TRUE(answer);
            EXPECT_EQ(d.state, STATE_PLAY);
            // The kill scored and its freeze began whatever failed.
            EXPECT_EQ(d.convoy->invaders[game.target].dying, 1);
            EXPECT_GE(d.score - scoreBefore, d.convoy->invaders[game.target].points);
            EXPECT_EQ(d.shot->hitHold, KILL_FREEZE_TICKS);

            // Whole links, within the capacity; every block made and not
            // freed is a member.
            EXPECT_EQ(liveAllocations() - liveBefore, static_cast<long>(d.bullets->count - countBefore));
            const std::vector<BulletMaker*> members = membersOf(*d.bullets);
            EXPECT_LE(d.bullets->count, BULLET_CAPACITY);

            // The update walk steps members oldest first: those it reached
            // before a failure lost a life, the rest are as they were.
            bool reachedAll = true;
            for (const BulletMaker* m : members) {
                const auto old = before.find(m);
                if (old == before.end()) {
                    continue;
                }
                const bool wasStepped = m->life == old->second - 1;
                EXPECT_TRUE(wasStepped || m->life == old->second) << "life " << old->second << " to " << m->life;
                if (wasStepped) {
                    EXPECT_TRUE(reachedAll) << "a member was stepped after one the walk missed";
                } else {
                    reachedAll = false;
                }
            }

            // The update drew every member (the list draws after the rest).
            EXPECT_GE(d.basicSystem->renderer->claimCount, d.bullets->count);
        }
        EXPECT_EQ(liveAllocations(), baseline) << "the director left blocks behind";
        ++checked;
        ASSERT_LT(n, 5000) << "the update never stopped allocating";
    }
    // A busy update indeed: a pattern, a burst of 20, two rings of 36 and a
    // fan of 11.
    EXPECT_GE(allocations, 1 + 20 + 2 * 36 + 11);
    std::printf("%ld allocations in the busy update, each failed in turn\n", allocations);
    EXPECT_EQ(checked, allocations + 1);
}

}  // namespace
