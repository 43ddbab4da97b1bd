/* The console's video: the screen is a 320x240 RGB565 surface in ordinary
 * memory; each update copies all of it to the page not shown and has the
 * display controller show that page from the next vertical blank (double
 * buffering). The registers and the two pages are reached by mapping
 * /dev/mem; the framebuffer device's panning does not work on this kernel
 * and is not used. No mouse, keyboard or window manager: the buttons come
 * through the joystick, which SDL's event loop polls. */
#include "SDL_config.h"

#ifdef SDL_VIDEO_DRIVER_GP2X

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <unistd.h>

#include "SDL_video.h"
#include "SDL_mouse.h"
#include "SDL_sysvideo.h"
#include "SDL_pixels_c.h"
#include "SDL_cursor_c.h"
#include "SDL_gp2xvideo.h"

#define GP2X_DRIVER_NAME "gp2x"
#define MEM_DEVICE "/dev/mem"

/* The display controller's registers: physical 0xC0000000 + offset. */
#define REGISTERS_BASE ((off_t)0xC0000000UL)
#define REGISTERS_SIZE 0x10000
#define GPIOB_PINLVL 0x1182      /* bit 4: the vertical sync pin */
#define VSYNC_BIT 0x10
#define MLC_STL_CNTL 0x28DA      /* the RGB layer's format */
#define MLC_STL_HW 0x290C        /* its bytes a line */
#define MLC_STL_OADRL 0x290E     /* page address, odd field */
#define MLC_STL_OADRH 0x2910
#define MLC_STL_EADRL 0x2912     /* page address, even field */
#define MLC_STL_EADRH 0x2914
#define STL_CNTL_RGB565 0x4AB    /* the layer on, 16 bits a pixel */

/* The pages: one map from PAGES_BASE covers both. */
#define PAGES_BASE ((off_t)0x03100000UL)
#define PAGES_SIZE 0x300000
static const Uint32 PAGE_ADDRESS[2] = { 0x03101000UL, 0x03381000UL };

/* A wait for the vertical blank gives up after this long (over two frames)
 * or this many polls; after a few such waits in a row the pin is taken not
 * to move at all and no longer waited for. */
#define VBLANK_GIVE_UP_USEC 40000L
#define VBLANK_POLL_LIMIT 4000000L
#define VBLANK_MISSES_TO_STOP 3

static int GP2X_VideoInit(_THIS, SDL_PixelFormat *vformat);
static SDL_Rect **GP2X_ListModes(_THIS, SDL_PixelFormat *format, Uint32 flags);
static SDL_Surface *GP2X_SetVideoMode(_THIS, SDL_Surface *current, int width, int height, int bpp, Uint32 flags);
static int GP2X_SetColors(_THIS, int firstcolor, int ncolors, SDL_Color *colors);
static void GP2X_UpdateRects(_THIS, int numrects, SDL_Rect *rects);
static void GP2X_VideoQuit(_THIS);
static int GP2X_AllocHWSurface(_THIS, SDL_Surface *surface);
static void GP2X_FreeHWSurface(_THIS, SDL_Surface *surface);
static int GP2X_LockHWSurface(_THIS, SDL_Surface *surface);
static void GP2X_UnlockHWSurface(_THIS, SDL_Surface *surface);
static void GP2X_InitOSKeymap(_THIS);
static void GP2X_PumpEvents(_THIS);

static Uint16 readRegister(_THIS, unsigned offset)
{
	return this->hidden->registers[offset >> 1];
}

static void writeRegister(_THIS, unsigned offset, Uint16 value)
{
	this->hidden->registers[offset >> 1] = value;
}

/* Names the page both fields show. */
static void showAddress(_THIS, Uint32 address)
{
	writeRegister(this, MLC_STL_EADRL, (Uint16)(address & 0xFFFF));
	writeRegister(this, MLC_STL_EADRH, (Uint16)(address >> 16));
	writeRegister(this, MLC_STL_OADRL, (Uint16)(address & 0xFFFF));
	writeRegister(this, MLC_STL_OADRH, (Uint16)(address >> 16));
}

static long microsecondsSince(const struct timeval *start)
{
	struct timeval now;
	gettimeofday(&now, NULL);
	return (long)(now.tv_sec - start->tv_sec) * 1000000L + (long)(now.tv_usec - start->tv_usec);
}

/* Waits for the vertical sync pin to change level. Its polarity differs
 * between firmwares, so any change counts: the level at the start of the
 * wait is the one being waited out. */
static void waitForVerticalBlank(_THIS)
{
	struct SDL_PrivateVideoData *hidden = this->hidden;
	struct timeval start;
	Uint16 level;
	long polls;

	if ( hidden->vblankMissed >= VBLANK_MISSES_TO_STOP ) {
		return;
	}
	gettimeofday(&start, NULL);
	level = readRegister(this, GPIOB_PINLVL) & VSYNC_BIT;
	for ( polls = 1; polls < VBLANK_POLL_LIMIT; ++polls ) {
		if ( (readRegister(this, GPIOB_PINLVL) & VSYNC_BIT) != level ) {
			hidden->vblankMissed = 0;
			return;
		}
		if ( (polls & 1023) == 0 && microsecondsSince(&start) > VBLANK_GIVE_UP_USEC ) {
			break;
		}
	}
	++hidden->vblankMissed;
}

