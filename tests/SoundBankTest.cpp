// The sound bank with lists and WAV files written by the tests, on SDL's
// dummy audio driver.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "SdlFixtures.h"
#include "SoundBank.h"
#include "SoundFileCheck.h"
#include "TestSupport.h"
#include "TraceRun.h"

namespace {

// A WAV whose data chunk declares `dataLength` bytes but holds the 100 of
// 25 stereo frames: SDL_mixer 1.2's music loader frees one block twice for
// lengths from 0xFFFFFFF0 up.
std::string lyingWav(Uint32 dataLength)
{
    std::string wav = wavFile(25);
    for (int i = 0; i < 4; ++i) {
        wav[40 + i] = static_cast<char>(dataLength >> (8 * i));
    }
    return wav;
}

// A mono WAV with a LIST chunk of `listBytes` (padded when odd) before its
// data chunk, or with no data chunk at all: SDL_mixer 1.2's music loader
// skips no pad byte and loops for ever when it reaches no data chunk.
std::string wavWithList(Uint32 listBytes, bool withData)
{
    auto u32 = [](Uint32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](Uint16 v) { return std::string{char(v), char(v >> 8)}; };
    std::string body = "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16);
    body += "LIST" + u32(listBytes) + std::string(listBytes + (listBytes & 1), 'i');
    if (withData) {
        body += "data" + u32(20) + std::string(20, '\x10');
    }
    return "RIFF" + u32(static_cast<Uint32>(body.size())) + body;
}

// A PCM WAV of `frames` frames of changing samples. Extensible, it has the
// 40-byte format chunk of WAVE_FORMAT_EXTENSIBLE (tag 0xFFFE), with
// `validBits` of its `bits` in use and a subformat GUID whose first two
// bytes are `subformat` (1 PCM, 3 IEEE float), the rest the standard one's.
std::string pcmWav(int channels, int rate, int bits, int frames, bool extensible, int subformat = 1,
                   int validBits = 0)
{
    auto u32 = [](Uint32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](int v) { return std::string{char(v), char(v >> 8)}; };
    const int frameBytes = channels * bits / 8;
    const Uint32 dataBytes = static_cast<Uint32>(frames * frameBytes);
    std::string format = u16(extensible ? 0xFFFE : 1) + u16(channels) + u32(static_cast<Uint32>(rate)) +
                         u32(static_cast<Uint32>(rate * frameBytes)) + u16(frameBytes) + u16(bits);
    if (extensible) {
        format += u16(22) + u16(validBits == 0 ? bits : validBits) + u32(channels == 1 ? 4 : 3) + u16(subformat) +
                  std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14);
    }
    std::string data;
    for (Uint32 i = 0; i < dataBytes; ++i) {
        data += static_cast<char>(i * 7 + (i >> 5));
    }
    const std::string body = "WAVEfmt " + u32(static_cast<Uint32>(format.size())) + format + "data" +
                             u32(dataBytes) + data + std::string(dataBytes & 1, '\0');
    return "RIFF" + u32(static_cast<Uint32>(body.size())) + body;
}

int framesIn(int effect)
{
    const Mix_Chunk* chunk = soundBank.effects[effect];
    return chunk == nullptr ? 0 : static_cast<int>(chunk->alen / 4);
}

class SoundBankTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The bank is shut down once, as the game does: SDL_mixer 1.2 does
        // not survive a second Mix_HaltChannel after closing.
        if (mixerOpen()) {
            soundShutdown();
        }
        // A bank whose list could not be read leaves the mixer open.
        if (mixerOpen()) {
            Mix_CloseAudio();
        }
    }

    // Writes the list and starts the bank on it.
    void start(const std::string& list)
    {
        dir.write("sounddat.lst", list);
        soundInit();
    }

    SdlSession sdl{SDL_INIT_AUDIO};
    ScratchDir dir;
};

TEST_F(SoundBankTest, EveryLineEndLoadsTheSameFile)
{
    const std::string endings[] = {"\r\n", "\n", "", "\r", "\r\n\r\n"};
    for (const std::string& end : endings) {
        dir.write("twelve.wav", wavFile(120));
        start("S012 twelve.wav" + end);
        EXPECT_TRUE(soundBank.soundEnabled);
        EXPECT_EQ(framesIn(12), 120) << "line end of " << end.size() << " characters";
        soundShutdown();
    }
}

