// Writes every asset the game reads from its working directory:
//   orvandelle-assets OUTPUT_DIR [--contact-sheet FILE]
// or the game's icons, orvandelle-SIZE.png for each size of ICON_SIZES:
//   orvandelle-assets --icons OUTPUT_DIR
// The output is the same, byte for byte, on every run.

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Icons.h"
#include "Image.h"
#include "SheetRect.h"
#include "SoundFile.h"
#include "SoundSet.h"
#include "SpriteSheet.h"
#include "Starfield.h"

namespace {

// Writes one line per entry of SOUND_FILES, in table order. A stream that failed to open stays in
// its failed state through all the writes, so the single test at the end catches that too.
void writeSoundList(const std::string& path)
{
    std::ofstream list(path, std::ios::binary);
    list << "# Orvandelle sound list, made by orvandelle-assets.\n"
         << "# Kind (S effect, M music), three-digit number, a space, the file.\n";
    for (const SoundFile& sound : SOUND_FILES) {
        // A three-digit entry such as "S007 " takes six bytes with its terminator; snprintf cuts
        // off anything longer instead of overrunning the buffer.
        char head[8];
        std::snprintf(head, sizeof head, "%c%03d ", sound.kind, sound.number);
        list << head << sound.file << "\n";
    }
    if (!list) {
        throw std::runtime_error("cannot write " + path);
    }
}

// The icons go to desktop menus and the console's menu, not to the game's
// folder, so they are asked for on their own.
int writeIcons(const std::string& dir)
{
    // Handles its own errors because main() calls it outside its try block; the return value
    // becomes the exit status.
    try {
        std::filesystem::create_directories(dir);
        for (int size : ICON_SIZES) {
            icon(size).writeRgbaPng(dir + "/orvandelle-" + std::to_string(size) + ".png");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvandelle-assets: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* const synopsis =
        "usage: orvandelle-assets OUTPUT_DIR [--contact-sheet FILE]\n"
        "       orvandelle-assets --icons OUTPUT_DIR\n";
    // Exit status is 0 for success or help, 1 for a failure while writing and 2 for a wrong
    // command line.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s"
                    "Writes every picture and sound Orvandelle reads into OUTPUT_DIR, made\n"
                    "anew, the same byte for byte on every run: texture1.png, background.png,\n"
                    "sounddat.lst and the sound files it lists. OUTPUT_DIR is created when\n"
                    "missing. --contact-sheet also writes FILE, the sprite sheet with every\n"
                    "named rectangle outlined and numbered. --icons writes the game's icons\n"
                    "instead, orvandelle-SIZE.png at each icon size, for the desktop's menus\n"
                    "and the console's.\n",
                    synopsis);
        return 0;
    }
    // Must come before the next test, which refuses a first argument starting with a dash.
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        return writeIcons(argv[2]);
    }
    // Without arguments the left side is already true, so argv[1] is not read.
    if ((argc != 2 && !(argc == 4 && std::string(argv[2]) == "--contact-sheet")) || argv[1][0] == '-') {
        std::fprintf(stderr, "%s", synopsis);
        return 2;
    }
    const std::string dir = argv[1];
    const Rgba key = rgb(SHEET_KEY_GREY, SHEET_KEY_GREY, SHEET_KEY_GREY);
    try {
        std::error_code failed;
        // The error_code form does not throw for a file system error, which lets the message name
        // the directory. A directory that already exists is no error.
        std::filesystem::create_directories(dir, failed);
        if (failed) {
            throw std::runtime_error("cannot create " + dir + ": " + failed.message());
        }
        // Built before any file is written, so a mismatch between the art and SHEET_RECTS stops
        // the run early. It is kept because the contact sheet is made from the same image.
        const Image sprites = spriteSheet();
        sprites.writePng(dir + "/texture1.png", key);
        starfield(BACKGROUND_PICTURE_SIZE).writePng(dir + "/background.png", key);
        for (const SoundFile& sound : SOUND_FILES) {
            soundFor(sound.file).writeWav(dir + "/" + sound.file);
        }
        // The list follows the sounds, so it is not written if one of them fails.
        writeSoundList(dir + "/sounddat.lst");
        if (argc == 4) {
            contactSheet(sprites).writePng(argv[3], key);
        }
    } catch (const std::exception& e) {
        // Files finished before the failure stay in the directory.
        std::fprintf(stderr, "orvandelle-assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