static int GP2X_Available(void)
{
	const int fd = open(MEM_DEVICE, O_RDWR);
	if ( fd < 0 ) {
		return 0;
	}
	close(fd);
	return 1;
}

static void GP2X_DeleteDevice(SDL_VideoDevice *device)
{
	SDL_free(device->hidden);
	SDL_free(device);
}

static SDL_VideoDevice *GP2X_CreateDevice(int devindex)
{
	SDL_VideoDevice *device;
	(void)devindex;

	device = (SDL_VideoDevice *)SDL_malloc(sizeof(SDL_VideoDevice));
	if ( device == NULL ) {
		SDL_OutOfMemory();
		return NULL;
	}
	SDL_memset(device, 0, sizeof(*device));
	device->hidden = (struct SDL_PrivateVideoData *)SDL_malloc(sizeof(*device->hidden));
	if ( device->hidden == NULL ) {
		SDL_OutOfMemory();
		SDL_free(device);
		return NULL;
	}
	SDL_memset(device->hidden, 0, sizeof(*device->hidden));
	device->hidden->mem = -1;

	device->VideoInit = GP2X_VideoInit;
	device->ListModes = GP2X_ListModes;
	device->SetVideoMode = GP2X_SetVideoMode;
	device->SetColors = GP2X_SetColors;
	device->UpdateRects = GP2X_UpdateRects;
	device->VideoQuit = GP2X_VideoQuit;
	device->AllocHWSurface = GP2X_AllocHWSurface;
	device->FreeHWSurface = GP2X_FreeHWSurface;
	device->LockHWSurface = GP2X_LockHWSurface;
	device->UnlockHWSurface = GP2X_UnlockHWSurface;
	device->InitOSKeymap = GP2X_InitOSKeymap;
	device->PumpEvents = GP2X_PumpEvents;
	device->free = GP2X_DeleteDevice;
	return device;
}

VideoBootStrap GP2X_bootstrap = {
	GP2X_DRIVER_NAME, "GP2X display controller",
	GP2X_Available, GP2X_CreateDevice
};

static int GP2X_VideoInit(_THIS, SDL_PixelFormat *vformat)
{
	struct SDL_PrivateVideoData *hidden = this->hidden;
	Uint32 address;
	void *map;

	hidden->mem = open(MEM_DEVICE, O_RDWR);
	if ( hidden->mem < 0 ) {
		SDL_SetError("Couldn't open " MEM_DEVICE);
		return -1;
	}
	map = mmap(NULL, REGISTERS_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, hidden->mem, REGISTERS_BASE);
	if ( map == MAP_FAILED ) {
		SDL_SetError("Couldn't map the display controller's registers");
		GP2X_VideoQuit(this);
		return -1;
	}
	hidden->registers = (volatile Uint16 *)map;
	hidden->savedAddress[0] = readRegister(this, MLC_STL_EADRL);
	hidden->savedAddress[1] = readRegister(this, MLC_STL_EADRH);
	hidden->savedAddress[2] = readRegister(this, MLC_STL_OADRL);
	hidden->savedAddress[3] = readRegister(this, MLC_STL_OADRH);
	map = mmap(NULL, PAGES_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, hidden->mem, PAGES_BASE);
	if ( map == MAP_FAILED ) {
		SDL_SetError("Couldn't map the display's pages");
		GP2X_VideoQuit(this);
		return -1;
	}
	hidden->pages = (Uint8 *)map;

	address = ((Uint32)hidden->savedAddress[1] << 16) | hidden->savedAddress[0];
	/* the first update goes to the page not on the display */
	hidden->shown = address == PAGE_ADDRESS[1] ? 1 : 0;
	hidden->vblankMissed = 0;

	hidden->mode.x = 0;
	hidden->mode.y = 0;
	hidden->mode.w = GP2X_WIDTH;
	hidden->mode.h = GP2X_HEIGHT;
	hidden->modes[0] = &hidden->mode;
	hidden->modes[1] = NULL;

	vformat->BitsPerPixel = 16;
	vformat->BytesPerPixel = 2;
	vformat->Rmask = 0xF800;
	vformat->Gmask = 0x07E0;
	vformat->Bmask = 0x001F;
	vformat->Amask = 0;

	this->info.wm_available = 0;
	this->info.hw_available = 0;
	this->info.video_mem = PAGES_SIZE / 1024;
	this->info.current_w = GP2X_WIDTH;
	this->info.current_h = GP2X_HEIGHT;
	return 0;
}

