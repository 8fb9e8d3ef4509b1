#pragma once
#include <functional>
#include <stdexcept>
#include <string>

// The text of the error an operation raises, or "no error".
inline std::string error_text(const std::function<void()>& op) {
    try {
        op();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}
