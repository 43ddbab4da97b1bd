#ifndef ORVANDELLE_WEB_PAGE_H
#define ORVANDELLE_WEB_PAGE_H

// What the web build asks of the page it runs in (WebPage.js, linked in as
// a JavaScript library): the canvas that shows the screen, fullscreen, and
// the page's sound.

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
// How many times the page was hidden or frozen since it loaded.
int webPageHiddenCount();

}

#endif
