// The frame loop's timing, driven by a fake clock: updates and presenting
// take as long as each case says, sleeping moves the clock on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameLoop.h"

namespace {

struct FakeShell {
    FakeShell(unsigned int tick, unsigned int present, unsigned int start = 0)
        : clock(start), tickMs(tick), presentMs(present)
    {
    }

    unsigned int clock;
    unsigned int tickMs;
    unsigned int presentMs;
    int quitAtPoll = -1;      // the poll (counted from 1) that sees a quit request
    int falseAtTick = -1;     // the tick (counted from 1) that answers false
    bool quit = false;
    int polls = 0;
    int ticks = 0;
    std::vector<std::string> log;

    FrameServices services()
    {
        FrameServices s;
        s.context = this;
        s.now = [](void* c) { return self(c).clock; };
        s.sleep = [](void* c, unsigned int ms) {
            self(c).clock += ms;
            self(c).log.push_back("sleep " + std::to_string(ms));
        };
        s.poll = [](void* c) {
            FakeShell& f = self(c);
            ++f.polls;
            f.quit = f.polls == f.quitAtPoll;
            f.log.push_back("poll");
        };
        s.quitRequested = [](void* c) { return self(c).quit; };
        s.tick = [](void* c) {
            FakeShell& f = self(c);
            ++f.ticks;
            f.clock += f.tickMs;
            f.log.push_back("tick");
            return f.ticks != f.falseAtTick;
        };
        s.present = [](void* c) {
            self(c).clock += self(c).presentMs;
            self(c).log.push_back("present");
        };
        return s;
    }

    // Runs one frame and answers how many updates it ran.
    int frame(FrameLoop& loop, bool* goOn = nullptr)
    {
        const int before = ticks;
        log.clear();
        const bool result = loop.runFrame();
        if (goOn != nullptr) {
            *goOn = result;
        }
        return ticks - before;
    }

