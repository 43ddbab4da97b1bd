// The handheld package's SDL_image (packaging/handheld/SdlImagePng.c)
// against Debian's: both are opened in this one process, over the same
// SDL, and each picture is loaded by both.
//
//   png-loader-match OURS.so DEBIANS.so PICTURE... [--refused PICTURE...]
//
// A picture before --refused must give the same surface from both: size,
// pitch, flags, pixel format (depth, masks, shifts, losses, colour key,
// alpha, palette) and every row's bytes. A picture after it must load with
// Debian's and be refused by ours with an error. Prints one line per
// picture; status 1 when any differs, 2 for a usage error.

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using LoadFunction = SDL_Surface* (*)(const char*);

LoadFunction openLoader(const char* path)
{
    // Each library's own symbols: RTLD_LOCAL keeps the two IMG_Loads apart.
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "png-loader-match: %s\n", dlerror());
        return nullptr;
    }
    auto load = reinterpret_cast<LoadFunction>(dlsym(library, "IMG_Load"));
    if (load == nullptr) {
        std::fprintf(stderr, "png-loader-match: no IMG_Load in %s\n", path);
    }
    return load;
}

// What differs between the two surfaces, or "" when nothing does.
std::string difference(const SDL_Surface* ours, const SDL_Surface* theirs)
{
    const SDL_PixelFormat& a = *ours->format;
    const SDL_PixelFormat& b = *theirs->format;
    struct Field {
        const char* name;
        long ours;
        long theirs;
    };
    const Field fields[] = {
        {"width", ours->w, theirs->w},
        {"height", ours->h, theirs->h},
        {"pitch", ours->pitch, theirs->pitch},
        {"flags", static_cast<long>(ours->flags), static_cast<long>(theirs->flags)},
        {"bits per pixel", a.BitsPerPixel, b.BitsPerPixel},
        {"bytes per pixel", a.BytesPerPixel, b.BytesPerPixel},
        {"red mask", static_cast<long>(a.Rmask), static_cast<long>(b.Rmask)},
        {"green mask", static_cast<long>(a.Gmask), static_cast<long>(b.Gmask)},
        {"blue mask", static_cast<long>(a.Bmask), static_cast<long>(b.Bmask)},
        {"alpha mask", static_cast<long>(a.Amask), static_cast<long>(b.Amask)},
        {"red shift", a.Rshift, b.Rshift},
        {"green shift", a.Gshift, b.Gshift},
        {"blue shift", a.Bshift, b.Bshift},
        {"alpha shift", a.Ashift, b.Ashift},
        {"red loss", a.Rloss, b.Rloss},
        {"alpha loss", a.Aloss, b.Aloss},
        {"colour key", static_cast<long>(a.colorkey), static_cast<long>(b.colorkey)},
        {"alpha", a.alpha, b.alpha},
        {"palette", a.palette != nullptr, b.palette != nullptr},
    };
    for (const Field& field : fields) {
        if (field.ours != field.theirs) {
            return std::string(field.name) + " " + std::to_string(field.ours) + ", Debian's " +
                   std::to_string(field.theirs);
        }
    }
    const int rowBytes = ours->w * a.BytesPerPixel;
    for (int y = 0; y < ours->h; ++y) {
        const auto* rowA = static_cast<const Uint8*>(ours->pixels) + y * ours->pitch;
        const auto* rowB = static_cast<const Uint8*>(theirs->pixels) + y * theirs->pitch;
        if (std::memcmp(rowA, rowB, rowBytes) != 0) {
            return "the pixels of row " + std::to_string(y);
        }
    }
    return "";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: png-loader-match OURS.so DEBIANS.so PICTURE... [--refused PICTURE...]\n");
        return 0;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: png-loader-match OURS.so DEBIANS.so PICTURE... [--refused PICTURE...]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "png-loader-match: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    LoadFunction ours = openLoader(argv[1]);
    LoadFunction theirs = openLoader(argv[2]);
    if (ours == nullptr || theirs == nullptr) {
        return 1;
    }
    int failures = 0;
    bool refused = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--refused") == 0) {
            refused = true;
            continue;
        }
        SDL_Surface* theirSurface = theirs(argv[i]);
        SDL_ClearError();
        SDL_Surface* ourSurface = ours(argv[i]);
        const char* ourError = ourSurface == nullptr ? SDL_GetError() : "";
        std::string fault;
        if (theirSurface == nullptr) {
            fault = "Debian's SDL_image cannot load it";
        } else if (refused) {
            if (ourSurface != nullptr) {
                fault = "loaded, not refused";
            } else if (*ourError == '\0') {
                fault = "refused without an error";
            }
        } else if (ourSurface == nullptr) {
            fault = std::string("refused: ") + ourError;
        } else {
            fault = difference(ourSurface, theirSurface);
        }
        if (fault.empty()) {
            std::printf("%s %s\n", refused ? "refused" : "same", argv[i]);
        } else {
            std::printf("DIFFERS %s: %s\n", argv[i], fault.c_str());
            ++failures;
        }
        SDL_FreeSurface(ourSurface);
        SDL_FreeSurface(theirSurface);
    }
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
