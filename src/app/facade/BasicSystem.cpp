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
    // The sheet's rectangles all lie in its top-left SHEET_SIZE square, and
    // the background is drawn from its file's top-left corner: a larger
    // picture serves, a smaller one would leave sprites unseen.
    report(SPRITE_SHEET_FILE, loadTexture(renderer, TEXTURE_SPRITES, SPRITE_SHEET_FILE, SHEET_SIZE, SHEET_SIZE));
    report(BACKGROUND_FILE, loadTexture(renderer, TEXTURE_BACKGROUND, BACKGROUND_FILE, BACKGROUND_PICTURE_SIZE,
                                        BACKGROUND_PICTURE_SIZE));
    // Grey is the sprite sheet's transparent colour.
    keyTexture(renderer, TEXTURE_SPRITES, SHEET_KEY_GREY, SHEET_KEY_GREY, SHEET_KEY_GREY);
}

void BasicSystem::report(const char* file, const TextureLoad& load) const
{
    if (load.loaded) {
        return;
    }
    char folder[4096];
    if (getcwd(folder, sizeof folder) == 0) {
        std::snprintf(folder, sizeof folder, "the current folder");
    }
    // The game runs on without the picture. A missing one usually means a
    // start from another folder, since the files are read from the working
    // directory; anything else is the file's own fault, said as it is.
    std::fprintf(stderr, "orvandelle: cannot load %s from %s (%s)%s\n", file, folder, load.reason,
                 load.missing ? ": start the game from the folder that holds its files, or through its launcher"
                              : "");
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