    static FakeShell& self(void* c) { return *static_cast<FakeShell*>(c); }
};

// Runs frames until the fake clock has moved `ms` on from where it stood and
// answers the number of updates run. After every frame the updates match
// the real time gone by within one update, or, after a frame whose updates
// and present took longer than 16 ms, within that frame's length; and every
// frame presents once and sleeps at most once.
int updatesOver(FakeShell& shell, FrameLoop& loop, unsigned int ms)
{
    const unsigned int begin = shell.clock;
    const int ticksBefore = shell.ticks;
    while (shell.clock - begin < ms) {
        const unsigned int frameBegin = shell.clock;
        shell.frame(loop);
        unsigned int slept = 0;
        int presents = 0;
        int sleeps = 0;
        for (const std::string& entry : shell.log) {
            presents += entry == "present";
            if (entry.rfind("sleep ", 0) == 0) {
                ++sleeps;
                slept += static_cast<unsigned int>(std::stoi(entry.substr(6)));
            }
        }
        EXPECT_EQ(presents, 1);
        EXPECT_LE(sleeps, 1);
        const int busy = static_cast<int>(shell.clock - frameBegin - slept);
        const int behind = static_cast<int>(shell.clock - begin) - (shell.ticks - ticksBefore) * TICK_MS;
        EXPECT_LE(std::abs(behind), std::max(TICK_MS, busy)) << "after update " << shell.ticks;
    }
    return shell.ticks - ticksBefore;
}

TEST(FrameLoop, OneUpdatePerSixteenMillisecondsWhateverPresentingCosts)
{
    struct Case {
        const char* name;
        unsigned int tickMs, presentMs;
        int within;  // updates of 625
    };
    const Case cases[] = {
        // Updates and presenting fit in 16 ms: one update a frame, and the
        // sleep fills the frame up to 16 ms.
        {"updates 3 ms, presenting 8 ms", 3, 8, 1},
        {"instant", 0, 0, 1},
        {"updates 15 ms, presenting 1 ms", 15, 1, 1},
        // One update and the present take 18 ms: every eighth frame or so
        // runs two updates to make up the 2 ms each frame is late.
        {"updates 10 ms, presenting 8 ms", 10, 8, 1},
        // Presenting alone takes longer than an update: frames of several
        // updates each, and when the 10 s are up the last frame's time is
        // still to be made up by the next.
        {"updates 3 ms, presenting 40 ms", 3, 40, 4},
        {"updates 1 ms, presenting 200 ms", 1, 200, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeShell shell(c.tickMs, c.presentMs, 1000);
        FrameLoop loop(shell.services());
        loop.start();
        const int updates = updatesOver(shell, loop, 10000);
        EXPECT_NEAR(updates, 625, c.within);
    }
}

TEST(FrameLoop, UnevenFramesKeepTheRate)
{
    // Every fifth present takes 45 ms, the others 2 ms, and the clock wraps
    // around on the way.
    FakeShell shell(2, 0, 0xFFFFF000u);
    FrameLoop loop(shell.services());
    loop.start();
    int frames = 0;
    const unsigned int begin = shell.clock;
    while (shell.clock - begin < 10000) {
        shell.presentMs = ++frames % 5 == 0 ? 45 : 2;
        EXPECT_NEAR((shell.ticks + shell.frame(loop)) * TICK_MS, static_cast<int>(shell.clock - begin),
                    2 * TICK_MS);
    }
    EXPECT_NEAR(shell.ticks, 625, 1);
}

TEST(FrameLoop, OneFramesLogFollowsItsTimes)
{
    struct Case {
        const char* name;
        unsigned int startClock;
        unsigned int tickMs, presentMs;
        std::vector<std::string> log;  // of a one-update frame
        int nextUpdates;
    };
    const Case cases[] = {
        {"fast frame", 1000, 3, 5, {"poll", "tick", "present", "sleep 8"}, 1},
        // 18 ms: no sleep, and 2 ms carried, short of a second update.
        {"slow present", 1000, 10, 8, {"poll", "tick", "present"}, 1},
        // 35 ms: 19 ms behind, one extra update and 3 ms carried.
        {"slow updates", 1000, 20, 15, {"poll", "tick", "present"}, 2},
        {"exactly one tick", 1000, 16, 0, {"poll", "tick", "present"}, 1},
        {"one ms to spare", 1000, 15, 0, {"poll", "tick", "present", "sleep 1"}, 1},
        {"instant", 1000, 0, 0, {"poll", "tick", "present", "sleep 16"}, 1},
        {"clock wrapping", 0xFFFFFFF8u, 20, 15, {"poll", "tick", "present"}, 2},
    };
    for (const Case& c : cases) {
        FakeShell shell(c.tickMs, c.presentMs, c.startClock);
        FrameLoop loop(shell.services());
        loop.start();
        bool goOn = false;
        EXPECT_EQ(shell.frame(loop, &goOn), 1) << c.name;
        EXPECT_TRUE(goOn) << c.name;
        EXPECT_EQ(shell.log, c.log) << c.name;
        EXPECT_EQ(shell.frame(loop), c.nextUpdates) << c.name;
    }
}

TEST(FrameLoop, TheRemainderIsCarriedToTheNextFrames)
{
    // Frames of 20 ms: each is 4 ms late, and every fourth frame the four
    // 4 ms add up to one more update.
    FakeShell shell(5, 15);
    FrameLoop loop(shell.services());
    loop.start();
    std::vector<int> runs;
    for (int i = 0; i < 6; ++i) {
        runs.push_back(shell.frame(loop));
    }
    EXPECT_EQ(runs, (std::vector<int>{1, 1, 1, 1, 2, 1}));
}

TEST(FrameLoop, StartUpTimeIsMadeUpByTheSecondFrame)
{
    FakeShell shell(12, 8, 5000);
    FrameLoop loop(shell.services());
    loop.start();
    shell.clock += 480;  // creating the host
    EXPECT_EQ(shell.frame(loop), 1);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"poll", "tick", "present"}));
    // 500 ms since the clock started call for 31 updates and 4 ms: with the
    // first frame's one, 32 updates by the end of the second frame, which
    // then waits 12 ms rather than 16 for the 4 ms carried.
    shell.tickMs = 0;
    shell.presentMs = 0;
    EXPECT_EQ(shell.frame(loop), 31);
    EXPECT_EQ(shell.polls, 32);
    EXPECT_EQ(shell.log.back(), "sleep 12");
    EXPECT_EQ(shell.frame(loop), 1);
    EXPECT_EQ(shell.log.back(), "sleep 16");
}

TEST(FrameLoop, ALongStallCatchesUpAtMost32Updates)
{
    FakeShell shell(2, 3);
    FrameLoop loop(shell.services());
    loop.start();
    updatesOver(shell, loop, 1000);
    // The process is stopped for 10 s in the middle of a present.
    shell.presentMs = 10000;
    EXPECT_EQ(shell.frame(loop), 1);
    shell.tickMs = 0;
    shell.presentMs = 0;
    EXPECT_EQ(shell.frame(loop), MAX_FRAME_UPDATES);
    shell.tickMs = 2;
    shell.presentMs = 3;
    // The rest of the 10 s is dropped, not carried: the game goes on at one
    // update per 16 ms from here.
    EXPECT_EQ(shell.frame(loop), 1);
    EXPECT_EQ(updatesOver(shell, loop, 1600), 100);
}

TEST(FrameLoop, QuitAfterTheFirstOfThreeUpdatesEndsTheLoop)
{
    FakeShell shell(20, 30);
    FrameLoop loop(shell.services());
    loop.start();
    EXPECT_EQ(shell.frame(loop), 1);  // 34 ms behind: the next frame plans 3 updates
    EXPECT_EQ(loop.plannedUpdates, 3);
    shell.presentMs = 5;
    shell.quitAtPoll = shell.polls + 1;
    bool goOn = true;
    EXPECT_EQ(shell.frame(loop, &goOn), 1);
    // The other two are dropped with the time they stood for; the frame is
    // still shown, and counts as on time from the quit: it waits out the
    // rest of the update's 16 ms.
    EXPECT_EQ(shell.log, (std::vector<std::string>{"poll", "tick", "present", "sleep 11"}));
    EXPECT_FALSE(goOn);
}