TEST_F(SoundBankTest, CrLfAndCrOnlyListsReadEveryLine)
{
    dir.write("a.wav", wavFile(10));
    dir.write("b.wav", wavFile(20));
    for (const std::string end : {"\r", "\r\n", "\n"}) {
        start("# two effects and a tune" + end + "S001 a.wav" + end + "S002 b.wav" + end + "M003 b.wav" + end);
        EXPECT_EQ(framesIn(1), 10) << "line end of " << end.size() << " characters";
        EXPECT_EQ(framesIn(2), 20) << "line end of " << end.size() << " characters";
        EXPECT_STREQ(soundBank.musicPaths[3], "b.wav");
        soundShutdown();
    }
}

TEST_F(SoundBankTest, ListColumnsAndRules)
{
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav", "g.wav"}) {
        dir.write(name, wavFile(100 + 10 * (name[0] - 'a')));  // a 100, b 110 ... g 160
    }
    const std::string list =
        "# sound list\n"
        "#S001 a.wav\n"
        " S002 a.wav\n"
        "S03\n"             // 3 characters: too short
        "S0041\n"           // 5 characters: too short, no name
        "X005 a.wav\n"
        "s006 a.wav\n"
        "S007-b.wav\n"      // any separator
        "S040 c.wav\r\n"    // loaded, never played
        "S063 d.wav\n"
        "S064 a.wav\n"      // out of range for effects
        "S-01 a.wav\n"
        "S0:0 a.wav\n"      // not three digits
        "S020 e.wav\n"
        "S020 f.wav\n"      // replaces the earlier 20
        "S021 e.wav\n"
        "S021 missing.wav\n"  // replaces it with nothing
        "M000 zero.ogg\n"
        "M031 last.mod\r\n"
        "M032 a.wav\n"      // out of range for music
        "M099 a.wav\n"
        "M001 first.wav\n"
        "M001 second.wav\n"
        "S009 g.wav";       // the last line has no line end
    start(list);
    ASSERT_TRUE(soundBank.soundEnabled);

    int loaded[SOUND_EFFECT_SLOTS] = {};
    loaded[7] = 110;
    loaded[40] = 120;
    loaded[63] = 130;
    loaded[20] = 150;
    loaded[9] = 160;
    for (int slot = 0; slot < SOUND_EFFECT_SLOTS; ++slot) {
        EXPECT_EQ(framesIn(slot), loaded[slot]) << "effect " << slot;
    }
    EXPECT_STREQ(soundBank.musicPaths[0], "zero.ogg");
    EXPECT_STREQ(soundBank.musicPaths[31], "last.mod");
    EXPECT_STREQ(soundBank.musicPaths[1], "second.wav");
    for (int slot = 2; slot < 31; ++slot) {
        EXPECT_STREQ(soundBank.musicPaths[slot], "") << "music " << slot;
    }
}

TEST_F(SoundBankTest, ALineWhoseNumberIsNotThreeDigitsIsIgnored)
{
    dir.write("a.wav", wavFile(10));
    dir.write("b.wav", wavFile(20));
    // Each line's columns 1-3, read as digits whatever they hold, would
    // name a slot in range for some of them (S00A effect 17, S01/ effect 9,
    // M00A music 17); none may fill any slot.
    for (const char* line : {"S00A a.wav", "S01/ a.wav", "S0 1 a.wav", "M-01 a.wav", "M00A a.wav", "S 01 a.wav",
                             "S01  a.wav", "M1e1 a.wav"}) {
        SCOPED_TRACE(line);
        testing::internal::CaptureStderr();
        start(std::string(line) + "\nS005 b.wav\nM006 b.wav\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        for (int slot = 0; slot < SOUND_EFFECT_SLOTS; ++slot) {
            EXPECT_EQ(framesIn(slot), slot == 5 ? 20 : 0) << "effect " << slot;
        }
        for (int slot = 0; slot < SOUND_MUSIC_SLOTS; ++slot) {
            EXPECT_STREQ(soundBank.musicPaths[slot], slot == 6 ? "b.wav" : "") << "music " << slot;
        }
        soundShutdown();
    }
}

