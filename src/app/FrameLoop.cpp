#include "FrameLoop.h"

FrameLoop::FrameLoop(const FrameServices& s) : frameStart(0), extraUpdates(0), services(s)
{
}

unsigned int frameWait(unsigned int updateTime)
{
    // Presenting time is not counted against the wait.
    const int wait = TICK_MS - static_cast<int>(updateTime);
    return (wait >= 1 && wait <= TICK_MS) ? static_cast<unsigned int>(wait) : 0;
}

int frameExtraUpdates(unsigned int frameTime)
{
    return static_cast<int>(frameTime) / TICK_MS;
}

void FrameLoop::start()
{
    frameStart = services.now(services.context);
    extraUpdates = 0;
}

bool FrameLoop::runFrame()
{
    void* const c = services.context;
    for (int update = 0; update <= extraUpdates;) {
        services.poll(c);
        const bool goOn = services.tick(c);
        ++update;
        if (!goOn || services.quitRequested(c)) {
            // The rest of this frame's updates are dropped.
            frameStart = services.now(c);
            break;
        }
    }
    const unsigned int updateTime = services.now(c) - frameStart;
    services.present(c);
    const unsigned int frameTime = services.now(c) - frameStart;
    const unsigned int wait = frameWait(updateTime);
    if (wait > 0) {
        services.sleep(c, wait);
    }
    const bool quit = services.quitRequested(c);
    // The wait above is not part of the next frame's catch-up.
    extraUpdates = frameExtraUpdates(frameTime);
    frameStart = services.now(c);
    return !quit;
}
