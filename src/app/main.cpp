// Orvandelle: start-up, the frame loop and the hand-back to the console menu.

#include <SDL.h>

#include <cstdlib>
#include <unistd.h>

#include "FrameLoop.h"
#include "GameApp.h"
#include "Input.h"
#include "SoundBank.h"
#include "SpriteRenderer.h"

namespace {

const int SCREEN_WIDTH = 320;
const int SCREEN_HEIGHT = 240;
const int SCREEN_DEPTH = 16;
const char* const CAPTION = "Orvandelle";
const char* const MENU_DIRECTORY = "/usr/gp2x";
const char* const MENU_PROGRAM = "/usr/gp2x/gp2xmenu";

struct Shell {
    SpriteRenderer* renderer;
    GameApp* host;
};

unsigned int shellNow(void*)
{
    return SDL_GetTicks();
}

void shellSleep(void*, unsigned int ms)
{
    SDL_Delay(ms);
}

void shellPoll(void*)
{
    inputPoll();
}

bool shellQuitRequested(void*)
{
    return inputQuitRequested();
}

bool shellTick(void* context)
{
    return GameApp::tick(static_cast<Shell*>(context)->host);
}

void shellPresent(void* context)
{
    present(static_cast<Shell*>(context)->renderer);
}

// Replaces this process with the console menu. On a desktop there is no
// menu: execl fails and the program simply ends.
void returnToMenu()
{
    if (chdir(MENU_DIRECTORY) != 0) {
        // Carry on: the menu is started by its full path.
    }
    execl(MENU_PROGRAM, MENU_PROGRAM, static_cast<char*>(0));
}

}  // namespace

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
        return -1;
    }
    inputInit();
    soundInit();

    Shell shell;
    shell.renderer = createRenderer(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH);
    shell.host = 0;
    if (shell.renderer == 0) {
        soundShutdown();
        inputShutdown();
        SDL_Quit();
        return EXIT_FAILURE;
    }
    setCaption(shell.renderer, CAPTION);

    FrameServices services;
    services.context = &shell;
    services.now = shellNow;
    services.sleep = shellSleep;
    services.poll = shellPoll;
    services.quitRequested = shellQuitRequested;
    services.tick = shellTick;
    services.present = shellPresent;
    FrameLoop loop(services);

    // The clock starts before the host exists: creating it counts into the
    // first frame.
    loop.start();
    std::srand(1);
    shell.host = GameApp::create(shell.renderer);

    while (loop.runFrame()) {
    }

    GameApp::destroy(shell.host);
    destroyRenderer(shell.renderer);
    soundShutdown();
    inputShutdown();
    SDL_Quit();
    returnToMenu();
    return 0;
}
