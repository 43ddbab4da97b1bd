#ifndef ORVANDELLE_FRAME_LOOP_H
#define ORVANDELLE_FRAME_LOOP_H

// The frame loop's timing: one logic update per 16 ms of real time. A frame
// runs the updates that are due, presents once and sleeps until the next
// update is due; when a frame takes longer than its updates' share, the next
// frame runs as many updates as the time calls for, so slow drawing drops
// pictures, never game speed. The services are plain function pointers so
// that a test can drive the loop with a fake clock.

const int TICK_MS = 16;
// The most updates one frame runs. After a longer stall (a suspended
// process, a debugger) the time beyond these is dropped: the game does not
// play seconds unseen when the process comes back.
const int MAX_FRAME_UPDATES = 32;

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
    // time spent creating it counts against the first frame.
    void start();
    // Runs one frame: its updates, the present and the wait. False once the
    // quit input has been seen.
    bool runFrame();
    // For a host that calls back once per display refresh and cannot sleep
    // (a web page's animation frames): catches the clock up, runs the
    // updates that are due, as runFrame would plan them (none while the
    // update last run still covers the time, at most MAX_FRAME_UPDATES),
    // and presents once when any ran. Answers how many ran. Quitting is the
    // host's business.
    int runDue();

    // Real time not yet matched by updates, in milliseconds, as of the clock
    // reading `mark`: the update run at a frame's start stands for the 16 ms
    // that follow it, so after the frame's updates this is between -16 and 0
    // when the game keeps up, and the sleep brings it back to 0.
    int lag;
    unsigned int mark;
    // Updates the next frame runs, 1 to MAX_FRAME_UPDATES.
    int plannedUpdates;

private:
    // Adds the time since `mark` to the lag.
    void catchUpClock();
    // Runs up to `count` updates, fewer when a tick answers false or the
    // quit input is seen; answers how many ran.
    int runUpdates(int count);
    // Updates due for a lag of 0 or more: one for the 16 ms from now and one
    // for every full 16 ms behind, at most MAX_FRAME_UPDATES (the time
    // beyond them is dropped).
    int dueUpdates();

    FrameServices services;
};

#endif