/* One mode, 320x240 at 16 bits; SDL centres smaller screens in it and
 * converts other depths through a surface of its own. */
static SDL_Rect **GP2X_ListModes(_THIS, SDL_PixelFormat *format, Uint32 flags)
{
	(void)flags;
	if ( format->BitsPerPixel != 16 ) {
		return NULL;
	}
	return this->hidden->modes;
}

static SDL_Surface *GP2X_SetVideoMode(_THIS, SDL_Surface *current, int width, int height, int bpp, Uint32 flags)
{
	struct SDL_PrivateVideoData *hidden = this->hidden;
	(void)width;
	(void)height;
	(void)bpp;

	if ( hidden->shadow == NULL ) {
		hidden->shadow = SDL_malloc(GP2X_PAGE_BYTES);
		if ( hidden->shadow == NULL ) {
			SDL_OutOfMemory();
			return NULL;
		}
	}
	SDL_memset(hidden->shadow, 0, GP2X_PAGE_BYTES);
	if ( ! SDL_ReallocFormat(current, 16, 0xF800, 0x07E0, 0x001F, 0) ) {
		return NULL;
	}
	current->flags = SDL_SWSURFACE | (flags & SDL_FULLSCREEN);
	current->w = GP2X_WIDTH;
	current->h = GP2X_HEIGHT;
	current->pitch = GP2X_PITCH;
	current->pixels = hidden->shadow;

	/* the layer shows 16-bit pixels, 640 bytes a line */
	writeRegister(this, MLC_STL_CNTL, STL_CNTL_RGB565);
	writeRegister(this, MLC_STL_HW, GP2X_PITCH);

	/* no mouse: the cursor is never drawn */
	SDL_cursorstate &= ~CURSOR_VISIBLE;
	return current;
}

static int GP2X_SetColors(_THIS, int firstcolor, int ncolors, SDL_Color *colors)
{
	(void)this;
	(void)firstcolor;
	(void)ncolors;
	(void)colors;
	return 0;
}

/* The whole screen goes to the page not shown, which is then shown: the
 * page flips at the next vertical blank, and once it has, the other page
 * is free for the next update. */
static void GP2X_UpdateRects(_THIS, int numrects, SDL_Rect *rects)
{
	struct SDL_PrivateVideoData *hidden = this->hidden;
	const int next = 1 - hidden->shown;
	(void)rects;

	if ( numrects <= 0 || hidden->shadow == NULL || hidden->pages == NULL ) {
		return;
	}
	SDL_memcpy(hidden->pages + (PAGE_ADDRESS[next] - (Uint32)PAGES_BASE), hidden->shadow, GP2X_PAGE_BYTES);
	showAddress(this, PAGE_ADDRESS[next]);
	hidden->shown = next;
	waitForVerticalBlank(this);
}

static int GP2X_AllocHWSurface(_THIS, SDL_Surface *surface)
{
	(void)this;
	(void)surface;
	return -1;
}

static void GP2X_FreeHWSurface(_THIS, SDL_Surface *surface)
{
	(void)this;
	(void)surface;
}

static int GP2X_LockHWSurface(_THIS, SDL_Surface *surface)
{
	(void)this;
	(void)surface;
	return 0;
}

static void GP2X_UnlockHWSurface(_THIS, SDL_Surface *surface)
{
	(void)this;
	(void)surface;
}

static void GP2X_InitOSKeymap(_THIS)
{
	(void)this;
}

static void GP2X_PumpEvents(_THIS)
{
	(void)this;
}

/* Gives the display back as the menu had it: its page, 16-bit pixels,
 * 640 bytes a line. */
static void GP2X_VideoQuit(_THIS)
{
	struct SDL_PrivateVideoData *hidden = this->hidden;

	if ( hidden->registers != NULL ) {
		writeRegister(this, MLC_STL_EADRL, hidden->savedAddress[0]);
		writeRegister(this, MLC_STL_EADRH, hidden->savedAddress[1]);
		writeRegister(this, MLC_STL_OADRL, hidden->savedAddress[2]);
		writeRegister(this, MLC_STL_OADRH, hidden->savedAddress[3]);
		writeRegister(this, MLC_STL_CNTL, STL_CNTL_RGB565);
		writeRegister(this, MLC_STL_HW, GP2X_PITCH);
		munmap((void *)hidden->registers, REGISTERS_SIZE);
		hidden->registers = NULL;
	}
	if ( hidden->pages != NULL ) {
		munmap(hidden->pages, PAGES_SIZE);
		hidden->pages = NULL;
	}
	if ( hidden->mem >= 0 ) {
		close(hidden->mem);
		hidden->mem = -1;
	}
	if ( this->screen != NULL && this->screen->pixels == hidden->shadow ) {
		this->screen->pixels = NULL;
	}
	if ( hidden->shadow != NULL ) {
		SDL_free(hidden->shadow);
		hidden->shadow = NULL;
	}
}

#endif /* SDL_VIDEO_DRIVER_GP2X */
