// A display that cannot go away under the game: the console's own screen, a
// web page's canvas.

#include "DisplayWatch.h"

void watchDisplay(DisplayLost /*onLost*/, void* /*context*/)
{
}
