#include "SoundFileCheck.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "PlatformBackend.h"
#include "RegularFile.h"
#include "SoundBank.h"

namespace {

const int RIFF_HEADER = 12;  // "RIFF", the size of what follows, the form type
const int CHUNK_HEADER = 8;  // four-letter name, size of the data that follows
const Uint32 WAVE_FORMAT_BYTES = 16;  // a PCM format chunk
const unsigned int WAVE_FORMAT_PCM = 1;
// WAVE_FORMAT_EXTENSIBLE: the format chunk goes on, past its 16 bytes, with
// the size of the rest (at least 22), the bits in use of each sample's,
// which speakers the channels feed, and a 16-byte GUID naming the samples'
// real format.
const unsigned int WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
const Uint32 EXTENSION_BYTES = 24;
const unsigned int EXTENSION_LEAST_SIZE = 22;
const int GUID_BYTES = 16;
// KSDATAFORMAT_SUBTYPE_PCM, 00000001-0000-0010-8000-00AA00389B71, as stored:
// its first three fields little-endian.
const unsigned char PCM_SUBFORMAT[GUID_BYTES] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
const char* const BROKEN_CHUNKS = "its RIFF chunks pass the end of the file or lead to no data";
// Sizes in messages are in MB of 1 048 576 bytes.
const double MEGABYTE = 1048576.0;
// More than any sound converts to on a 32-bit unsigned long.
const double CONVERTED_CAP = 4.0e9;

Uint32 littleEndian32(const unsigned char* bytes)
{
    return static_cast<Uint32>(bytes[0]) | (static_cast<Uint32>(bytes[1]) << 8) |
           (static_cast<Uint32>(bytes[2]) << 16) | (static_cast<Uint32>(bytes[3]) << 24);
}

unsigned int littleEndian16(const unsigned char* bytes)
{
    return static_cast<unsigned int>(bytes[0]) | (static_cast<unsigned int>(bytes[1]) << 8);
}

bool readAt(SDL_RWops* source, int at, unsigned char* bytes, int count)
{
    // SDL 1.2 answers an int, a web page's SDL a size_t.
    return SDL_RWseek(source, at, RW_SEEK_SET) == at &&
           static_cast<int>(SDL_RWread(source, bytes, 1, count)) == count;
}

bool refuse(char (&why)[SOUND_REFUSAL_SIZE], const char* reason)
{
    std::strcpy(why, reason);
    return false;
}

// The WAVE's samples as its format chunk declares them.
struct WaveFormat {
    unsigned int tag;
    unsigned int channels;
    Uint32 rate;
    unsigned int frameBytes;
    unsigned int bits;
    int tagAt;                 // where the tag lies in the source
    // WAVE_FORMAT_EXTENSIBLE's part, when extended.
    bool extended;
    unsigned int validBits;
    unsigned char subformat[GUID_BYTES];
};

// The extension of a WAVE_FORMAT_EXTENSIBLE format chunk of `size` bytes
// at `at`; false when the source cannot give it.
bool readExtension(SDL_RWops* source, int at, Uint32 size, WaveFormat& format)
{
    format.extended = false;
    if (size < WAVE_FORMAT_BYTES + EXTENSION_BYTES) {
        return true;
    }
    unsigned char fields[EXTENSION_BYTES];
    if (!readAt(source, at + CHUNK_HEADER + static_cast<int>(WAVE_FORMAT_BYTES), fields, EXTENSION_BYTES)) {
        return false;
    }
    // Size of the rest, valid bits, speaker mask, subformat.
    format.extended = littleEndian16(fields) >= EXTENSION_LEAST_SIZE;
    format.validBits = littleEndian16(fields + 2);
    std::memcpy(format.subformat, fields + 8, GUID_BYTES);
    return true;
}

// One chunk before the data, as the walk below takes it: the shape SDL_mixer
// needs, the format read, the data found. False when the shape is wrong.
bool walkChunk(SDL_RWops* source, int at, const unsigned char* chunk, WaveFormat& format, bool& formatSeen,
               bool& dataSeen, Uint32& dataBytes)
{
    const Uint32 size = littleEndian32(chunk + 4);
    const bool isFormat = std::memcmp(chunk, "fmt ", 4) == 0;
    const bool isData = std::memcmp(chunk, "data", 4) == 0;
    const bool mayLead = std::memcmp(chunk, "fact", 4) == 0 || std::memcmp(chunk, "LIST", 4) == 0;
    if ((!formatSeen && !isFormat && !mayLead) || (isFormat && (formatSeen || size < WAVE_FORMAT_BYTES)) ||
        ((size & 1) != 0 && !isData)) {
        return false;
    }
    if (isFormat) {
        unsigned char fields[WAVE_FORMAT_BYTES];
        if (!readAt(source, at + CHUNK_HEADER, fields, WAVE_FORMAT_BYTES)) {
            return false;
        }
        // Tag, channels, rate, bytes a second, bytes a frame, bits.
        format.tag = littleEndian16(fields);
        format.channels = littleEndian16(fields + 2);
        format.rate = littleEndian32(fields + 4);
        format.frameBytes = littleEndian16(fields + 12);
        format.bits = littleEndian16(fields + 14);
        format.tagAt = at + CHUNK_HEADER;
        if (format.tag == WAVE_FORMAT_EXTENSIBLE && !readExtension(source, at, size, format)) {
            return false;
        }
        formatSeen = true;
    }
    if (isData) {
        dataBytes = size;
        dataSeen = true;
    }
    return true;
}

// The walk over the chunks; the caller restores the position. Fills the
// format and the data chunk's size.
bool chunksFit(SDL_RWops* source, int start, WaveFormat& format, Uint32& dataBytes,
               char (&why)[SOUND_REFUSAL_SIZE])
{
    const int end = SDL_RWseek(source, 0, RW_SEEK_END);
    if (end < start) {
        return refuse(why, "cannot read it");
    }
    const Uint32 available = static_cast<Uint32>(end - start);
    unsigned char header[RIFF_HEADER];
    if (available < static_cast<Uint32>(RIFF_HEADER) || !readAt(source, start, header, RIFF_HEADER) ||
        std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        return refuse(why, "not a WAV file");
    }
    const Uint32 riffSize = littleEndian32(header + 4);
    if (riffSize > available - CHUNK_HEADER) {
        return refuse(why, BROKEN_CHUNKS);
    }
    // SDL_mixer's music loader takes a WAVE as: any "fact" and "LIST"
    // chunks, then the format, then anything up to the data. It frees the
    // first other chunk twice when that is not the format, reads the format
    // as 16 bytes whatever its size, and looks for the data chunk without
    // skipping pad bytes and without stopping at the end of the file (it
    // loops for ever when it finds none). A WAVE must have that shape, with
    // no odd-sized chunk before its data, and one format chunk only, so that
    // the one read here is the one every loader reads.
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
            return refuse(why, BROKEN_CHUNKS);
        }
        const Uint32 size = littleEndian32(chunk + 4);
        if (size > limit - offset - CHUNK_HEADER) {
            return refuse(why, BROKEN_CHUNKS);
        }
        if (!dataSeen && !walkChunk(source, start + static_cast<int>(offset), chunk, format, formatSeen, dataSeen,
                                    dataBytes)) {
            return refuse(why, BROKEN_CHUNKS);
        }
        // Chunks start on even offsets: an odd size is followed by a pad byte.
        offset += CHUNK_HEADER + size + (size & 1);
    }
    return dataSeen || refuse(why, BROKEN_CHUNKS);
}

