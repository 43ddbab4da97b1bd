#ifndef ORVANDELLE_FRAME_LOOP_H
#define ORVANDELLE_FRAME_LOOP_H

// The frame loop's timing: 16 ms per update, and as many extra updates in a
// frame as the previous frame's length calls for, so slow drawing drops
// pictures, never game speed. The services are plain function pointers so
// that a test can drive the loop with a fake clock.

const int TICK_MS = 16;

struct FrameServices {
    void* context;
    unsigned int (*now)(void* context);  // milliseconds
    void (*sleep)(void* context, unsigned int ms);
    void (*poll)(void* context);
    bool (*quitRequested)(void* context);
    bool (*tick)(void* context);         // one logic update
    void (*present)(void* context);
};

class FrameLoop {
public:
    explicit FrameLoop(const FrameServices& services);

    // Starts the frame clock. Called before the host is created, so that the
    // time spent creating it counts into the first frame.
    void start();
    // Runs one frame: its updates, the present and the wait. False once the
    // quit input has been seen.
    bool runFrame();

    unsigned int frameStart;
    int extraUpdates;

private:
    FrameServices services;
};

// Milliseconds to sleep after updates that took updateTime: none at 16 or more.
unsigned int frameWait(unsigned int updateTime);
// Updates beyond the first that the next frame runs.
int frameExtraUpdates(unsigned int frameTime);

#endif
