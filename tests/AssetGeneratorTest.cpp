// The generated pictures and sounds: where the sprites lie on the sheet, how
// the game's own loaders take the files, and that the output is reproducible.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "BasicSystem.h"
#include "SheetRect.h"
#include "SoundFile.h"
#include "SoundBank.h"
#include "SpriteRenderer.h"
#include "TestSupport.h"

namespace {

// The game converts the sheet to the 16-bit 565 screen format before it
// compares pixels with the key, so any colour that truncates to the key's
// 565 value (red and blue 128..135, green 128..131) turns transparent too.
bool inKeyBand(int r, int g, int b)
{
    // The shifts drop the bits a 565 screen cannot hold: three of red and blue, two of green. With
    // the key's red at 128, a red of 135 still matches (135 >> 3 is 16, as is 128 >> 3), while 136
    // gives 17 and stays visible.
    return (r >> 3) == (SHEET_KEY_GREY >> 3) && (g >> 2) == (SHEET_KEY_GREY >> 2) && (b >> 3) == (SHEET_KEY_GREY >> 3);
}

// The folder is put in single quotes, so a path with spaces works; extra is appended as it stands
// and must bring its own leading space and quotes. A failed ASSERT here leaves this helper but not
// the calling test, which carries on and has to check what it reads.
void generateInto(const std::string& dir, const std::string& extra = "")
{
    const std::string command = std::string(ORV_ASSETGEN) + " '" + dir + "'" + extra;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A file that cannot be opened gives an empty string and no test failure, so callers check the
// length themselves. Binary mode keeps the bytes exactly as they are on disk, which the comparison
// between two runs depends on.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the packed value in the surface's own format, not a colour: it must go through
// SDL_GetRGBA or be compared with a value of the same format, such as the colour key. The caller
// keeps the surface locked and x and y inside it.
Uint32 pixelValue(SDL_Surface* surface, int x, int y)
{
    // Rows are stepped by pitch, not by width times pixel size, because SDL may pad the end of a
    // row.
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                     x * surface->format->BytesPerPixel;
    Uint32 value = 0;
    switch (surface->format->BytesPerPixel) {
    case 1: value = *p; break;
    // memcpy reads the two bytes without assuming that the address is aligned for a Uint16.
    case 2: { Uint16 v; std::memcpy(&v, p, 2); value = v; break; }
    // No integer type is three bytes wide, so the value is put together low byte first: bytes
    // 0x10, 0x20, 0x30 become 0x302010.
    case 3: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
    default: std::memcpy(&value, p, 4); break;
    }
    return value;
}

// The channels are ints so that a failure message prints them as numbers; a Uint8 would be
// streamed as a character. Equality includes alpha, while isKey looks at the three colours alone.
struct Colour {
    int r, g, b;
    int a;  // 255 for pictures without alpha
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool isKey() const { return r == SHEET_KEY_GREY && g == SHEET_KEY_GREY && b == SHEET_KEY_GREY; }
};

// A picture exactly as written, before any conversion.
std::vector<Colour> readPicture(const std::string& path, int expectedSize)
{
    // Pixels are stored row by row, so (x, y) is found at y * width + x. A picture that fails to
    // load is reported and comes back empty, and one of the wrong size is reported but still
    // returned, so callers assert the count before they index.
    std::vector<Colour> colours;
    SDL_Surface* picture = IMG_Load(path.c_str());
    if (picture == nullptr) {
        ADD_FAILURE() << "IMG_Load " << path << ": " << IMG_GetError();
        return colours;
    }
    EXPECT_EQ(picture->w, expectedSize);
    EXPECT_EQ(picture->h, expectedSize);
    SDL_LockSurface(picture);
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            Uint8 r, g, b, a;
            // SDL fills in alpha 255 for a format without an alpha channel, and looks up the
            // palette when the pixel value is an index.
            SDL_GetRGBA(pixelValue(picture, x, y), picture->format, &r, &g, &b, &a);
            colours.push_back({r, g, b, a});
        }
    }
    SDL_UnlockSurface(picture);
    SDL_FreeSurface(picture);
    return colours;
}

// The right and bottom edges are exclusive: a rectangle at x 0 with width 16 holds columns 0 to
// 15. The first match is enough as long as no two rectangles overlap. The result points into
// SHEET_RECTS itself, so a caller can subtract the array's start to get the index.
const SheetRect* rectAt(int x, int y)
{
    for (const SheetRect& r : SHEET_RECTS) {
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
            return &r;
        }
    }
    return nullptr;
}

