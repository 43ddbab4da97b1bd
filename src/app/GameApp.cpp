/*
 * Builds, updates and frees the game host. An update applies the volume buttons, clears the draw
 * records and then runs the director, whose answer becomes tick's own. Both tick and destroy
 * accept the null that create may return.
 */
#include "GameApp.h"

#include <new>

#include "BasicSystem.h"
#include "GameDirector.h"
#include "Input.h"
#include "SoundBank.h"

GameApp* GameApp::create(SpriteRenderer* renderer)
{
    GameApp* app = new (std::nothrow) GameApp;
    if (app == 0) {
        return 0;
    }
    // The volume the sound bank starts with: no call needed.
    app->volume = SOUND_INITIAL_VOLUME;
    // The facade needs its renderer before loadTextures, and the director needs the facade before
    // build.
    app->facade = new BasicSystem;
    app->facade->renderer = renderer;
    app->facade->loadTextures();
    app->director = new GameDirector;
    app->director->setBasicSystem(app->facade);
    app->director->build();
    return app;
}

bool GameApp::tick(GameApp* app)
{
    if (app == 0) {
        return false;
    }
    const unsigned int pressed = inputPressed(0);
    if ((pressed & BUTTON_VOL_UP) != 0 && app->volume <= SOUND_MAX_VOLUME - 1) {
        app->volume = app->volume + VOLUME_STEP > SOUND_MAX_VOLUME ? SOUND_MAX_VOLUME
                                                                   : app->volume + VOLUME_STEP;
        setVolume(app->volume);
    }
    if ((pressed & BUTTON_VOL_DOWN) != 0 && app->volume > 0) {
        // From 10, a press gives 10 - 16 = -6, stored as 0; at 0 further presses do nothing.
        app->volume = app->volume - VOLUME_STEP < 0 ? 0 : app->volume - VOLUME_STEP;
        setVolume(app->volume);
    }
    app->facade->beginUpdate();
    return app->director->tick();
}

void GameApp::destroy(GameApp* app)
{
    if (app == 0) {
        return;
    }
    // The director goes first, since it was handed the facade's pointer.
    delete app->director;
    delete app->facade;
    delete app;
}
