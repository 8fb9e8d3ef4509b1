#pragma once
// Points the user's settings folder (user_settings_dir) at a folder of the test's own, so
// that no test reads or writes the settings of the user who runs it.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/foundation/environment.h"

namespace zephon::test {

// The variable that names the folder to the program on this system.
#ifdef _WIN32
inline constexpr const char* kUserSettingsVariable = "LOCALAPPDATA";
#else
inline constexpr const char* kUserSettingsVariable = "XDG_CONFIG_HOME";
#endif

class UserSettingsFolder {
public:
    explicit UserSettingsFolder(const std::filesystem::path& folder) {
        if (const char* value = std::getenv(kUserSettingsVariable)) previous_ = value;
        const std::u8string text = folder.u8string();
        setenv(kUserSettingsVariable, std::string(text.begin(), text.end()).c_str(), 1);
    }
    ~UserSettingsFolder() {
        if (previous_)
            setenv(kUserSettingsVariable, previous_->c_str(), 1);
        else
            unsetenv(kUserSettingsVariable);
    }
    UserSettingsFolder(const UserSettingsFolder&) = delete;
    UserSettingsFolder& operator=(const UserSettingsFolder&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace zephon::test
