/*
 * Starts SDL, input, the screen and sound in that order, and later takes them down around the game
 * host. Only a failed SDL start makes openServices answer false, so a caller that needs a picture
 * must check the renderer for null.
 */
#include "GameShell.h"

#include <SDL.h>

#include "GameApp.h"
#include "Input.h"
#include "MathHelpers.h"
#include "PlatformBackend.h"
#include "SoundBank.h"
#include "SpriteRenderer.h"

namespace {

const char* const CAPTION = "Orvandelle";

}  // namespace

GameShell::GameShell() : renderer(0), host(0)
{
}

bool GameShell::openServices(bool helperThreads)
{
    if (!startSdl(helperThreads)) {
        return false;
    }
    openPlatform();
    if (helperThreads) {
        openSound();
    }
    return true;
}

bool GameShell::startSdl(bool helperThreads)
{
    // Audio starts later, in openSound: an audio driver that cannot start
    // must not stop the game.
    const Uint32 timer = helperThreads ? SDL_INIT_TIMER : 0;
    return SDL_Init(timer | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == 0;
}

void GameShell::openPlatform()
{
    inputInit();
    renderer = createRenderer(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH);
    if (renderer != 0) {
        setCaption(renderer, CAPTION);
    }
}

void GameShell::openSound()
{
    soundInit();
}

void GameShell::createHost()
{
    // Seeding comes first, so any random numbers drawn while the host is built repeat from run to
    // run.
    seedRandom(1);
    host = GameApp::create(renderer);
}

void GameShell::closeServices()
{
    // The host goes before the sound bank because its facade's destructor still calls stopMusic.
    GameApp::destroy(host);
    host = 0;
    destroyRenderer(renderer);
    renderer = 0;
    soundShutdown();
    inputShutdown();
    stopSdl();
}
