/*
 * Sets up the process once for the sound targets and mutes standard error while a guard object
 * lives. Setup enters a fresh temporary folder before writing its samples, because their names are
 * relative. The clean-up is registered last and uses full paths.
 */
#include "FuzzSupport.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Only the data chunk's declared length comes from dataLength; the body is frames * 4 zero bytes.
// With 100 and 25 the two agree, and the RIFF size is 36 + 100 = 136.
std::string wav(unsigned int dataLength, unsigned int frames)
{
    auto u32 = [](unsigned int v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](unsigned int v) { return std::string{char(v), char(v >> 8)}; };
    std::string out = "RIFF" + u32(36 + frames * 4) + "WAVE";
    out += "fmt " + u32(16) + u16(1) + u16(2) + u32(44100) + u32(44100 * 4) + u16(4) + u16(16);
    out += "data" + u32(dataLength) + std::string(frames * 4, '\0');
    return out;
}

void writeFile(const char* name, const std::string& bytes)
{
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", name);
        std::exit(1);
    }
}

// mkdtemp replaces the X's in place, so this must stay a writable array.
char folder[] = "/tmp/orvandelle-fuzz-XXXXXX";

// At a normal exit: the folder and what the targets put in it.
void removeFolder()
{
    // rmdir removes only an empty folder, so every name a target creates there must be listed.
    for (const char* name : {"good.wav", "lying.wav", "folder", "fifo", "input.wav"}) {
        const std::string path = std::string(folder) + "/" + name;
        std::remove(path.c_str());
    }
    rmdir(folder);
}

}  // namespace

void openFuzzSound()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) != 0 ||
        mkdtemp(folder) == nullptr || chdir(folder) != 0) {
        std::fprintf(stderr, "fuzz: cannot set up: %s\n", SDL_GetError());
        std::exit(1);
    }
    writeFile("good.wav", wav(100, 25));
    writeFile("lying.wav", wav(0xFFFFFFFFu, 25));
    mkdir("folder", 0755);
    mkfifo("fifo", 0600);
    std::atexit(removeFolder);
}

QuietStandardError::QuietStandardError() : saved(dup(2))
{
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, 2);
    close(nowhere);
}

QuietStandardError::~QuietStandardError()
{
    // Closing the saved copy afterwards keeps repeated inputs from using up descriptors.
    dup2(saved, 2);
    close(saved);
}
