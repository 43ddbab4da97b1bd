#include "SoundFileCheck.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "PlatformBackend.h"

namespace {

const int RIFF_HEADER = 12;  // "RIFF", the size of what follows, the form type
const int CHUNK_HEADER = 8;  // four-letter name, size of the data that follows
const Uint32 WAVE_FORMAT_BYTES = 16;  // a PCM format chunk

Uint32 littleEndian32(const unsigned char* bytes)
{
    return static_cast<Uint32>(bytes[0]) | (static_cast<Uint32>(bytes[1]) << 8) |
           (static_cast<Uint32>(bytes[2]) << 16) | (static_cast<Uint32>(bytes[3]) << 24);
}

bool readAt(SDL_RWops* source, int at, unsigned char* bytes, int count)
{
    // SDL 1.2 answers an int, a web page's SDL a size_t.
    return SDL_RWseek(source, at, RW_SEEK_SET) == at &&
           static_cast<int>(SDL_RWread(source, bytes, 1, count)) == count;
}

// The walk itself; the caller restores the position.
bool chunksFit(SDL_RWops* source, int start)
{
    const int end = SDL_RWseek(source, 0, RW_SEEK_END);
    if (end < start) {
        return false;
    }
    const Uint32 available = static_cast<Uint32>(end - start);
    unsigned char header[RIFF_HEADER];
    if (available < static_cast<Uint32>(RIFF_HEADER) || !readAt(source, start, header, RIFF_HEADER) ||
        std::memcmp(header, "RIFF", 4) != 0) {
        return true;
    }
    const Uint32 riffSize = littleEndian32(header + 4);
    if (riffSize > available - CHUNK_HEADER) {
        return false;
    }
    // SDL_mixer's music loader takes a WAVE as: any "fact" and "LIST"
    // chunks, then the format, then anything up to the data. It frees the
    // first other chunk twice when that is not the format, reads the format
    // as 16 bytes whatever its size, and looks for the data chunk without
    // skipping pad bytes and without stopping at the end of the file (it
    // loops for ever when it finds none). A WAVE must have that shape, with
    // no odd-sized chunk before its data.
    const bool wave = std::memcmp(header + 8, "WAVE", 4) == 0;
    bool formatSeen = false;
    bool dataSeen = false;
    // Offsets from the start of the file. Every size is checked against what
    // is left before it is added, so no sum passes the file's size (under
    // 2 GiB: SDL 1.2 seeks with an int) by more than a pad byte.
    const Uint32 limit = CHUNK_HEADER + riffSize;
    Uint32 offset = RIFF_HEADER;
    while (offset < limit && limit - offset >= static_cast<Uint32>(CHUNK_HEADER)) {
        unsigned char chunk[CHUNK_HEADER];
        if (!readAt(source, start + static_cast<int>(offset), chunk, CHUNK_HEADER)) {
            return false;
        }
        const Uint32 size = littleEndian32(chunk + 4);
        if (size > limit - offset - CHUNK_HEADER) {
            return false;
        }
        if (wave && !dataSeen) {
            const bool isFormat = std::memcmp(chunk, "fmt ", 4) == 0;
            const bool isData = std::memcmp(chunk, "data", 4) == 0;
            const bool mayLead = std::memcmp(chunk, "fact", 4) == 0 || std::memcmp(chunk, "LIST", 4) == 0;
            if ((!formatSeen && !isFormat && !mayLead) || (isFormat && size < WAVE_FORMAT_BYTES) ||
                ((size & 1) != 0 && !isData)) {
                return false;
            }
            formatSeen = formatSeen || isFormat;
            dataSeen = isData;
        }
        // Chunks start on even offsets: an odd size is followed by a pad byte.
        offset += CHUNK_HEADER + size + (size & 1);
    }
    return !wave || dataSeen;
}

}  // namespace

bool riffSizesFit(SDL_RWops* source)
{
    if (source == 0) {
        return false;
    }
    const int start = SDL_RWtell(source);
    if (start < 0) {
        return false;
    }
    const bool fit = chunksFit(source, start);
    SDL_RWseek(source, start, RW_SEEK_SET);
    return fit;
}

bool soundFileUsable(const char* path, bool report)
{
    struct stat info;
    if (stat(path, &info) != 0) {
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        if (report) {
            std::fprintf(stderr, "orvandelle: sound %s: not a regular file, not loaded\n", path);
        }
        return false;
    }
    SDL_RWops* source = openFileSource(path);
    if (source == 0) {
        return false;
    }
    const bool fit = riffSizesFit(source);
    closeFileSource(source);
    if (!fit && report) {
        std::fprintf(stderr, "orvandelle: sound %s: its RIFF chunks pass the end of the file or lead to no data, not loaded\n",
                     path);
    }
    return fit;
}
