// SDL's back ends keep process-lifetime allocations in system libraries built without frame
// pointers, so the leak checker can neither attribute nor suppress them. Programs that
// bring SDL in are checked for everything but leaks; ASAN_OPTIONS still overrides this.

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
