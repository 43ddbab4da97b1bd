#ifndef ORVANDELLE_WEB_PAGE_H
#define ORVANDELLE_WEB_PAGE_H

// What the web build asks of the page it runs in (WebPage.js, linked in as
// a JavaScript library): the canvas that shows the screen, fullscreen, the
// page's sound and its pause.

extern "C" {

// Sizes the canvas to width x height pixels for webCanvasShow.
void webCanvasOpen(int width, int height);
// Shows a frame of width x height pixels, 4 bytes each (red, green, blue,
// alpha), on the canvas.
void webCanvasShow(const void* pixels, int bytes);
// Switches the canvas between fullscreen and the page.
void webToggleFullscreen();
// Lets the page's sound start, as a key or a click on the page does: the
// browser keeps it suspended until the player does something.
void webWakeSound();
// True once the sound runs: until then the browser keeps it suspended, and
// a sound started then would be refused with a warning, and heard later.
int webSoundRunning();
// True while the sound wakes: asked for, not yet running.
int webSoundWaking();
// The page's touch controls held: 1 left, 2 right, 4 fire.
int webTouchHeld();
// A replay the page was given (?replay= or a file dropped on it), as text
// from malloc that the caller frees; null without one.
char* webReplayText();
// Says on the page that its replay cannot be played, and why.
void webReplayRefused(const char* why);
// A game has just ended: the page offers the session's replay.
void webGameOver();
// True while the page holds the game (paused): no update runs.
int webPageHeld();

}

#endif
