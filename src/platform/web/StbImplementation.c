/* stb's implementation for the web build, where no libstb is at hand:
   stb_image decodes the game's PNG pictures (web/PlatformBackend.cpp) and
   stb_image_write writes the trace tool's PNG files. */

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include <stb_image.h>
#include <stb_image_write.h>
