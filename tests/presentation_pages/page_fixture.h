#pragma once
// The pieces every page test draws with: a software render target, an asset store opened on
// a game folder (the generated installation unless told otherwise), its font built, and a
// screen context over them.
#include <filesystem>
#include <memory>

#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"
#include "presentation/screen_context.h"
#include "tests/presentation_support/software_target.h"
#include "tests/support/sample_install.h"

namespace zephon::game::testing {

struct PageFixture {
    explicit PageFixture(const std::filesystem::path& folder = test::sample_install(false)) {
        store->open(target.renderer(), folder);
        store->load_font_file(test::sample_install(false));
        font.build(target.renderer(), store->font);
        context.assets = store.get();
        context.font = &font;
        context.renderer = target.renderer();
    }

    test::SoftwareTarget target;
    std::unique_ptr<AssetStore> store = std::make_unique<AssetStore>();
    BitmapFont font;
    ScreenContext context;
};

}  // namespace zephon::game::testing
