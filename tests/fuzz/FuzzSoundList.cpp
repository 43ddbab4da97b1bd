// libFuzzer target: the sound bank's list reader on any bytes, loading the
// files the lines name (see FuzzSupport.h for the folder it runs in). Every
// music path must stay within its buffer; every loaded effect is released
// after each input.

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "SoundBank.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    openFuzzSound();
    soundBank.soundEnabled = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::FILE* list = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (list == nullptr) {
        std::abort();
    }
    {
        QuietStandardError quiet;
        soundReadList(list);
    }
    std::fclose(list);
    for (int i = 0; i < SOUND_MUSIC_SLOTS; ++i) {
        if (std::memchr(soundBank.musicPaths[i], '\0', SOUND_PATH_SIZE) == nullptr) {
            std::abort();
        }
        soundBank.musicPaths[i][0] = '\0';
    }
    for (int i = 0; i < SOUND_EFFECT_SLOTS; ++i) {
        if (soundBank.effects[i] != nullptr) {
            Mix_FreeChunk(soundBank.effects[i]);
            soundBank.effects[i] = nullptr;
        }
    }
    return 0;
}
