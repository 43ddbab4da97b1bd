/* libc++ includes <features.h> on every Linux target; newlib keeps its
 * feature macros in <sys/features.h>. */
#ifndef CONSOLE_FEATURES_H
#define CONSOLE_FEATURES_H
#include <sys/features.h>
#endif