// True for plain PCM, and for WAVE_FORMAT_EXTENSIBLE holding PCM samples
// that use every bit they are stored in: the same samples in a longer
// format chunk.
bool samplesArePcm(const WaveFormat& format, char (&why)[SOUND_REFUSAL_SIZE])
{
    if (format.tag == WAVE_FORMAT_PCM) {
        return true;
    }
    if (format.tag != WAVE_FORMAT_EXTENSIBLE) {
        std::sprintf(why, "format %u, not plain PCM", format.tag);
        return false;
    }
    if (!format.extended) {
        std::sprintf(why, "format %u without its %u bytes of extension", format.tag, EXTENSION_LEAST_SIZE);
        return false;
    }
    const unsigned char* g = format.subformat;
    if (std::memcmp(g, PCM_SUBFORMAT, GUID_BYTES) != 0) {
        // The GUID as it is written: 36 characters, with the words above
        // well inside the buffer.
        std::sprintf(why, "format %u of subformat %08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X, not plain PCM",
                     format.tag, static_cast<unsigned long>(littleEndian32(g)), littleEndian16(g + 4),
                     littleEndian16(g + 6), g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15]);
        return false;
    }
    if (format.validBits != format.bits) {
        std::sprintf(why, "%u valid bits of %u a sample, not all", format.validBits, format.bits);
        return false;
    }
    return true;
}

