#ifndef ORVANDELLE_TEST_SUPPORT_H
#define ORVANDELLE_TEST_SUPPORT_H

#include <string>

struct SpriteRenderer;

// SDL initialised for the lifetime of the object (dummy drivers, see TestMain).
class SdlSession {
public:
    explicit SdlSession(unsigned int flags);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// SDL video plus a 320 x 240 x 16 renderer on the dummy screen.
class RendererSession {
public:
    RendererSession();
    ~RendererSession();
    RendererSession(const RendererSession&) = delete;
    RendererSession& operator=(const RendererSession&) = delete;

    SpriteRenderer* renderer;

private:
    SdlSession sdl;
};

// A fresh temporary folder that is the working directory while the object
// lives; removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return dir; }
    // Writes a file in the folder, byte for byte.
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string dir;
    std::string previous;
};

#endif
