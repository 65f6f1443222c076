// Linked into the sanitizer build of suites that load the system's OpenGL driver: the driver
// keeps allocations for the life of the process (and unloads the code that made them), so the
// leak check would only report the driver. Every other sanitizer check stays on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
