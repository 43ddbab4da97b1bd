// Orvandelle in a web page: the same start-up as the desktop's, then the
// frame loop as the browser's animation-frame callback. The browser calls
// back once per display refresh (60, 75, 120, 144 Hz...) and the loop runs
// the updates that are due, 62.5 a second whatever the rate. A page cannot
// quit: Escape, q and the pads' quit buttons end nothing here.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "FrameLoop.h"
#include "GameApp.h"
#include "GameShell.h"
#include "Input.h"
#include "SpriteRenderer.h"
#include "WebPage.h"

namespace {

GameShell shell;
FrameLoop* loop = 0;
// Whether the page held the game (paused it) at the latest callback.
bool wasHeld = false;
// Updates run since the page loaded, for the page's tests and measurements.
long updatesRun = 0;

// The page's touch controls (index.html) as the keys they stand for: each
// control held is its key held, so the game reads a touch as it reads the
// keyboard. Bits as webTouchHeld answers them.
struct TouchKey {
    int bit;
    SDLKey key;
};
const TouchKey TOUCH_KEYS[] = {
    {1, SDLK_LEFT},
    {2, SDLK_RIGHT},
    {4, SDLK_z},
};
int touchHeld = 0;

void pushTouchKeys()
{
    const int held = webTouchHeld();
    for (std::size_t i = 0; i < sizeof TOUCH_KEYS / sizeof TOUCH_KEYS[0]; ++i) {
        const int bit = TOUCH_KEYS[i].bit;
        if ((held & bit) == (touchHeld & bit)) {
            continue;
        }
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        const bool down = (held & bit) != 0;
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = TOUCH_KEYS[i].key;
        SDL_PushEvent(&event);
    }
    touchHeld = held;
}

unsigned int pageNow(void*)
{
    return static_cast<unsigned int>(emscripten_get_now());
}

void pageSleep(void*, unsigned int)
{
    // Never asked: the browser's next animation frame is the wait.
}

void pagePoll(void*)
{
    pushTouchKeys();
    inputPoll();
    if (inputFullscreenRequested()) {
        toggleFullscreen(shell.renderer);
    }
    // A pad press lets the sound start, as a key or a click on the page
    // does (the page itself sees no pad events).
    if (inputPressed(0) != 0 || inputPressed(1) != 0) {
        webWakeSound();
    }
}

bool pageQuitRequested(void*)
{
    return false;
}

bool pageTick(void*)
{
    ++updatesRun;
    return GameApp::tick(shell.host);
}

void pagePresent(void*)
{
    present(shell.renderer);
}

EM_BOOL onAnimationFrame(double /*time*/, void* /*data*/)
{
    // Pads appear to a page only once one of their buttons is pressed.
    inputOpenPads();
    // The page pauses when it is hidden, loses the focus or is asked to
    // (index.html): no update runs, the last frame stays. The time it was
    // held is dropped, not played as a burst: the clock starts again.
    if (webPageHeld()) {
        wasHeld = true;
        return EM_TRUE;
    }
    if (wasHeld) {
        wasHeld = false;
        loop->start();
    }
    loop->runDue();
    return EM_TRUE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE long webUpdatesRun()
{
    return updatesRun;
}

int main()
{
    if (!shell.startSdl()) {
        std::fprintf(stderr, "orvandelle: SDL cannot start\n");
        return 1;
    }
    inputSetPadLayout(WEB_PADS);
    shell.openPlatform();
    if (shell.renderer == 0 || shell.renderer->screen == 0) {
        std::fprintf(stderr, "orvandelle: cannot make the 320 x 240 screen\n");
        return 1;
    }
    // The sound after the screen, as on the desktop: a page without sound
    // still plays.
    shell.openSound();

    FrameServices services;
    services.context = 0;
    services.now = pageNow;
    services.sleep = pageSleep;
    services.poll = pagePoll;
    services.quitRequested = pageQuitRequested;
    services.tick = pageTick;
    services.present = pagePresent;
    static FrameLoop frameLoop(services);
    loop = &frameLoop;

    // The clock starts before the host exists: creating it counts into the
    // first frame, as on the desktop.
    loop->start();
    shell.createHost();
    emscripten_request_animation_frame_loop(onAnimationFrame, 0);
    return 0;
}