// The zero defaults matter: a file without a format or data chunk keeps them and then fails the
// checks on channels, rate and samples.
struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<double> samples;  // -1..1
};

// Walks the chunks of a RIFF file and picks out the format and the samples, passing over chunks
// with other names. The samples are decoded as 16-bit values whatever the format chunk says, so
// they mean something only when bits is 16.
Wav readWav(const std::string& path)
{
    Wav wav;
    const std::string bytes = readFile(path);
    // Each byte goes through unsigned char first; a plain char of 0x80 or more could be negative,
    // and its sign bits would spoil the OR. The low byte comes first: 0x44, 0xAC gives 0xAC44,
    // which is 44100.
    auto u16 = [&bytes](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                                                  (static_cast<unsigned char>(bytes[at + 1]) << 8)); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    // The length is tested first because both tags lie within the first 12 bytes.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        ADD_FAILURE() << path << " is no WAV file";
        return wav;
    }
    // A chunk starts with a four-byte name and a four-byte size, so the loop goes on only while
    // those 8 bytes are still in the file.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = u32(at + 4);
        if (id == "fmt ") {
            // Offsets count from the chunk's name: 8 bytes of header and 2 of format tag put the
            // channel count at 10, the rate at 12 and the bit depth at 22.
            wav.channels = static_cast<int>(u16(at + 10));
            wav.rate = static_cast<int>(u32(at + 12));
            wav.bits = static_cast<int>(u16(at + 22));
        } else if (id == "data") {
            // The first condition drops an odd last byte of the chunk; the second stops at the end
            // of the file when the chunk claims more than is there.
            for (size_t i = 0; i + 1 < size && at + 8 + i + 1 < bytes.size(); i += 2) {
                // The cast to int16_t brings the sign back, so 65535 becomes -1. Dividing by 32768
                // maps -32768 to exactly -1.0 and 32767 to just under 1.
                wav.samples.push_back(static_cast<std::int16_t>(u16(at + 8 + i)) / 32768.0);
            }
        }
        // RIFF chunks start at even offsets, and the padding byte is not part of the size: a chunk
        // of 5 bytes moves on by 8 + 5 + 1 = 14. Without it the next name would be read one byte
        // early.
        at += 8 + size + (size & 1);
    }
    return wav;
}

}  // namespace

