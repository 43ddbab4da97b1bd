// The frame loop's timing, driven by a fake clock: updates and presenting
// take as long as each case says, sleeping moves the clock on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameLoop.h"

namespace {

struct FakeShell {
    unsigned int clock = 0;
    unsigned int tickMs = 0;
    unsigned int presentMs = 0;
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

TEST(FrameLoop, WaitAndCatchUpFollowTheFrameTimes)
{
    struct Case {
        const char* name;
        unsigned int startClock;
        unsigned int tickMs, presentMs;
        std::vector<std::string> log;  // of a one-update frame
        int nextUpdates;
    };
    const Case cases[] = {
        {"fast frame", 1000, 3, 5, {"poll", "tick", "present", "sleep 13"}, 1},
        // Presenting is not counted against the wait, but it is part of the
        // frame time: 18 ms asks for one extra update.
        {"slow present", 1000, 10, 8, {"poll", "tick", "present", "sleep 6"}, 2},
        {"slow updates", 1000, 20, 15, {"poll", "tick", "present"}, 3},
        {"exactly one tick", 1000, 16, 0, {"poll", "tick", "present"}, 2},
        {"one ms to spare", 1000, 15, 1, {"poll", "tick", "present", "sleep 1"}, 2},
        {"instant", 1000, 0, 0, {"poll", "tick", "present", "sleep 16"}, 1},
        {"clock wrapping", 0xFFFFFFF8u, 10, 8, {"poll", "tick", "present", "sleep 6"}, 2},
    };
    for (const Case& c : cases) {
        FakeShell shell;
        shell.clock = c.startClock;
        shell.tickMs = c.tickMs;
        shell.presentMs = c.presentMs;
        FrameLoop loop(shell.services());
        loop.start();
        bool goOn = false;
        EXPECT_EQ(shell.frame(loop, &goOn), 1) << c.name;
        EXPECT_TRUE(goOn) << c.name;
        EXPECT_EQ(shell.log, c.log) << c.name;
        EXPECT_EQ(shell.frame(loop), c.nextUpdates) << c.name;
    }
}

TEST(FrameLoop, HostCreationCountsIntoTheFirstFrame)
{
    FakeShell shell;
    shell.clock = 5000;
    shell.tickMs = 12;
    shell.presentMs = 8;
    FrameLoop loop(shell.services());
    loop.start();
    shell.clock += 480;  // creating the host
    EXPECT_EQ(shell.frame(loop), 1);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"poll", "tick", "present"}));
    // 500 ms since the clock started: 31 extra updates to catch up.
    shell.tickMs = 0;
    shell.presentMs = 0;
    EXPECT_EQ(shell.frame(loop), 32);
    EXPECT_EQ(shell.polls, 33);
}

TEST(FrameLoop, CatchUpDoesNotCarryBeyondTheNextFrame)
{
    FakeShell shell;
    shell.tickMs = 50;
    FrameLoop loop(shell.services());
    loop.start();
    EXPECT_EQ(shell.frame(loop), 1);
    shell.tickMs = 1;
    EXPECT_EQ(shell.frame(loop), 4);  // 50 ms: 3 extra
    EXPECT_EQ(shell.frame(loop), 1);  // 4 ms
    EXPECT_EQ(shell.frame(loop), 1);
}

TEST(FrameLoop, QuitAfterTheFirstOfThreeUpdatesEndsTheLoop)
{
    FakeShell shell;
    shell.tickMs = 20;
    shell.presentMs = 15;
    FrameLoop loop(shell.services());
    loop.start();
    EXPECT_EQ(shell.frame(loop), 1);  // 35 ms: the next frame plans 3 updates
    shell.quitAtPoll = shell.polls + 1;
    bool goOn = true;
    EXPECT_EQ(shell.frame(loop, &goOn), 1);
    // The frame is still shown, and since its start was reset when the quit
    // was seen the wait comes out at a full 16 ms.
    EXPECT_EQ(shell.log, (std::vector<std::string>{"poll", "tick", "present", "sleep 16"}));
    EXPECT_FALSE(goOn);
}

TEST(FrameLoop, TickAnsweringFalseOnlyEndsThatFramesUpdates)
{
    FakeShell shell;
    shell.tickMs = 20;
    shell.presentMs = 15;
    FrameLoop loop(shell.services());
    loop.start();
    EXPECT_EQ(shell.frame(loop), 1);
    shell.falseAtTick = shell.ticks + 1;
    bool goOn = false;
    EXPECT_EQ(shell.frame(loop, &goOn), 1);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"poll", "tick", "present", "sleep 16"}));
    EXPECT_TRUE(goOn);
    // The frame took 15 ms after its start was reset: no extra update.
    EXPECT_EQ(shell.frame(loop), 1);
}

TEST(FrameLoop, QuitSeenByTheLastUpdateStillEndsTheLoop)
{
    FakeShell shell;
    shell.tickMs = 3;
    FrameLoop loop(shell.services());
    loop.start();
    shell.quitAtPoll = 1;
    bool goOn = true;
    EXPECT_EQ(shell.frame(loop, &goOn), 1);
    EXPECT_FALSE(goOn);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"poll", "tick", "present", "sleep 16"}));
}

}  // namespace