// The samples' own limits, and for an effect its size as stored and once
// converted.
bool samplesFit(const WaveFormat& format, Uint32 dataBytes, SoundUse use, unsigned long& convertedBytes,
                char (&why)[SOUND_REFUSAL_SIZE])
{
    // Every number printed has at most 10 digits: well inside the buffer.
    if (!samplesArePcm(format, why)) {
        return false;
    }
    if (format.channels < 1 || format.channels > static_cast<unsigned int>(SOUND_CHANNELS_MAX)) {
        std::sprintf(why, "%u channels, not 1 or %d", format.channels, SOUND_CHANNELS_MAX);
        return false;
    }
    if (format.bits != 8 && format.bits != 16) {
        std::sprintf(why, "%u bits a sample, not 8 or 16", format.bits);
        return false;
    }
    // SDL counts frames by the declared frame size: one that disagrees with
    // the channels and bits would load more samples than reckoned here.
    const unsigned int frameBytes = format.channels * (format.bits / 8);
    if (format.frameBytes != frameBytes) {
        std::sprintf(why, "%u bytes a frame, not %u", format.frameBytes, frameBytes);
        return false;
    }
    if (format.rate < static_cast<Uint32>(SOUND_RATE_MIN) || format.rate > static_cast<Uint32>(SOUND_RATE_MAX)) {
        std::sprintf(why, "%lu Hz, outside %d to %d Hz", static_cast<unsigned long>(format.rate), SOUND_RATE_MIN,
                     SOUND_RATE_MAX);
        return false;
    }
    // In doubles: the product passes 32 bits, and C++03 has no 64-bit
    // integer. Every value is a whole number well under 2^53, so exact.
    const double frames = static_cast<double>(dataBytes / frameBytes);
    const double mixFrames = frames * SOUND_MIX_RATE / static_cast<double>(format.rate);
    double converted = static_cast<double>(static_cast<unsigned long>(mixFrames)) * SOUND_MIX_FRAME_BYTES;
    if (converted < mixFrames * SOUND_MIX_FRAME_BYTES) {
        converted += SOUND_MIX_FRAME_BYTES;  // a part frame still takes a whole one
    }
    convertedBytes = static_cast<unsigned long>(converted < CONVERTED_CAP ? converted : CONVERTED_CAP);
    if (use == SOUND_AS_MUSIC) {
        return true;
    }
    const double most = static_cast<double>(SOUND_EFFECT_MAX_BYTES);
    if (static_cast<double>(dataBytes) > most) {
        std::sprintf(why, "%.1f MB of samples, more than %.0f MB", dataBytes / MEGABYTE, most / MEGABYTE);
        return false;
    }
    if (converted > most) {
        std::sprintf(why, "%.1f MB once converted, more than %.0f MB", converted / MEGABYTE, most / MEGABYTE);
        return false;
    }
    return true;
}

}  // namespace

bool wavFits(SDL_RWops* source, SoundUse use, unsigned long& convertedBytes, char (&why)[SOUND_REFUSAL_SIZE],
             int* extensibleTagAt)
{
    convertedBytes = 0;
    why[0] = '\0';
    if (extensibleTagAt != 0) {
        *extensibleTagAt = -1;
    }
    if (source == 0) {
        return refuse(why, "no file");
    }
    const int start = SDL_RWtell(source);
    if (start < 0) {
        return refuse(why, "cannot read it");
    }
    WaveFormat format = WaveFormat();
    Uint32 dataBytes = 0;
    const bool fit = chunksFit(source, start, format, dataBytes, why) &&
                     samplesFit(format, dataBytes, use, convertedBytes, why);
    SDL_RWseek(source, start, RW_SEEK_SET);
    if (fit && format.tag == WAVE_FORMAT_EXTENSIBLE && extensibleTagAt != 0) {
        *extensibleTagAt = format.tagAt;
    }
    return fit;
}

SDL_RWops* openSoundFile(const char* path, SoundUse use, unsigned long& convertedBytes,
                         char (&why)[SOUND_REFUSAL_SIZE])
{
    convertedBytes = 0;
    why[0] = '\0';
    FileProblem problem;
    SDL_RWops* source = openRegularSource(path, problem);
    if (source == 0) {
        if (!problem.missing) {
            std::strncpy(why, problem.reason, sizeof why - 1);
            why[sizeof why - 1] = '\0';
        }
        return 0;
    }
    int extensibleTagAt = -1;
    if (!wavFits(source, use, convertedBytes, why, &extensibleTagAt)) {
        SDL_RWclose(source);
        return 0;
    }
    if (extensibleTagAt < 0) {
        return source;
    }
    // SDL_mixer 1.2's music loader and SDL 1.2's effect loader know only
    // tag 1: they are shown the same samples as plain PCM.
    source = plainPcmSource(source, extensibleTagAt);
    if (source == 0) {
        convertedBytes = 0;
        std::strcpy(why, "out of memory");
    }
    return source;
}