TEST(FrameLoop, TickAnsweringFalseOnlyEndsThatFramesUpdates)
{
    FakeShell shell(20, 30);
    FrameLoop loop(shell.services());
    loop.start();
    EXPECT_EQ(shell.frame(loop), 1);
    shell.falseAtTick = shell.ticks + 1;
    shell.presentMs = 5;
    bool goOn = false;
    EXPECT_EQ(shell.frame(loop, &goOn), 1);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"poll", "tick", "present", "sleep 11"}));
    EXPECT_TRUE(goOn);
    // No time is owed from before the false answer: one update.
    EXPECT_EQ(shell.frame(loop), 1);
}

TEST(FrameLoop, QuitSeenByTheLastUpdateStillEndsTheLoop)
{
    FakeShell shell(3, 0);
    FrameLoop loop(shell.services());
    loop.start();
    shell.quitAtPoll = 1;
    bool goOn = true;
    EXPECT_EQ(shell.frame(loop, &goOn), 1);
    EXPECT_FALSE(goOn);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"poll", "tick", "present", "sleep 16"}));
}

}  // namespace

// The page's animation frames: the browser calls back at the display's
// rate, at times it chooses, and the loop never sleeps.
struct DisplayRun {
    int updates = 0;
    int callbacks = 0;
    int presents = 0;
    int mostInOneCallback = 0;
};

// Calls runDue at `hz` for `ms` from the shell's clock, each callback at its
// refresh time in whole milliseconds (the work done inside moves the clock
// on, as it would). After every callback the updates match the real time
// gone by within one update.
DisplayRun callbacksOver(FakeShell& shell, FrameLoop& loop, double hz, unsigned int ms)
{
    DisplayRun run;
    const unsigned int begin = shell.clock;
    const int ticksBefore = shell.ticks;
    for (int i = 1; 1000.0 * i / hz <= ms; ++i) {
        shell.clock = begin + static_cast<unsigned int>(1000.0 * i / hz);
        shell.log.clear();
        const int ran = loop.runDue();
        EXPECT_EQ(ran, static_cast<int>(std::count(shell.log.begin(), shell.log.end(), "tick")));
        EXPECT_EQ(std::count(shell.log.begin(), shell.log.end(), "sleep 0"), 0);
        const int presents = static_cast<int>(std::count(shell.log.begin(), shell.log.end(), "present"));
        EXPECT_EQ(presents, ran > 0 ? 1 : 0) << "callback " << i;
        run.presents += presents;
        run.updates += ran;
        run.mostInOneCallback = std::max(run.mostInOneCallback, ran);
        ++run.callbacks;
        const int behind = static_cast<int>(shell.clock - begin) - (shell.ticks - ticksBefore) * TICK_MS;
        EXPECT_LE(std::abs(behind), TICK_MS) << hz << " Hz, callback " << i;
    }
    return run;
}

TEST(FrameLoop, AnimationFramesKeep62AndAHalfUpdatesASecondAtEveryRate)
{
    struct Case {
        double hz;
        int mostInOneCallback;
    };
    // Below 62.5 Hz some callbacks run two updates; above it none runs more
    // than one, and the rest present nothing new.
    const Case cases[] = {{60, 2}, {75, 1}, {120, 1}, {144, 1}, {59.94, 2}, {30, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz");
        FakeShell shell(1, 2, 1000);
        FrameLoop loop(shell.services());
        loop.start();
        const DisplayRun run = callbacksOver(shell, loop, c.hz, 10000);
        EXPECT_NEAR(run.updates, 625, 1);
        EXPECT_EQ(run.mostInOneCallback, c.mostInOneCallback);
        EXPECT_EQ(run.presents, std::min(run.callbacks, run.updates));
    }
}

TEST(FrameLoop, AnimationFramesAfterAStallOrARestart)
{
    // Instant updates: the 32 of a catch-up take no time of their own.
    FakeShell shell(0, 0, 1000);
    FrameLoop loop(shell.services());
    loop.start();
    callbacksOver(shell, loop, 60, 1000);
    // The browser skipped callbacks for 2 s: at most 32 updates catch up,
    // the rest of the time is dropped, and the rate goes on.
    shell.clock += 2000;
    EXPECT_EQ(loop.runDue(), MAX_FRAME_UPDATES);
    EXPECT_NEAR(callbacksOver(shell, loop, 60, 1600).updates, 100, 1);
    // The page was hidden for 5 s: starting the clock again drops that time,
    // and the next callback runs one update.
    shell.clock += 5000;
    loop.start();
    EXPECT_EQ(loop.runDue(), 1);
    EXPECT_NEAR(callbacksOver(shell, loop, 144, 1600).updates, 100, 1);
}
