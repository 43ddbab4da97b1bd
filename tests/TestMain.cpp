// Every test runs on SDL's dummy video and audio drivers: no window, no sound
// card, the same pixels on every machine. In a sanitizer build the sanitizer
// options come with the program (cmake/SanitizerDefaults.cpp).

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
