/*
 * Ties SDL, a renderer and a temporary working folder to the lifetime of test objects. A failed
 * set-up is recorded as a test failure, not thrown, so the test body still runs.
 */
#include "TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SpriteRenderer.h"

SdlSession::SdlSession(unsigned int flags)
{
    if (SDL_Init(flags) != 0) {
        ADD_FAILURE() << "SDL_Init failed: " << SDL_GetError();
    }
}

SdlSession::~SdlSession()
{
    SDL_Quit();
}

RendererSession::RendererSession() : renderer(nullptr), sdl(SDL_INIT_VIDEO)
{
    renderer = createRenderer(320, 240, 16);
    if (renderer == nullptr) {
        ADD_FAILURE() << "createRenderer failed";
    }
}

RendererSession::~RendererSession()
{
    // This body runs before the `sdl` member is destroyed, so the renderer goes before SDL_Quit.
    destroyRenderer(renderer);
}

ScratchDir::ScratchDir()
{
    char pattern[] = "/tmp/orvandelle-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return;
    }
    dir = made;
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
}

ScratchDir::~ScratchDir()
{
    if (dir.empty()) {
        return;
    }
    // Leave the folder before deleting it. The error code keeps a failed removal from throwing out
    // of the destructor.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << bytes;
}
