/* The console's buttons as joystick 0: /dev/GPIO gives, at each read of 4
 * bytes, the word of buttons held down, bit n for button n:
 *   0 UP, 1 UP_LEFT, 2 LEFT, 3 DOWN_LEFT, 4 DOWN, 5 DOWN_RIGHT, 6 RIGHT,
 *   7 UP_RIGHT, 8 START, 9 SELECT, 10 L, 11 R, 12 A, 13 B, 14 X, 15 Y,
 *   16 VOL_UP, 17 VOL_DOWN, 18 the stick pushed in.
 * Older firmware sets bits 19 to 31 as well; they are dropped. No axes, hats
 * or balls: the stick's eight directions are buttons. */
#include "SDL_config.h"

#ifdef SDL_JOYSTICK_GP2X

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "SDL_events.h"
#include "SDL_joystick.h"
#include "SDL_sysjoystick.h"
#include "SDL_joystick_c.h"

#define GPIO_DEVICE "/dev/GPIO"
#define BUTTON_COUNT 19
#define BUTTON_MASK ((1UL << BUTTON_COUNT) - 1) /* 0x7FFFF */

struct joystick_hwdata {
	Uint32 held; /* the buttons last reported down */
};

static int gpio = -1;

int SDL_SYS_JoystickInit(void)
{
	gpio = open(GPIO_DEVICE, O_RDONLY | O_NONBLOCK);
	return gpio < 0 ? 0 : 1;
}

const char *SDL_SYS_JoystickName(int index)
{
	return index == 0 ? "GP2X_JOYSTICK" : NULL;
}

int SDL_SYS_JoystickOpen(SDL_Joystick *joystick)
{
	if ( joystick->index != 0 || gpio < 0 ) {
		SDL_SetError("No such joystick");
		return -1;
	}
	joystick->hwdata = (struct joystick_hwdata *)SDL_malloc(sizeof(*joystick->hwdata));
	if ( joystick->hwdata == NULL ) {
		SDL_OutOfMemory();
		return -1;
	}
	joystick->hwdata->held = 0;
	joystick->nbuttons = BUTTON_COUNT;
	joystick->naxes = 0;
	joystick->nhats = 0;
	joystick->nballs = 0;
	return 0;
}

void SDL_SYS_JoystickUpdate(SDL_Joystick *joystick)
{
	unsigned char bytes[4];
	Uint32 word, changed;
	int button;

	if ( gpio < 0 || joystick->hwdata == NULL ) {
		return;
	}
	/* The device ignores the offset; a regular file standing in for it
	   is read from its start again like this. */
	(void)lseek(gpio, 0, SEEK_SET);
	if ( read(gpio, bytes, sizeof bytes) != (ssize_t)sizeof bytes ) {
		return;
	}
	memcpy(&word, bytes, sizeof word);
	word &= BUTTON_MASK;
	changed = word ^ joystick->hwdata->held;
	joystick->hwdata->held = word;
	for ( button = 0; changed != 0; ++button, changed >>= 1 ) {
		if ( changed & 1 ) {
			SDL_PrivateJoystickButton(joystick, (Uint8)button,
				(word >> button) & 1 ? SDL_PRESSED : SDL_RELEASED);
		}
	}
}

void SDL_SYS_JoystickClose(SDL_Joystick *joystick)
{
	if ( joystick->hwdata != NULL ) {
		SDL_free(joystick->hwdata);
		joystick->hwdata = NULL;
	}
}

void SDL_SYS_JoystickQuit(void)
{
	if ( gpio >= 0 ) {
		close(gpio);
		gpio = -1;
	}
}

#endif /* SDL_JOYSTICK_GP2X */
