/* The console's display: two 320x240 RGB565 pages in memory, reached with
 * /dev/mem, the one shown chosen by the display controller's registers. */
#include "SDL_config.h"

#ifndef _SDL_gp2xvideo_h
#define _SDL_gp2xvideo_h

#include "SDL_sysvideo.h"

#define _THIS SDL_VideoDevice *this

#define GP2X_WIDTH 320
#define GP2X_HEIGHT 240
#define GP2X_PITCH (GP2X_WIDTH * 2)
#define GP2X_PAGE_BYTES (GP2X_PITCH * GP2X_HEIGHT)

struct SDL_PrivateVideoData {
	int mem;                        /* /dev/mem */
	volatile Uint16 *registers;     /* the display controller's, 16 bits each */
	Uint8 *pages;                   /* the map holding both pages */
	void *shadow;                   /* the screen SDL draws in */
	int shown;                      /* the page the registers name, 0 or 1 */
	Uint16 savedAddress[4];         /* the page shown before the game */
	int vblankMissed;               /* waits in a row that saw no vertical blank */
	SDL_Rect mode;
	SDL_Rect *modes[2];
};

#endif /* _SDL_gp2xvideo_h */
