/*
 * Judges a picture by its first 24 bytes, before any pixel is decoded. The tests run in order (PNG
 * start, empty sides, sides too large, sides too small for the slot), and the first that fails
 * writes its reason and ends the call.
 */
#include "PictureFileCheck.h"

#include <cstdio>
#include <cstring>

namespace {

const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The IHDR chunk comes first and always holds 13 bytes.
const unsigned char IHDR_START[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
// Counted from the file's start: 8 signature bytes, 4 of chunk length and 4 of chunk name put the
// width at 16, and its 4 bytes put the height at 20.
const int WIDTH_AT = 16;
const int HEIGHT_AT = 20;

unsigned long bigEndian32(const unsigned char* bytes)
{
    // Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would
    // overflow at << 24. The bytes 0, 0, 2, 0 give 512.
    return (static_cast<unsigned long>(bytes[0]) << 24) | (static_cast<unsigned long>(bytes[1]) << 16) |
           (static_cast<unsigned long>(bytes[2]) << 8) | static_cast<unsigned long>(bytes[3]);
}

}  // namespace

bool pictureHeaderFits(const unsigned char* head, int length, int leastWidth, int leastHeight,
                       char (&why)[PICTURE_REFUSAL_SIZE])
{
    why[0] = '\0';
    // The length is tested first, so that a short read is refused before the compares reach past
    // its end.
    if (length < PICTURE_HEADER_BYTES || std::memcmp(head, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0 ||
        std::memcmp(head + sizeof PNG_SIGNATURE, IHDR_START, sizeof IHDR_START) != 0) {
        std::strcpy(why, "not a PNG");
        return false;
    }
    const unsigned long width = bigEndian32(head + WIDTH_AT);
    const unsigned long height = bigEndian32(head + HEIGHT_AT);
    const unsigned long most = static_cast<unsigned long>(PICTURE_MAX_SIDE);
    if (width == 0 || height == 0) {
        std::strcpy(why, "a PNG with no pixels");
        return false;
    }
    if (width > most || height > most) {
        // Two numbers of at most 10 digits: well inside the buffer.
        std::sprintf(why, "a PNG of %lu x %lu pixels, larger than %d x %d", width, height, PICTURE_MAX_SIDE,
                     PICTURE_MAX_SIDE);
        return false;
    }
    // Raised to 1 while still signed: a least side of -1 cast directly would become a huge number
    // and refuse every picture.
    const unsigned long leastX = leastWidth > 1 ? static_cast<unsigned long>(leastWidth) : 1UL;
    const unsigned long leastY = leastHeight > 1 ? static_cast<unsigned long>(leastHeight) : 1UL;
    if (width < leastX || height < leastY) {
        // Four numbers of at most 10 digits: inside the buffer.
        std::sprintf(why, "a PNG of %lu x %lu pixels, its slot needs at least %lu x %lu", width, height, leastX,
                     leastY);
        return false;
    }
    return true;
}