TEST_F(SoundBankTest, ALineTooLongIsSkippedWholeNotSplit)
{
    dir.write("shot.wav", wavFile(77));
    // The name runs on past 255 characters: neither effect 2 under a cut
    // name nor effect 9 from the line's tail.
    const std::string letters(249, 'n');
    // The longest name a line may carry: 255 characters.
    const std::string longest(SOUND_PATH_SIZE - 1, 'm');
    dir.write(longest, wavFile(33));
    start("S002 " + letters + "S009 shot.wav\n" + "S003 " + longest + "\n" + "M004 " + longest + "\n" +
          "M005 " + longest + "x\n" + "S006 shot.wav\n");
    EXPECT_EQ(framesIn(2), 0);
    EXPECT_EQ(framesIn(9), 0);
    EXPECT_EQ(framesIn(3), 33);
    EXPECT_EQ(std::string(soundBank.musicPaths[4]), longest);
    EXPECT_STREQ(soundBank.musicPaths[5], "");
    EXPECT_EQ(framesIn(6), 77) << "the line after a skipped one is read";
}

TEST_F(SoundBankTest, AnythingButAPlainWavThatFitsLeavesItsCueSilentAndSaysWhyInOneLine)
{
    dir.write("fine.wav", wavFile(25));
    const Uint32 most = static_cast<Uint32>(SOUND_EFFECT_MAX_BYTES);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
        bool asMusicToo;  // music streams: its size has no limit
    };
    const char* const broken = "its RIFF chunks pass the end of the file or lead to no data";
    const Case cases[] = {
        // WAVs whose chunks SDL_mixer would walk off the file, free twice
        // or search for ever.
        {"data length 0xFFFFFFFF", lyingWav(0xFFFFFFFFu), broken, true},
        {"data length 0xFFFFFFF0", lyingWav(0xFFFFFFF0u), broken, true},
        {"data length 0x80000000", lyingWav(0x80000000u), broken, true},
        {"data one byte past the end", lyingWav(101), broken, true},
        {"no format chunk first", [] {
             std::string wav = wavFile(25);
             wav[13] = 'i';  // "fit "
             return wav;
         }(), broken, true},
        {"no data chunk", wavWithList(4, false), broken, true},
        {"an odd chunk before the data", wavWithList(5, true), broken, true},
        // Other formats SDL_mixer would read, each cut short.
        {"AIFF without sound data", aiffWithoutSoundData(), "not a WAV file", true},
        {"8SVX", std::string("FORM\0\0\0\x1a" "8SVXVHDR\0\0\0\x14", 20) + std::string(14, '\0'),
         "not a WAV file", true},
        {"FLAC", std::string("fLaC\0\0\0\x22", 8) + std::string(34, '\x11'), "not a WAV file", true},
        {"VOC", std::string("Creative Voice File\x1a\x1a\0\x0a\x01\x29\x11", 26), "not a WAV file", true},
        {"Ogg", std::string("OggS\0\x02", 6) + std::string(40, '\0'), "not a WAV file", true},
        {"MIDI", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14), "not a WAV file", true},
        {"RIFF MIDI", "RIFF" + std::string("\x04\0\0\0", 4) + "RMID", "not a WAV file", true},
        {"a few bytes", "RIF", "not a WAV file", true},
        // WAVs SDL_mixer takes but the game does not.
        {"IMA ADPCM", wavOf(0x11, 1, 22050, 4, 256), "format 17, not plain PCM", true},
        {"float samples", wavOf(3, 2, 44100, 32, 256), "format 3, not plain PCM", true},
        {"extensible float samples", pcmWav(2, 44100, 32, 64, true, 3),
         "format 65534 of subformat 00000003-0000-0010-8000-00AA00389B71, not plain PCM", true},
        {"extensible of another GUID", [] {
             std::string wav = pcmWav(2, 44100, 16, 64, true);
             wav[59] = 0x70;  // the GUID's last byte
             return wav;
         }(), "format 65534 of subformat 00000001-0000-0010-8000-00AA00389B70, not plain PCM", true},
        {"extensible in 16 bytes", [] {
             std::string wav = pcmWav(1, 44100, 16, 64, false);
             wav[20] = '\xFE';  // the tag
             wav[21] = '\xFF';
             return wav;
         }(), "format 65534 without its 22 bytes of extension", true},
        {"extensible with 12 valid bits of 16", pcmWav(1, 44100, 16, 64, true, 1, 12),
         "12 valid bits of 16 a sample, not all", true},
        {"extensible with three channels", pcmWav(3, 44100, 16, 64, true), "3 channels, not 1 or 2", true},
        {"three channels", wavOf(1, 3, 44100, 16, 600), "3 channels, not 1 or 2", true},
        {"no channel", wavOf(1, 0, 44100, 16, 600), "0 channels", true},
        {"24 bits", wavOf(1, 2, 44100, 24, 600), "24 bits a sample, not 8 or 16", true},
        {"a frame of 2 bytes for 2 channels of 16 bits", [] {
             std::string wav = wavOf(1, 2, 44100, 16, 99);
             wav[32] = 2;  // the format's bytes a frame
             return wav;
         }(), "2 bytes a frame, not 4", true},
        {"2 Hz", wavOf(1, 1, 2, 8, 17000), "2 Hz, outside 8000 to 96000 Hz", true},
        {"7999 Hz", wavOf(1, 1, 7999, 8, 100), "7999 Hz", true},
        {"96001 Hz", wavOf(1, 1, 96001, 8, 100), "96001 Hz", true},
        // Effects are held whole, as stored and once converted.
        {"4 MB and a frame", wavOf(1, 2, 44100, 16, most + 4), "4.0 MB of samples, more than 4 MB", false},
        {"16.8 MB once converted", wavOf(1, 1, 8000, 8, 800000), "16.8 MB once converted, more than 4 MB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("bad.snd", c.bytes);
        testing::internal::CaptureStderr();
        start("S001 bad.snd\nM001 bad.snd\nS002 fine.wav\n");
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string line = "orvandelle: sound bad.snd: " + std::string(c.reason);
        EXPECT_EQ(said.find(line), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.asMusicToo ? 2 : 1) << said;
        EXPECT_EQ(soundBank.effects[1], nullptr);
        EXPECT_EQ(framesIn(2), 25);
        // Each playMusic checks the file again, quietly.
        testing::internal::CaptureStderr();
        playMusic(1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(soundBank.currentMusic != nullptr, !c.asMusicToo);
        EXPECT_EQ(Mix_PlayingMusic() != 0, !c.asMusicToo);
        soundShutdown();
    }

    // The limits themselves are taken, and so are the true length, an odd
    // data chunk's missing pad byte and an even chunk before the data; as
    // effects and as music.
    dir.write("low.wav", wavOf(1, 1, SOUND_RATE_MIN, 8, 1000));
    dir.write("high.wav", wavOf(1, 2, SOUND_RATE_MAX, 16, 4000));
    dir.write("largest.wav", wavOf(1, 2, 44100, 16, most));
    dir.write("exact.wav", lyingWav(100));
    std::string odd = wavFile(25);
    odd[40] = 99;
    dir.write("odd.wav", odd);
    dir.write("list.wav", wavWithList(6, true));
    testing::internal::CaptureStderr();
    start("S001 low.wav\nS002 high.wav\nS003 largest.wav\nS004 exact.wav\nS005 odd.wav\nS006 list.wav\n"
          "M001 low.wav\nM002 high.wav\nM003 list.wav\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(framesIn(4), 25);
    EXPECT_NE(soundBank.effects[5], nullptr);
    EXPECT_NE(soundBank.effects[6], nullptr);
    // How long they come out depends on the SDL underneath: SDL 2 resamples
    // 1000 frames at 8000 Hz to about 5512, SDL 1.2 only doubles and halves
    // (4000 frames).
    EXPECT_NE(soundBank.effects[1], nullptr);
    EXPECT_NE(soundBank.effects[2], nullptr);
    EXPECT_EQ(framesIn(3), static_cast<int>(most / 4));
    for (const int music : {1, 2, 3}) {
        playMusic(music);
        EXPECT_NE(soundBank.currentMusic, nullptr) << "music " << music;
    }
}

TEST_F(SoundBankTest, AnExtensiblePcmWavLoadsAsItsPlainTwinAsEffectAndAsMusic)
{
    struct Case {
        int channels, rate, bits;
    };
    // The mixer's own format, then formats the mixer converts.
    for (const Case& c : {Case{2, 44100, 16}, Case{1, 22050, 16}, Case{2, 11025, 8}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.rate) + " Hz, " +
                     std::to_string(c.bits) + " bits");
        dir.write("plain.wav", pcmWav(c.channels, c.rate, c.bits, 999, false));
        dir.write("extensible.wav", pcmWav(c.channels, c.rate, c.bits, 999, true));
        testing::internal::CaptureStderr();
        start("S001 plain.wav\nS002 extensible.wav\nM001 extensible.wav\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const Mix_Chunk* plain = soundBank.effects[1];
        const Mix_Chunk* extensible = soundBank.effects[2];
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(extensible, nullptr);
        ASSERT_EQ(extensible->alen, plain->alen);
        EXPECT_EQ(std::memcmp(extensible->abuf, plain->abuf, plain->alen), 0);
        EXPECT_EQ(soundBank.effectBytes, 2 * soundBank.effectSizes[1]);
        playMusic(1);
        EXPECT_NE(soundBank.currentMusic, nullptr);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        soundShutdown();
    }
}

TEST_F(SoundBankTest, AnExtensibleWavIsReadThroughAStreamShowingItsTagAsPlainPcm)
{
    const std::string file = pcmWav(2, 44100, 16, 50, true);
    dir.write("extensible.wav", file);
    std::string shown = file;
    shown[20] = 1;  // the format tag, 0xFFFE in the file
    shown[21] = 0;
    unsigned long converted = 0;
    char why[SOUND_REFUSAL_SIZE];
    SDL_RWops* source = openSoundFile("extensible.wav", SOUND_AS_MUSIC, converted, why);
    ASSERT_NE(source, nullptr) << why;
    EXPECT_EQ(SDL_RWtell(source), 0);
    EXPECT_EQ(SDL_RWseek(source, 0, RW_SEEK_END), static_cast<int>(file.size()));
    // Reads of objects of 1 to 5 bytes, from before the tag to after it:
    // only whole objects count, and only the tag's bytes differ.
    for (int at = 16; at <= 23; ++at) {
        for (int size = 1; size <= 5; ++size) {
            SCOPED_TRACE("at " + std::to_string(at) + ", objects of " + std::to_string(size));
            char bytes[15] = {};
            ASSERT_EQ(SDL_RWseek(source, at, RW_SEEK_SET), at);
            const int read = SDL_RWread(source, bytes, size, 3);
            ASSERT_EQ(read, 3);
            EXPECT_EQ(std::string(bytes, 3 * size), shown.substr(at, 3 * size));
            EXPECT_EQ(SDL_RWtell(source), at + 3 * size);
        }
    }
    // The whole file, and a read past its end that gives what is left.
    std::string whole(file.size() + 8, '\0');
    ASSERT_EQ(SDL_RWseek(source, 0, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWread(source, &whole[0], 1, static_cast<int>(whole.size())), static_cast<int>(file.size()));
    whole.resize(file.size());
    EXPECT_EQ(whole, shown);
    EXPECT_EQ(SDL_RWwrite(source, "x", 1, 1), -1);
    EXPECT_EQ(SDL_RWclose(source), 0);
    EXPECT_EQ(slurp("extensible.wav"), file) << "the file itself is left as it was";

    // A plain PCM WAV is read as it is.
    dir.write("plain.wav", pcmWav(2, 44100, 16, 50, false));
    source = openSoundFile("plain.wav", SOUND_AS_MUSIC, converted, why);
    ASSERT_NE(source, nullptr) << why;
    char tag[2] = {};
    ASSERT_EQ(SDL_RWseek(source, 20, RW_SEEK_SET), 20);
    EXPECT_EQ(SDL_RWread(source, tag, 1, 2), 2);
    EXPECT_EQ(std::string(tag, 2), std::string("\x01\x00", 2));
    SDL_RWclose(source);
}

TEST_F(SoundBankTest, AListLoadsAtMostSixteenMegabytesOfEffectsInAllAndSaysSoOnce)
{
    // 64 KB of 11025 Hz mono 8-bit samples: 1 MB once converted.
    dir.write("one.wav", wavOf(1, 1, 11025, 8, 65536));
    std::string list;
    for (int n = 0; n < 40; ++n) {
        list += "S0" + std::string(n < 10 ? "0" : "") + std::to_string(n) + " one.wav\n";
    }
    // A line past the limit is counted each time, one naming the same
    // number again and again too.
    for (int n = 0; n < 100; ++n) {
        list += "S063 one.wav\n";
    }
    testing::internal::CaptureStderr();
    start(list);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "orvandelle: sounddat.lst: 124 effects past 16 MB of sound in all, not loaded\n");
    EXPECT_EQ(soundBank.effectBytes, SOUND_EFFECTS_MAX_BYTES);
    int loaded = 0;
    for (int n = 0; n < SOUND_EFFECT_SLOTS; ++n) {
        loaded += soundBank.effects[n] != nullptr;
    }
    EXPECT_EQ(loaded, 16);
    EXPECT_EQ(framesIn(15), 262144);
    EXPECT_EQ(soundBank.effects[16], nullptr);
    EXPECT_EQ(soundBank.effects[63], nullptr) << "replaced by a line past the limit";
    soundShutdown();

    // Each list starts afresh.
    start("S001 one.wav\n");
    EXPECT_EQ(soundBank.effectBytes, 1UL << 20);
    EXPECT_EQ(framesIn(1), 262144);
}

TEST_F(SoundBankTest, TheLimitCountsTheEffectsLoadedNowNotThoseReplaced)
{
    // 1 MB each once converted (64 KB of 11025 Hz mono 8-bit samples).
    dir.write("one.wav", wavOf(1, 1, 11025, 8, 65536));
    dir.write("small.wav", wavFile(100));
    // One cue named 40 times holds 1 MB, then 15 more fill the 16 MB.
    std::string list;
    for (int n = 0; n < 40; ++n) {
        list += "S000 one.wav\n";
    }
    for (int n = 1; n < 16; ++n) {
        list += "S0" + std::string(n < 10 ? "0" : "") + std::to_string(n) + " one.wav\n";
    }
    // Full: the 17th is refused. A slot given a smaller file, or a file that
    // does not load, gives back what it held, and later effects take it.
    list += "S016 one.wav\n"
            "S001 small.wav\n"
            "S002 missing.wav\n"
            "S017 one.wav\n"
            "S018 one.wav\n";
    testing::internal::CaptureStderr();
    start(list);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "orvandelle: sounddat.lst: 2 effects past 16 MB of sound in all, not loaded\n");
    int loaded[SOUND_EFFECT_SLOTS] = {};
    for (int n = 0; n < 16; ++n) {
        loaded[n] = 262144;
    }
    loaded[1] = 100;
    loaded[2] = 0;
    loaded[17] = 262144;
    for (int n = 0; n < SOUND_EFFECT_SLOTS; ++n) {
        EXPECT_EQ(framesIn(n), loaded[n]) << "effect " << n;
    }
    EXPECT_EQ(soundBank.effectBytes, SOUND_EFFECTS_MAX_BYTES - (1UL << 20) + 400);
}

