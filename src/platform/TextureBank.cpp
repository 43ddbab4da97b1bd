/*
 * Starts each picture slot empty and frees what is left at destruction; a released slot goes back
 * to null, so releasing it again does nothing.
 */
#include "TextureBank.h"

#include "PlatformBackend.h"

TextureBank::TextureBank()
{
    for (int i = 0; i < TEXTURE_SLOTS; ++i) {
        slots[i] = 0;
    }
}

TextureBank::~TextureBank()
{
    for (int i = 0; i < TEXTURE_SLOTS; ++i) {
        release(i);
    }
}

void TextureBank::release(int slot)
{
    if (slot < 0 || slot >= TEXTURE_SLOTS || slots[slot] == 0) {
        return;
    }
    freePicture(slots[slot]);
    slots[slot] = 0;
}
