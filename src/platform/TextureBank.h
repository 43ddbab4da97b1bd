#ifndef ORVANDELLE_TEXTURE_BANK_H
#define ORVANDELLE_TEXTURE_BANK_H

struct SDL_Surface;

// Which picture a slot holds is the facade's business (BasicSystem.h).
const int TEXTURE_SLOTS = 16;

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
