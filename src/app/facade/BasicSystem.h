#ifndef ORVANDELLE_BASIC_SYSTEM_H
#define ORVANDELLE_BASIC_SYSTEM_H

struct SpriteRenderer;
struct TextureLoad;

// The pictures, read from the working directory into the texture slots
// TEXTURE_SPRITES and TEXTURE_BACKGROUND (SheetRect.h).
const char* const SPRITE_SHEET_FILE = "texture1.png";
const char* const BACKGROUND_FILE = "background.png";

// Sound requests as the game makes them, for an observer such as the replay
// tool: 'e' an effect, 'm' music, 's' stopping the music (number 0).
typedef void (*CueListener)(void* context, char kind, int number);

// The one door from game logic to the platform: textures, pad 0's buttons,
// sound effects and music.
class BasicSystem {
public:
    SpriteRenderer* renderer;  // not owned
    CueListener cueListener;   // optional; sees every request, played or not
    void* cueContext;          // handed back to cueListener, not used here

    // No renderer and no listener: set `renderer` before loadTextures().
    BasicSystem();
    // Stops the music.
    virtual ~BasicSystem();

    // Stops all sound, then loads the sprite sheet and the background into
    // their texture slots, with grey (128, 128, 128) as the sheet's
    // transparent colour. A picture that does not load leaves its slot
    // empty (its records draw nothing) and one line on standard error
    // saying why; the game runs on. Does nothing more without a renderer.
    void loadTextures();
    // Call before every logic update: frees every draw record of the last
    // one.
    void beginUpdate();
    // Pad 0's buttons down now (BUTTON_* bits, stick directions included).
    unsigned int held() const;
    // Pad 0's buttons that went down since the update before.
    unsigned int pressed() const;
    // Plays effect `number` (0..31) of the sound list; the listener hears of it
    // even when the effect is missing or sound is off.
    void playEffect(int number);
    // Starts music `number`, looped, in place of any piece that plays; a
    // number with no music changes nothing. The listener hears of it.
    void playMusic(int number);
    // Stops the music; the effects play on. The listener hears of it.
    void stopMusic();

private:
    void tell(char kind, int number);
    // One line on standard error when `file` did not load, saying why.
    void report(const char* file, const TextureLoad& load) const;
    BasicSystem(const BasicSystem&);
    BasicSystem& operator=(const BasicSystem&);
};

#endif
