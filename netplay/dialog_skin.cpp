/*
 * Builds a DialogSkin from the asset store, or uses no panel and the label " Ok " when there is
 * none.
 */
#include "netplay/dialog_skin.h"

#include "presentation/asset_store.h"

namespace zephon::game {

DialogSkin load_dialog_skin(const ScreenContext& context) {
    if (context.assets == nullptr) return DialogSkin{nullptr, " Ok "};
    return DialogSkin{&context.assets->picture("WINZ"), context.assets->text(27, " Ok ")};
}

}  // namespace zephon::game
