/*
 * Passes the game's requests on to the renderer, the input and the sound bank. The playEffect,
 * playMusic and stopMusic methods tell the optional cue listener first and then act. The renderer
 * is set from outside and not freed here.
 */
#include "BasicSystem.h"

#include <SDL.h>

#include "Input.h"
#include "SoundBank.h"
#include "SpriteRenderer.h"

BasicSystem::BasicSystem() : renderer(0), cueListener(0), cueContext(0)
{
}

// The :: picks the sound bank's function; the method of the same name would also tell the cue
// listener.
BasicSystem::~BasicSystem()
{
    ::stopMusic();
}

void BasicSystem::loadTextures()
{
    ::stopMusic();
    stopEffects();
    // Without a renderer the call has still stopped the music and effects.
    if (renderer == 0) {
        return;
    }
    loadTexture(renderer, TEXTURE_SPRITES, "texture1.png");
    loadTexture(renderer, TEXTURE_BACKGROUND, "background.png");
    SDL_Surface* sheet = textureSurface(renderer, TEXTURE_SPRITES);
    if (sheet != 0) {
        // Grey is the sprite sheet's transparent colour.
        SDL_SetColorKey(sheet, SDL_SRCCOLORKEY, SDL_MapRGB(sheet->format, 128, 128, 128));
    }
}

void BasicSystem::beginUpdate()
{
    resetEntries(renderer);
}

unsigned int BasicSystem::held() const
{
    return inputHeld(0);
}

unsigned int BasicSystem::pressed() const
{
    return inputPressed(0);
}

void BasicSystem::playEffect(int number)
{
    tell('e', number);
    ::playEffect(number);
}

void BasicSystem::playMusic(int number)
{
    tell('m', number);
    ::playMusic(number);
}

void BasicSystem::stopMusic()
{
    tell('s', 0);
    ::stopMusic();
}

void BasicSystem::tell(char kind, int number)
{
    if (cueListener != 0) {
        cueListener(cueContext, kind, number);
    }
}
