// Orvandelle in a web page: the same start-up as the desktop's, then the
// frame loop as the browser's animation-frame callback. The browser calls
// back once per display refresh (60, 75, 120, 144 Hz...) and the loop runs
// the updates that are due, 62.5 a second whatever the rate. A page cannot
// quit: Escape, q and the pads' quit buttons end nothing here.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameLoop.h"
#include "GameApp.h"
#include "GameDirector.h"
#include "GameShell.h"
#include "Input.h"
#include "InputTape.h"
#include "SpriteRenderer.h"
#include "WebPage.h"

namespace {

GameShell shell;
FrameLoop* loop = 0;
// Whether the page held the game (paused it) at the latest callback.
bool wasHeld = false;
// Updates run since the page loaded, for the page's tests and measurements.
long updatesRun = 0;

// The session's input, recorded as --record writes it, into the page's own
// file system, from where the page saves it (webRecordingText); and a
// replay the page was given, played from start-up as --replay plays one.
InputTape tape;
const char* const RECORDING = "/session.script";
const char* const REPLAY = "/replay.script";
int lastState = -1;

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
    tape.poll();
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
    const bool going = GameApp::tick(shell.host);
    // A game over has put the recording so far in its file: the page
    // offers it.
    tape.afterTick(shell.host);
    const int state = shell.host->director->state;
    if (state != lastState) {
        lastState = state;
        if (state == STATE_GAME_OVER) {
            webGameOver();
        }
    }
    return going;
}

// The replay the page was given (webReplayText) into the file the tape
// reads; a replay that cannot be played is said on the page, and the game
// starts as it would without one.
void openTape()
{
    char* text = webReplayText();
    if (text != 0) {
        std::string error;
        std::FILE* file = std::fopen(REPLAY, "wb");
        const std::size_t length = std::strlen(text);
        const bool written = file != 0 && std::fwrite(text, 1, length, file) == length;
        if (file != 0) {
            std::fclose(file);
        }
        if (!written) {
            webReplayRefused("cannot be stored");
        } else if (!tape.loadReplay(REPLAY, error)) {
            // "/replay.script:2: ..." says "line 2: ..." on the page, which
            // names the replay as the player gave it.
            const std::string file = std::string(REPLAY) + ":";
            if (error.compare(0, file.size(), file) == 0) {
                error.replace(0, file.size(), "line ");
            }
            webReplayRefused(error.c_str());
        }
        std::free(text);
    }
    if (!tape.startRecording(RECORDING, inputPadLayout().name)) {
        std::fprintf(stderr, "orvandelle: cannot record the session\n");
    }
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

// Whether a replay still plays: the player's buttons count after it.
extern "C" EMSCRIPTEN_KEEPALIVE int webReplaying()
{
    return tape.replaying() ? 1 : 0;
}

// The session's recording as far as its file holds it (up to the latest
// game over, or the latest write), for the page's "Save replay".
extern "C" EMSCRIPTEN_KEEPALIVE const char* webRecordingText()
{
    static std::string text;
    text.clear();
    std::FILE* file = std::fopen(RECORDING, "rb");
    if (file != 0) {
        char block[4096];
        std::size_t got;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
            text.append(block, got);
        }
        std::fclose(file);
    }
    return text.c_str();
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
    openTape();
    shell.createHost();
    emscripten_request_animation_frame_loop(onAnimationFrame, 0);
    return 0;
}