TEST_F(SoundBankTest, ManyRefusalsAreSaidOneLineEachUpToEightThenCounted)
{
    dir.write("bad.aiff", aiffWithoutSoundData());
    std::string list;
    for (int n = 10; n < 30; ++n) {
        list += "S0" + std::to_string(n) + " bad.aiff\n";
    }
    testing::internal::CaptureStderr();
    start(list);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 9) << said;
    EXPECT_NE(said.find("orvandelle: sounddat.lst: 12 more sounds refused, not loaded\n"), std::string::npos)
        << said;
}

TEST_F(SoundBankTest, AnUnreadableListOrEffectSaysWhyOnce)
{
    ASSERT_EQ(symlink("loop.wav", "loop.wav"), 0);
    dir.write("a.wav", wavFile(30));
    testing::internal::CaptureStderr();
    start("S001 loop.wav\nS002 a.wav\nM001 loop.wav\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "orvandelle: sound loop.wav: Too many levels of symbolic links, not loaded\n"
              "orvandelle: sound loop.wav: Too many levels of symbolic links, not loaded\n");
    EXPECT_EQ(framesIn(2), 30);
    testing::internal::CaptureStderr();
    playMusic(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once, when the list was read";
    soundShutdown();

    ASSERT_EQ(std::remove("sounddat.lst"), 0);
    ASSERT_EQ(symlink("sounddat.lst", "sounddat.lst"), 0);
    testing::internal::CaptureStderr();
    soundInit();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "orvandelle: sounddat.lst: Too many levels of symbolic links, no sound\n");
    EXPECT_FALSE(soundBank.soundEnabled);
    Mix_CloseAudio();
}

