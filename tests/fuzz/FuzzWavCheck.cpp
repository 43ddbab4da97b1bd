// libFuzzer target: one sound file as the game loads it, whatever its
// format. The sound bank's check must refuse everything but a RIFF WAVE,
// and leave a memory source where it found it. The bytes are then written
// to a file and opened as the bank opens effects and music; what the check
// lets through, SDL_mixer loads as an effect and as music, the way the bank
// does. A file the check passes must not crash, hang or leak in SDL_mixer,
// and an effect must not take more than the check said it would. SDL_mixer's
// other loaders (AIFF, VOC, Ogg, FLAC, MIDI, tracker modules) are never
// reached: the check is what keeps them out.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "SoundFileCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    openFuzzSound();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // SDL makes no source of no bytes; the check refuses a null source.
    SDL_RWops* memory = SDL_RWFromConstMem(data, static_cast<int>(size));
    unsigned long converted = 0;
    char why[SOUND_REFUSAL_SIZE];
    const bool fits = wavFits(memory, SOUND_AS_EFFECT, converted, why);
    if (memory != nullptr) {
        if (SDL_RWtell(memory) != 0) {
            std::abort();
        }
        SDL_RWclose(memory);
    }
    const bool wave = size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
    if ((fits && (!wave || converted > SOUND_EFFECT_MAX_BYTES)) || (!fits && why[0] == '\0')) {
        std::abort();
    }

    std::FILE* file = std::fopen("input.wav", "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    SDL_RWops* effectSource = openSoundFile("input.wav", SOUND_AS_EFFECT, converted, why);
    if ((effectSource != nullptr) != fits) {
        std::abort();
    }
    if (effectSource != nullptr) {
        Mix_Chunk* effect = Mix_LoadWAV_RW(effectSource, 1);
        if (effect != nullptr) {
            if (effect->alen > converted) {
                std::abort();
            }
            Mix_FreeChunk(effect);
        }
    }
    SDL_RWops* musicSource = openSoundFile("input.wav", SOUND_AS_MUSIC, converted, why);
    if (musicSource != nullptr) {
        if (!wave) {
            std::abort();
        }
        // SDL_mixer streams from the source and leaves closing it to us.
        Mix_Music* music = Mix_LoadMUS_RW(musicSource);
        if (music != nullptr) {
            Mix_FreeMusic(music);
        }
        SDL_RWclose(musicSource);
    }
    return 0;
}
