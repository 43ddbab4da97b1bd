// Every test runs on SDL's dummy video and audio drivers: no window, no sound
// card, the same pixels on every machine.

#include <gtest/gtest.h>

#include <cstdlib>

// Sanitizer settings live here rather than in the tests' ENVIRONMENT property,
// which test discovery cuts down to its first entry. Full stacks on every
// allocation let a suppression see past libraries built without frame
// pointers; sdl12-compat never frees the screen surface of SDL_SetVideoMode,
// even after SDL_Quit (a bare Init/SetVideoMode/Quit program leaks the same
// 360 bytes). Plain builds never call these.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:SDL_SetVideoMode\n";
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
