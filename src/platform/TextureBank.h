#ifndef ORVANDELLE_TEXTURE_BANK_H
#define ORVANDELLE_TEXTURE_BANK_H

struct SDL_Surface;

const int TEXTURE_SLOTS = 16;
// Slot 0 holds the sprite sheet, slot 1 the background picture.
const int TEXTURE_SPRITES = 0;
const int TEXTURE_BACKGROUND = 1;

// The renderer's pictures; each surface is owned by its slot.
struct TextureBank {
    SDL_Surface* slots[TEXTURE_SLOTS];

    TextureBank();
    ~TextureBank();
    void release(int slot);

private:
    TextureBank(const TextureBank&);
    TextureBank& operator=(const TextureBank&);
};

#endif