TEST_F(SoundBankTest, OnlyRegularFilesAreOpened)
{
    ASSERT_EQ(mkdir("folder", 0755), 0);
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    dir.write("a.wav", wavFile(30));
    testing::internal::CaptureStderr();
    // A directory as music leaked inside SDL_mixer at every attempt; a FIFO
    // would block the open until a writer came.
    start("M001 .\nM002 folder\nS003 folder\nS004 pipe\nS005 /dev/zero\nM006 pipe\nS007 a.wav\n");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 6) << said;
    for (const int effect : {3, 4, 5}) {
        EXPECT_EQ(soundBank.effects[effect], nullptr) << "effect " << effect;
    }
    EXPECT_EQ(framesIn(7), 30);
    for (const int music : {1, 2, 6}) {
        playMusic(music);
        EXPECT_EQ(soundBank.currentMusic, nullptr) << "music " << music;
    }
}

TEST_F(SoundBankTest, AListThatIsNoRegularFileOrTooLargeGivesNoSound)
{
    dir.write("a.wav", wavFile(30));
    struct Case {
        const char* name;
        std::string (*make)();
    };
    // Each leaves sounddat.lst as something the bank must refuse at once.
    const Case cases[] = {
        {"/dev/zero", [] { return std::string(symlink("/dev/zero", "sounddat.lst") == 0 ? "" : "symlink"); }},
        {"a folder", [] { return std::string(mkdir("sounddat.lst", 0755) == 0 ? "" : "mkdir"); }},
        {"a FIFO", [] { return std::string(mkfifo("sounddat.lst", 0600) == 0 ? "" : "mkfifo"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.make(), "");
        testing::internal::CaptureStderr();
        soundInit();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("sounddat.lst: not a regular file"),
                  std::string::npos);
        EXPECT_FALSE(soundBank.soundEnabled);
        ASSERT_EQ(std::remove("sounddat.lst"), 0);
        Mix_CloseAudio();
    }

    std::string list = "S001 a.wav\n";
    list += std::string(SOUND_LIST_MAX_BYTES - list.size(), '#');
    start(list);
    EXPECT_TRUE(soundBank.soundEnabled);
    EXPECT_EQ(framesIn(1), 30) << "a list of exactly the largest size is read";
    soundShutdown();

    testing::internal::CaptureStderr();
    start(list + "#");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than 65536 bytes"), std::string::npos);
    EXPECT_FALSE(soundBank.soundEnabled);
    EXPECT_EQ(soundBank.effects[1], nullptr);
}

// Not on the fixture: SDL's audio is left to the bank, with a driver that
// cannot start.
TEST(SoundBankStart, AnAudioDriverThatCannotStartLeavesTheGameSilentSayingSoOnce)
{
    ScratchDir dir;
    dir.write("a.wav", wavFile(30));
    dir.write("sounddat.lst", "S001 a.wav\n");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSession sdl{SDL_INIT_VIDEO};
    testing::internal::CaptureStderr();
    soundInit();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("orvandelle: no sound: the audio output cannot start (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(soundBank.soundEnabled);
    EXPECT_FALSE(mixerOpen());
    EXPECT_EQ(soundBank.effects[1], nullptr);
    playEffect(1);
    playMusic(1);
    EXPECT_EQ(soundBank.nextChannel, 0);
    soundShutdown();
}

TEST_F(SoundBankTest, RoundRobinOverEightChannels)
{
    std::string list;
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "e" + std::to_string(n) + ".wav";
        dir.write(name, wavFile(44100));  // a second each, still playing when checked
        list += "S00" + std::to_string(n) + " " + name + "\n";
    }
    start(list);
    for (int n = 1; n <= 9; ++n) {
        ASSERT_NE(soundBank.effects[n], nullptr);
    }
    for (int n = 1; n <= 8; ++n) {
        playEffect(n);
        EXPECT_EQ(Mix_GetChunk(n - 1), soundBank.effects[n]) << "effect " << n;
    }
    EXPECT_EQ(soundBank.nextChannel, 0);
    // The ninth cuts off the first on channel 0.
    playEffect(9);
    EXPECT_EQ(Mix_GetChunk(0), soundBank.effects[9]);
    EXPECT_EQ(soundBank.nextChannel, 1);
    EXPECT_EQ(Mix_Playing(-1), 8);

    stopEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundBankTest, ChannelAdvancesOnlyWhenAnEffectPlays)
{
    dir.write("a.wav", wavFile(44100));
    start("S001 a.wav\nS040 a.wav\n");
    for (int n : {0, 2, 31, 40, 63, -1, 32, 64, 1000}) {
        playEffect(n);
        EXPECT_EQ(soundBank.nextChannel, 0) << "effect " << n;
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    playEffect(1);
    EXPECT_EQ(soundBank.nextChannel, 1);
    EXPECT_EQ(Mix_Playing(0), 1);
}

TEST_F(SoundBankTest, VolumeStartsAt96AndIsCappedAt128)
{
    start("");
    ASSERT_TRUE(soundBank.soundEnabled);
    for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
        EXPECT_EQ(Mix_Volume(channel, -1), 96);
    }
    EXPECT_EQ(Mix_VolumeMusic(-1), 96);
    struct Case {
        int asked, set;
    };
    for (const Case& c : {Case{200, 128}, Case{16, 16}, Case{128, 128}, Case{0, 0}}) {
        setVolume(c.asked);
        for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
            EXPECT_EQ(Mix_Volume(channel, -1), c.set) << "channel " << channel << " after " << c.asked;
        }
        EXPECT_EQ(Mix_VolumeMusic(-1), c.set) << "music after " << c.asked;
    }
}

