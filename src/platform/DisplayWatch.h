#ifndef ORVANDELLE_DISPLAY_WATCH_H
#define ORVANDELLE_DISPLAY_WATCH_H

// The display going away under the game: an X server that ends, or a lost
// connection to it. Left to itself, Xlib prints a line of its own and ends
// the process from inside whatever SDL call met the loss, and the threads
// still running then crash it more often than not, with everything the game
// had not yet written lost. Watched, the loss calls the game instead.
//
// Which file a build compiles depends on what its display can be: x11/ where
// SDL may show the window through X (a desktop), nox11/ where the display
// cannot go away under the game (the console's own screen, a web page's
// canvas) or is not X's.

// Called once, from the call that met the loss, with a few words on what
// went away ("the X display :0"). It must end the process (_exit): the
// display is gone for good and SDL cannot be called again.
typedef void (*DisplayLost)(void* context, const char* what);

// Watches the display SDL opened; call it after the screen is open. Where
// nothing can be watched it does nothing.
void watchDisplay(DisplayLost onLost, void* context);

#endif
