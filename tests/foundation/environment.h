#pragma once
// setenv and unsetenv as the tests use them, on Windows too, whose C library has only
// _putenv_s (an empty value there removes the variable).
#include <cstdlib>

#ifdef _WIN32
inline int setenv(const char* name, const char* value, int overwrite) {
    if (overwrite == 0 && std::getenv(name) != nullptr) return 0;
    return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
#endif
