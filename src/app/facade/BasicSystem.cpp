#include "BasicSystem.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>

#include "Input.h"
#include "SheetRect.h"
#include "SoundBank.h"
#include "SpriteRenderer.h"

BasicSystem::BasicSystem() : renderer(0), cueListener(0), cueContext(0)
{
}

BasicSystem::~BasicSystem()
{
    ::stopMusic();
}

void BasicSystem::loadTextures()
{
    ::stopMusic();
    stopEffects();
    if (renderer == 0) {
        return;
    }
    loadTexture(renderer, TEXTURE_SPRITES, SPRITE_SHEET_FILE);
    reportMissing(TEXTURE_SPRITES, SPRITE_SHEET_FILE);
    loadTexture(renderer, TEXTURE_BACKGROUND, BACKGROUND_FILE);
    reportMissing(TEXTURE_BACKGROUND, BACKGROUND_FILE);
    // Grey is the sprite sheet's transparent colour.
    keyTexture(renderer, TEXTURE_SPRITES, SHEET_KEY_GREY, SHEET_KEY_GREY, SHEET_KEY_GREY);
}

void BasicSystem::reportMissing(int slot, const char* file) const
{
    if (textureSurface(renderer, slot) != 0) {
        return;
    }
    // The game runs on without the picture; the usual cause is a start from
    // another folder, since the files are read from the working directory.
    char folder[4096];
    if (getcwd(folder, sizeof folder) == 0) {
        std::snprintf(folder, sizeof folder, "the current folder");
    }
    std::fprintf(stderr,
                 "orvandelle: cannot load %s from %s (%s): start the game from the folder that holds "
                 "its files, or through its launcher\n",
                 file, folder, SDL_GetError());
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
