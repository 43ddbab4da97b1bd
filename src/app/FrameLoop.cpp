#include "FrameLoop.h"

namespace {

// Clock steps beyond this are cut before they reach the lag: the catch-up
// drops them anyway, and the lag stays far from overflowing.
const unsigned int LONGEST_STEP_MS = 60000;

}  // namespace

FrameLoop::FrameLoop(const FrameServices& s) : lag(0), mark(0), plannedUpdates(1), services(s)
{
}

void FrameLoop::start()
{
    mark = services.now(services.context);
    lag = 0;
    plannedUpdates = 1;
}

void FrameLoop::catchUpClock()
{
    const unsigned int now = services.now(services.context);
    unsigned int step = now - mark;
    if (step > LONGEST_STEP_MS) {
        step = LONGEST_STEP_MS;
    }
    lag += static_cast<int>(step);
    mark = now;
}

int FrameLoop::runUpdates(int count)
{
    void* const c = services.context;
    for (int update = 0; update < count; ++update) {
        services.poll(c);
        const bool goOn = services.tick(c);
        lag -= TICK_MS;
        if (!goOn || services.quitRequested(c)) {
            // The rest of this frame's updates are dropped, and so is any
            // time still owed: the update just run counts as on time now.
            mark = services.now(c);
            lag = -TICK_MS;
            return update + 1;
        }
    }
    return count;
}

int FrameLoop::dueUpdates()
{
    const int due = lag / TICK_MS + 1;
    if (due > MAX_FRAME_UPDATES) {
        lag = (MAX_FRAME_UPDATES - 1) * TICK_MS;
        return MAX_FRAME_UPDATES;
    }
    return due;
}

bool FrameLoop::runFrame()
{
    void* const c = services.context;
    runUpdates(plannedUpdates);
    services.present(c);
    catchUpClock();
    if (lag < 0) {
        // Ahead of real time: wait until the next update is due. Presenting
        // counts against the wait like the updates do.
        services.sleep(c, static_cast<unsigned int>(-lag));
        catchUpClock();
    }
    const bool quit = services.quitRequested(c);
    plannedUpdates = lag < 0 ? 1 : dueUpdates();
    return !quit;
}

int FrameLoop::runDue()
{
    catchUpClock();
    if (lag < 0) {
        // The update last run still covers the time.
        return 0;
    }
    const int ran = runUpdates(dueUpdates());
    services.present(services.context);
    return ran;
}
