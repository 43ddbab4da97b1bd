// Ways to reach past the game library's layer, each on a line marked
// "refused" (on the last line of a directive that spans lines), and the
// includes game code may make, unmarked. Never compiled: walkaround_test.py
// has include_check.py read it as a source of the game library.

#include "GameDirector.h"
#include "PadButtons.h"
#include "SpriteItem.h"
#include "BasicSystem.h"
#include <cstdio>
#include <new>
#include "cstring"

#include <SDL.h>  // refused
#include <SDL/SDL.h>  // refused
#include <SDL_mixer.h>  // refused
#include "Input.h"  // refused
#include <SoundBank.h>  // refused
#include "GameShell.h"  // refused
#include "../../platform/Input.h"  // refused
#include "../../src/platform/Input.h"  // refused
#include "buttons/../Input.h"  // refused
#include "/usr/include/SDL/SDL.h"  // refused
#include <unistd.h>  // refused
  #  include <SDL.h>  // refused
%:include <SDL.h>  // refused
??=include <SDL.h>  // refused
#/* a comment */include <SDL.h>  // refused
/* a comment that ends
   here */ #include <SDL.h>  // refused
#inc\
lude <SDL.h>  // refused
#include \
    "Input.h"  // refused
#define ORV_HEADER <SDL.h>
#include ORV_HEADER  // refused
#include <SDL.h> extra  // refused
#if 0
#include <SDL.h>  // refused
#endif
#include_next <SDL.h>  // refused
#import <SDL.h>  // refused

// Not directives: text in comments and strings.
// #include <SDL.h>
/*
#include <SDL.h>
*/
const char* const TEXT = "#include <SDL.h>";
