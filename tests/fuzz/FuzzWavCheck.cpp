// libFuzzer target: one WAV file as the game loads it. The bytes are
// written to a file; when the sound bank's check lets it through, SDL_mixer
// loads it as an effect and as music, the way the bank does. A file the
// check passes must not crash, hang or leak in SDL_mixer; the check itself
// must leave a memory source where it found it. Only RIFF inputs reach
// SDL_mixer: its AIFF, VOC, Ogg and tracker loaders are not what the check
// covers.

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
    if (size < 4 || std::memcmp(data, "RIFF", 4) != 0) {
        return 0;
    }
    SDL_RWops* memory = SDL_RWFromConstMem(data, static_cast<int>(size));
    riffSizesFit(memory);
    if (SDL_RWtell(memory) != 0) {
        std::abort();
    }
    SDL_RWclose(memory);

    std::FILE* file = std::fopen("input.wav", "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::abort();
    }
    if (!soundFileUsable("input.wav", false)) {
        return 0;
    }
    Mix_Chunk* effect = Mix_LoadWAV_RW(SDL_RWFromFile("input.wav", "rb"), 1);
    if (effect != nullptr) {
        Mix_FreeChunk(effect);
    }
    Mix_Music* music = Mix_LoadMUS("input.wav");
    if (music != nullptr) {
        Mix_FreeMusic(music);
    }
    return 0;
}