TEST_F(SoundBankTest, MusicLoopsUntilStoppedAndStaysLoaded)
{
    dir.write("tune.wav", wavFile(44100));
    start("M001 tune.wav\nM002 missing.wav\n");
    playMusic(1);
    ASSERT_NE(soundBank.currentMusic, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    stopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_NE(soundBank.currentMusic, nullptr);

    // Empty and out-of-range numbers change nothing.
    playMusic(3);
    playMusic(32);
    playMusic(-1);
    EXPECT_NE(soundBank.currentMusic, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    playMusic(1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // A piece that cannot be loaded leaves none loaded and nothing playing.
    playMusic(2);
    EXPECT_EQ(soundBank.currentMusic, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SoundBankTest, WithoutAListTheGameIsSilentButVolumeStillApplies)
{
    dir.write("a.wav", wavFile(100));
    soundInit();  // no sounddat.lst in the folder
    EXPECT_FALSE(soundBank.soundEnabled);
    playEffect(1);
    EXPECT_EQ(soundBank.nextChannel, 0);
    playMusic(1);
    EXPECT_EQ(soundBank.currentMusic, nullptr);
    setVolume(48);
    EXPECT_EQ(Mix_Volume(3, -1), 48);
    EXPECT_EQ(Mix_VolumeMusic(-1), 48);
    // Shutting down a disabled bank does nothing: the mixer stays open.
    soundShutdown();
    EXPECT_TRUE(mixerOpen());
}

TEST_F(SoundBankTest, BadListsNeitherCrashNorLoseTheGoodLines)
{
    std::mt19937 random(12345);
    std::string garbage;
    for (int i = 0; i < 60000; ++i) {
        garbage += static_cast<char>(random() & 0xFF);
    }
    // As long a line as the largest list holds.
    std::string longLine = "S002 " + std::string(SOUND_LIST_MAX_BYTES - 1024, 'a');
    struct Case {
        const char* name;
        std::string bad;
    };
    const Case cases[] = {
        {"a 63 KB line", longLine},
        {"binary garbage", garbage},
        {"long names", "M003 " + std::string(5000, 'm') + "\nS004 " + std::string(5000, 's')},
        {"a name of only a line end", "S005 \r\nS006 \n"},
        {"zero bytes", std::string("S007 a\0b.wav\n\0\0\0\0\0\0\n", 21)},
    };
    dir.write("good.wav", wavFile(42));
    for (const Case& c : cases) {
        start(c.bad + "\nS001 good.wav\nM002 good.wav\n");
        EXPECT_TRUE(soundBank.soundEnabled) << c.name;
        EXPECT_EQ(framesIn(1), 42) << c.name;
        EXPECT_STREQ(soundBank.musicPaths[2], "good.wav") << c.name;
        for (int slot = 0; slot < SOUND_MUSIC_SLOTS; ++slot) {
            EXPECT_LT(std::strlen(soundBank.musicPaths[slot]), static_cast<size_t>(SOUND_PATH_SIZE));
        }
        soundShutdown();
    }
}

}  // namespace
