// A source of the game library as the layer tests build it
// (tests/layers/CMakeLists.txt): it includes what game code may include,
// and, when asked, one thing it must not.

#include "BasicSystem.h"
#include "GameDirector.h"
#include "MathHelpers.h"
#include "PadButtons.h"
#include "SpriteItem.h"

#if defined(ORV_FIXTURE_INCLUDES_SDL)
#include <SDL.h>
#elif defined(ORV_FIXTURE_INCLUDES_INPUT)
#include "Input.h"
#endif

unsigned int fixtureFireHeld(const BasicSystem& facade)
{
    return facade.held() & BUTTON_A;
}
