/*
 * The handheld package's SDL_image, and the console toolchain's: the
 * SDL_image 1.2 calls the game makes, for the pictures it loads (8-bit
 * truecolour PNG, texture1.png and background.png), decoded by Debian's
 * stb_image. Debian's own SDL_image would bring libpng, libjpeg, libtiff and
 * libwebp and newer glibc needs than a handheld's firmware has, and all of
 * them would have to be built for the console.
 *
 * The surface is the one SDL_image 1.2.12 makes from libpng for the same
 * file: 24 bits for RGB, 32 for RGBA (alpha in the top byte), a software
 * surface with the masks of the bytes' order in memory, 16-bit channels cut
 * to their high byte, rows at SDL's own pitch. A PNG it cannot give that
 * surface for (a palette, grey levels, a transparent colour) is refused
 * with an error, as is any other kind of file.
 */

#include <stdlib.h>
#include <string.h>

#include "SDL.h"
#include "SDL_image.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_THREAD_LOCALS
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

/* PNG's colour types that SDL_image turns into truecolour surfaces. */
enum { PNG_RGB = 2, PNG_RGBA = 6 };

static const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

/* The length of a PNG chunk header (length and type) and of its CRC. */
enum { CHUNK_HEADER = 8, CHUNK_CRC = 4 };

const SDL_version* IMG_Linked_Version(void)
{
    static SDL_version linked;
    SDL_IMAGE_VERSION(&linked);
    return &linked;
}

int IMG_Init(int flags)
{
    return flags & IMG_INIT_PNG;
}

void IMG_Quit(void)
{
}

static unsigned long bigEndian32(const unsigned char* bytes)
{
    return ((unsigned long)bytes[0] << 24) | ((unsigned long)bytes[1] << 16) |
           ((unsigned long)bytes[2] << 8) | (unsigned long)bytes[3];
}

/* The whole rest of the stream, or null (with SDL's error set). */
static unsigned char* readAll(SDL_RWops* src, int* size)
{
    int start = SDL_RWtell(src);
    int end = SDL_RWseek(src, 0, RW_SEEK_END);
    unsigned char* data;
    if (start < 0 || end < start || SDL_RWseek(src, start, RW_SEEK_SET) != start) {
        IMG_SetError("Cannot seek in the picture's stream");
        return NULL;
    }
    *size = end - start;
    data = (unsigned char*)malloc(*size > 0 ? (size_t)*size : 1);
    if (data == NULL) {
        SDL_Error(SDL_ENOMEM);
        return NULL;
    }
    if (*size > 0 && SDL_RWread(src, data, (size_t)*size, 1) != 1) {
        free(data);
        IMG_SetError("Cannot read the picture");
        return NULL;
    }
    return data;
}

int IMG_isPNG(SDL_RWops* src)
{
    unsigned char head[sizeof PNG_SIGNATURE];
    int start;
    int is;
    if (src == NULL) {
        return 0;
    }
    start = SDL_RWtell(src);
    is = SDL_RWread(src, head, sizeof head, 1) == 1 && memcmp(head, PNG_SIGNATURE, sizeof head) == 0;
    SDL_RWseek(src, start, RW_SEEK_SET);
    return is;
}

/* The colour type of a PNG whose surface this loader gives as SDL_image
 * does, or -1 with the error set. Walks the chunks up to the first IDAT:
 * IHDR first, then no tRNS (a transparent colour becomes a colour key in
 * SDL_image, which this loader does not make). */
static int truecolourType(const unsigned char* data, int size)
{
    int at = (int)sizeof PNG_SIGNATURE;
    int colourType;
    if (size < at + CHUNK_HEADER + 13 || memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0 ||
        memcmp(data + at + 4, "IHDR", 4) != 0) {
        IMG_SetError("Not a PNG picture");
        return -1;
    }
    colourType = data[at + CHUNK_HEADER + 9];
    if (colourType != PNG_RGB && colourType != PNG_RGBA) {
        IMG_SetError("PNG colour type %d: this SDL_image loads RGB and RGBA pictures only", colourType);
        return -1;
    }
    while (at + CHUNK_HEADER <= size) {
        unsigned long length = bigEndian32(data + at);
        const unsigned char* type = data + at + 4;
        if (memcmp(type, "IDAT", 4) == 0) {
            return colourType;
        }
        if (memcmp(type, "tRNS", 4) == 0) {
            IMG_SetError("PNG with a transparent colour: this SDL_image loads opaque RGB and RGBA only");
            return -1;
        }
        if (length > (unsigned long)(size - at - CHUNK_HEADER - CHUNK_CRC)) {
            break;
        }
        at += CHUNK_HEADER + (int)length + CHUNK_CRC;
    }
    IMG_SetError("PNG without picture data");
    return -1;
}

SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src)
{
    unsigned char* data;
    unsigned char* pixels;
    int size;
    int colourType;
    int width;
    int height;
    int channels;
    int row;
    SDL_Surface* surface;
    if (src == NULL) {
        return NULL;
    }
    data = readAll(src, &size);
    if (data == NULL) {
        return NULL;
    }
    colourType = truecolourType(data, size);
    if (colourType < 0) {
        free(data);
        return NULL;
    }
    channels = colourType == PNG_RGBA ? 4 : 3;
    pixels = stbi_load_from_memory(data, size, &width, &height, NULL, channels);
    free(data);
    if (pixels == NULL) {
        IMG_SetError("Bad PNG picture: %s", stbi_failure_reason());
        return NULL;
    }
    /* The bytes lie R, G, B (, A) in memory: the masks say so in the
     * machine's byte order, as SDL_image's do. */
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8 * channels, 0x000000FF, 0x0000FF00,
                                   0x00FF0000, channels == 4 ? 0xFF000000 : 0);
#else
    {
        int shift = channels == 4 ? 0 : 8;
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8 * channels, 0xFF000000 >> shift,
                                       0x00FF0000 >> shift, 0x0000FF00 >> shift, channels == 4 ? 0x000000FF : 0);
    }
#endif
    if (surface != NULL) {
        for (row = 0; row < height; ++row) {
            memcpy((Uint8*)surface->pixels + row * surface->pitch, pixels + (size_t)row * width * channels,
                   (size_t)width * channels);
        }
    }
    stbi_image_free(pixels);
    return surface;
}

SDL_Surface* IMG_LoadTyped_RW(SDL_RWops* src, int freesrc, char* type)
{
    SDL_Surface* surface = NULL;
    (void)type;
    if (src == NULL) {
        return NULL;
    }
    if (IMG_isPNG(src)) {
        surface = IMG_LoadPNG_RW(src);
    } else {
        IMG_SetError("Unsupported image format: this SDL_image loads PNG only");
    }
    if (freesrc) {
        SDL_RWclose(src);
    }
    return surface;
}

SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc)
{
    return IMG_LoadTyped_RW(src, freesrc, "");
}

SDL_Surface* IMG_Load(const char* file)
{
    SDL_RWops* src = SDL_RWFromFile(file, "rb");
    /* SDL_RWFromFile has set the error. */
    return src == NULL ? NULL : IMG_LoadTyped_RW(src, 1, "");
}
