// Linked into every program of a sanitizer build (-DORV_SANITIZE=ON), so that
// each runs clean with no environment set; settings the caller puts in
// ASAN_OPTIONS or LSAN_OPTIONS still take precedence.
//
// One library leak is known and suppressed, nothing else: sdl12-compat never
// frees the screen surface of SDL_SetVideoMode, even after SDL_Quit (a bare
// Init/SetVideoMode/Quit program leaks the same 360 bytes). The suppression
// matches that function's frame in the allocation's stack, and SDL is built
// without frame pointers, so stacks of allocations are taken with the full
// unwinder (fast_unwind_on_malloc=0).

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:fast_unwind_on_malloc=0";
}

// Quiet about the suppression: a clean run prints nothing of its own.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:SDL_SetVideoMode\n";
}