TEST(SheetLayoutTest, RectanglesLieInsideTheSheetAndNeverOverlap)
{
    for (size_t i = 0; i < std::size(SHEET_RECTS); ++i) {
        const SheetRect& a = SHEET_RECTS[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.w > 0 && a.h > 0 && a.x + a.w <= SHEET_SIZE &&
                    a.y + a.h <= SHEET_SIZE)
            << a.name;
        // Starting at i + 1 compares each pair once and keeps a rectangle from being compared with
        // itself.
        for (size_t j = i + 1; j < std::size(SHEET_RECTS); ++j) {
            const SheetRect& b = SHEET_RECTS[j];
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis. Touching is allowed: one at x 0 with width 16 and one at x 16 pass, since 16
            // <= 16.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
}

TEST(GeneratedAssetsTest, EveryRectangleHoldsArtAndOnlyKeyGreyLiesOutside)
{
    ScratchDir scratch;
    generateInto(scratch.path());
    SdlSession sdl(SDL_INIT_VIDEO);
    const std::vector<Colour> colours = readPicture(scratch.path() + "/texture1.png", SHEET_SIZE);
    // The loops below index by SHEET_SIZE, so a missing or wrongly sized picture has to end the
    // test here.
    ASSERT_EQ(colours.size(), static_cast<size_t>(SHEET_SIZE * SHEET_SIZE));

    std::vector<int> artPixels(std::size(SHEET_RECTS), 0);
    int strayPixels = 0;
    int bandPixels = 0;
    for (int y = 0; y < SHEET_SIZE; ++y) {
        for (int x = 0; x < SHEET_SIZE; ++x) {
            const Colour c = colours[static_cast<size_t>(y) * SHEET_SIZE + x];
            const SheetRect* rect = rectAt(x, y);
            if (rect == nullptr) {
                // Outside the rectangles the exact key is demanded. A near grey that would vanish
                // on a 16-bit screen still counts as stray.
                strayPixels += c.isKey() ? 0 : 1;
                continue;
            }
            // Exact grey inside a rectangle is a deliberate hole and is skipped first, because the
            // key itself lies in the key band and would otherwise be reported.
            if (!c.isKey()) {
                ++artPixels[static_cast<size_t>(rect - SHEET_RECTS)];
                if (inKeyBand(c.r, c.g, c.b)) {
                    ++bandPixels;
                    ADD_FAILURE() << rect->name << " pixel (" << x << ", " << y << ") is " << c.r << ", " << c.g
                                  << ", " << c.b << ": transparent on a 16-bit screen";
                }
            }
        }
    }
    EXPECT_EQ(strayPixels, 0);
    EXPECT_EQ(bandPixels, 0);
    for (size_t i = 0; i < std::size(SHEET_RECTS); ++i) {
        EXPECT_GT(artPixels[i], 0) << SHEET_RECTS[i].name << " is empty";
    }
    // The panel backdrop and the game-over sign are solid: nothing shows through.
    for (int solid : {SHEET_PANEL, SHEET_GAME_OVER}) {
        const SheetRect& r = SHEET_RECTS[solid];
        EXPECT_EQ(artPixels[static_cast<size_t>(solid)], r.w * r.h) << r.name;
    }
}

TEST(GeneratedAssetsTest, GameLoadsBothPicturesAndKeysOutExactlyTheGrey)
{
    ScratchDir scratch;
    generateInto(scratch.path());
    RendererSession session;
    ASSERT_NE(session.renderer, nullptr);
    const std::vector<Colour> raw = readPicture(scratch.path() + "/texture1.png", SHEET_SIZE);
    ASSERT_EQ(raw.size(), static_cast<size_t>(SHEET_SIZE * SHEET_SIZE));
    BasicSystem system;
    system.renderer = session.renderer;
    system.loadTextures();
    SDL_Surface* sprites = textureSurface(session.renderer, 0);
    SDL_Surface* background = textureSurface(session.renderer, 1);
    ASSERT_NE(sprites, nullptr);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->w, BACKGROUND_PICTURE_SIZE);
    EXPECT_EQ(background->h, BACKGROUND_PICTURE_SIZE);
    // These two are preconditions for the comparison below: the key band is a matter of 16-bit
    // colours, and the colorkey field means something only when SDL_SRCCOLORKEY is set.
    ASSERT_EQ(sprites->format->BitsPerPixel, 16);
    ASSERT_TRUE(sprites->flags & SDL_SRCCOLORKEY);

    // On the 16-bit screen a pixel is transparent exactly where the sheet is grey.
    const Uint32 key = sprites->format->colorkey;
    int mismatches = 0;
    SDL_LockSurface(sprites);
    for (int y = 0; y < SHEET_SIZE; ++y) {
        for (int x = 0; x < SHEET_SIZE; ++x) {
            // Both sides are packed values in the surface's own format, so they compare directly
            // without unpacking.
            const bool keyed = pixelValue(sprites, x, y) == key;
            const bool grey = raw[static_cast<size_t>(y) * SHEET_SIZE + x].isKey();
            // Catches both directions: art that turned transparent and grey that stayed visible.
            // The count goes on for every mismatch, but only the first five are printed, so a
            // broken sheet does not flood the log.
            if (keyed != grey && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") keyed " << keyed << ", grey " << grey;
            }
        }
    }
    SDL_UnlockSurface(sprites);
    EXPECT_EQ(mismatches, 0);
}

TEST(GeneratedAssetsTest, BackgroundStaysDarkBehindTheSprites)
{
    ScratchDir scratch;
    generateInto(scratch.path());
    SdlSession sdl(SDL_INIT_VIDEO);
    const std::vector<Colour> colours = readPicture(scratch.path() + "/background.png", BACKGROUND_PICTURE_SIZE);
    // Also keeps the average below from dividing by zero.
    ASSERT_FALSE(colours.empty());
    double sum = 0;
    int bright = 0;
    for (const Colour& c : colours) {
        // The weights add up to 1, so white has a luma of 255 and the limits below are on the same
        // 0 to 255 scale.
        const double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        sum += luma;
        // Brighter than this would compete with the bullets' rims.
        bright += luma > 170 ? 1 : 0;
    }
    EXPECT_LT(sum / colours.size(), 40.0);
    EXPECT_EQ(bright, 0);
}

TEST(GeneratedAssetsTest, SoundListGivesEveryCueAndEachFileOpens)
{
    ScratchDir scratch;
    generateInto(scratch.path());

    // Kind, three-digit number, one separator, the file name: or a comment.
    std::ifstream list(scratch.path() + "/sounddat.lst");
    std::string line;
    int entries = 0;
    while (std::getline(list, line)) {
        // On an empty line, line[0] is the terminating null, so the line is not skipped as a
        // comment and fails the pattern below.
        if (line[0] == '#') {
            continue;
        }
        // regex_match has to cover the whole line, so trailing spaces or a carriage return fail
        // too.
        EXPECT_TRUE(std::regex_match(line, std::regex("[SM][0-9]{3} [a-z0-9]+\\.wav"))) << line;
        ++entries;
    }
    EXPECT_EQ(entries, SOUND_FILE_COUNT);

    // The game's loader fills exactly the slots the table names, each cue
    // the director plays included.
    std::vector<bool> effectNamed(SOUND_EFFECT_SLOTS, false);
    std::vector<bool> musicNamed(SOUND_MUSIC_SLOTS, false);
    for (const SoundFile& sound : SOUND_FILES) {
        std::vector<bool>& named = sound.kind == 'S' ? effectNamed : musicNamed;
        // Asserted before the number is used as an index into the vector chosen by the kind.
        ASSERT_LT(sound.number, static_cast<int>(named.size())) << sound.file;
        EXPECT_FALSE(named[static_cast<size_t>(sound.number)]) << sound.file << " reuses its number";
        named[static_cast<size_t>(sound.number)] = true;
    }
    for (int cue : {EFFECT_MARCH_1, EFFECT_MARCH_7, EFFECT_START, EFFECT_SHOT, EFFECT_SHIP_HIT,
                    EFFECT_INVADER_HIT, EFFECT_BONUS_SHIP_HIT, EFFECT_GRAZE}) {
        EXPECT_TRUE(effectNamed[static_cast<size_t>(cue)]) << "effect " << cue;
    }
    // The march sequence plays EFFECT_MARCH_1 plus 0..6.
    EXPECT_EQ(EFFECT_MARCH_7, EFFECT_MARCH_1 + 6);

    // The audio session has to be open before soundInit and outlives soundShutdown at the end of
    // the test.
    SdlSession sdl(SDL_INIT_AUDIO);
    soundInit();
    ASSERT_TRUE(soundBank.soundEnabled);
    for (int number = 0; number < SOUND_EFFECT_SLOTS; ++number) {
        // Compared both ways: a slot the table names but the loader left empty fails, and so does
        // a filled slot the table does not name.
        EXPECT_EQ(soundBank.effects[number] != nullptr, effectNamed[static_cast<size_t>(number)])
            << "effect " << number;
    }
    for (int number = 0; number < SOUND_MUSIC_SLOTS; ++number) {
        // Music slots hold a path instead of loaded sound, and an empty path marks an unused slot.
        // That shows nothing about the file itself, which is why one piece is opened below.
        EXPECT_EQ(soundBank.musicPaths[number][0] != '\0', musicNamed[static_cast<size_t>(number)])
            << "music " << number;
    }
    Mix_Music* music = Mix_LoadMUS(soundBank.musicPaths[MUSIC_BONUS_SHIP]);
    EXPECT_NE(music, nullptr) << Mix_GetError();
    if (music != nullptr) {
        Mix_FreeMusic(music);
    }
    soundShutdown();
}

TEST(GeneratedAssetsTest, SoundsAreCleanMonoPcmAndTheGrazeTickIsShort)
{
    ScratchDir scratch;
    generateInto(scratch.path());
    for (const SoundFile& sound : SOUND_FILES) {
        const Wav wav = readWav(scratch.path() + "/" + sound.file);
        EXPECT_EQ(wav.channels, 1) << sound.file;
        EXPECT_EQ(wav.rate, 44100) << sound.file;
        EXPECT_EQ(wav.bits, 16) << sound.file;
        // Without samples the peak would stay 0 and say nothing about the sound.
        ASSERT_FALSE(wav.samples.empty()) << sound.file;
        double peak = 0;
        for (double s : wav.samples) {
            peak = std::max(peak, std::fabs(s));
        }
        // Audible, and below full scale so nothing was clipped.
        EXPECT_GT(peak, 0.2) << sound.file;
        // 0.99 is about 32440 of 32768, while a clipped sample would sit at the very end of the
        // range.
        EXPECT_LT(peak, 0.99) << sound.file;
    }
    // A graze may sound on every 16 ms update; its tick must die away quickly.
    const Wav graze = readWav(scratch.path() + "/graze.wav");
    // 50 ms at 44100 samples a second is 2205 samples. The multiplication comes first because 50 /
    // 1000 alone is 0 in integers. An unreadable file would pass with no samples, but readWav has
    // reported it already.
    EXPECT_LE(graze.samples.size(), 44100u * 50 / 1000);
}

TEST(GeneratedAssetsTest, MusicLoopJoinsWithoutASeam)
{
    ScratchDir scratch;
    generateInto(scratch.path());
    const Wav music = readWav(scratch.path() + "/bonusship.wav");
    // More than a second of sound, which also makes sure that front, back and the list of steps
    // exist.
    ASSERT_GT(music.samples.size(), 44100u);
    // The step from the last sample back to the first is no larger than the
    // steps the music takes anywhere inside the loop.
    std::vector<double> steps;
    for (size_t i = 1; i < music.samples.size(); ++i) {
        steps.push_back(std::fabs(music.samples[i] - music.samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    // The 99th percentile is used instead of the maximum, so a few unusually large jumps inside
    // the loop cannot loosen the limit for the joint. Of 100000 steps it takes the one at index
    // 99000.
    const double typicalLargeStep = steps[steps.size() * 99 / 100];
    const double joint = std::fabs(music.samples.front() - music.samples.back());
    EXPECT_LE(joint, typicalLargeStep);
}

TEST(GeneratedAssetsTest, GeneratingTwiceGivesIdenticalFiles)
{
    ScratchDir scratch;
    const std::string first = scratch.path() + "/first";
    // The generator makes a missing folder, and the folders above it.
    const std::string second = scratch.path() + "/not/yet/there";
    // Only the first folder is made here; the second is left to the generator.
    std::filesystem::create_directory(first);
    generateInto(first, " --contact-sheet '" + first + "/contact.png'");
    generateInto(second, " --contact-sheet '" + second + "/contact.png'");
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(first)) {
        const std::string name = entry.path().filename().string();
        const std::string a = readFile(entry.path().string());
        EXPECT_FALSE(a.empty()) << name;
        // Compared inside EXPECT_TRUE so that a difference does not print whole binary files. A
        // file missing from the second folder reads as empty and so differs from the non-empty
        // first one.
        EXPECT_TRUE(a == readFile(second + "/" + name)) << name << " differs between runs";
        ++compared;
    }
    // Both pictures, the list, every sound file and the contact sheet.
    EXPECT_EQ(compared, 3 + static_cast<int>(std::size(SOUND_FILES)) + 1);
}

// The icons for the console's menu and the desktop: square at each size,
// transparent outside the rounded corners and opaque in the middle, the 256
// pixel one the 32 pixel drawing with every pixel an 8 x 8 block, and nothing
// else in their folder (the game's assets stay out of it).
TEST(GeneratedAssetsTest, IconsAreSquareWithClearCornersAndSharpPixels)
{
    ScratchDir scratch;
    // A folder that does not exist yet: the generator makes it.
    const std::string dir = scratch.path() + "/icons here";
    // Here the folder is the value of --icons and not the first argument, so generateInto does not
    // fit.
    const std::string command = std::string(ORV_ASSETGEN) + " --icons '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    auto read = [&](int size) { return readPicture(dir + "/orvandelle-" + std::to_string(size) + ".png", size); };

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order. Sorted as text, 256 comes before 32 because
    // '2' is less than '3'.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"orvandelle-256.png", "orvandelle-32.png", "orvandelle-48.png"}));

    for (int size : {32, 48, 256}) {
        SCOPED_TRACE(size);
        const std::vector<Colour> icon = read(size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(size * size));
        // First and last pixel of the top and bottom rows: 0, 31, 992 and 1023 for the 32 pixel
        // icon.
        for (int corner : {0, size - 1, size * (size - 1), size * size - 1}) {
            EXPECT_EQ(icon[corner].a, 0) << "corner pixel " << corner;
        }
        EXPECT_EQ(icon[(size / 2) * size + size / 2].a, 255) << "middle pixel";
        // The dark field is not all there is: a good part is the invader's green.
        const auto green =
            std::count_if(icon.begin(), icon.end(), [](const Colour& p) { return p.g >= 150 && p.r < p.g; });
        // At least a tenth of the picture, in whole numbers: the 32 pixel icon has 1024 pixels and
        // needs 103 green ones.
        EXPECT_GE(green * 10, size * size) << "green pixels: " << green;
    }
    const std::vector<Colour> small = read(32);
    const std::vector<Colour> large = read(256);
    ASSERT_EQ(large.size(), 256u * 256u);
    int blurred = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Integer division finds the source pixel: (17, 9) in the large icon must equal (2, 1)
            // in the small one, index 34. Alpha is part of the comparison, so a softened edge
            // counts as blurred.
            blurred += !(large[y * 256 + x] == small[(y / 8) * 32 + x / 8]);
        }
    }
    EXPECT_EQ(blurred, 0) << "pixels of the 256 icon that are not their 32 pixel's";
}
