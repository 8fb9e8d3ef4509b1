#pragma once
// The look of the message boxes of the lobby and LAN screens: the panel picture and the
// label of their single button.
#include <string>

#include "presentation/screen_context.h"

namespace zephon::game {

struct Picture;

struct DialogSkin {
    const Picture* panel = nullptr;  // "WINZ"; null without an asset store
    std::string ok_label;            // message text 27, or " Ok "
};

DialogSkin load_dialog_skin(const ScreenContext& context);

}  // namespace zephon::game
