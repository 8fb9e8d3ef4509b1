/*
 * Drives a run by reported place. A report hook counts each report, records the path and files
 * events under a later presented-frame number. A frame hook pushes and then erases whatever is
 * filed under the frame just presented. Unlike EventScript, the keys here are absolute
 * presented-frame counts, and the base is refreshed from app_presented_frames at every report.
 */
#include "tests/app_support/screen_script.h"

#include "app/app_clock.h"

namespace zephon::test {

ScreenScript::ScreenScript() {
    game::set_report_hook([this](const std::string& where) { reported(where); });
    game::set_frame_hook([this](std::uint64_t frame) {
        frame_ = frame;
        const auto range = pending_.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it) {
            SDL_Event event = it->second;
            SDL_PushEvent(&event);
        }
        pending_.erase(range.first, range.second);
    });
    frame_ = game::app_presented_frames();
}

ScreenScript::~ScreenScript() {
    game::set_report_hook(nullptr);
    // Both hooks capture this, so they are cleared before the object goes.
    game::set_frame_hook(nullptr);
}

void ScreenScript::on(const std::string& where, std::vector<SDL_Event> events, int occurrence,
                      int after) {
    rules_.push_back(Rule{where, std::move(events), occurrence, after});
}

// A second call for the same place replaces the earlier maximum.
void ScreenScript::bound(const std::string& where, int max) { bounds_[where] = max; }

int ScreenScript::count(const std::string& where) const {
    const auto it = counts_.find(where);
    return it == counts_.end() ? 0 : it->second;
}

void ScreenScript::reported(const std::string& where) {
    const int n = ++counts_[where];
    path_.push_back(where);
    if (observe) observe(where);
    frame_ = game::app_presented_frames();
    // With bound("menu", 2), reports 1 and 2 pass. Report 3 files a quit one frame ahead and
    // returns before any rule is applied.
    if (const auto b = bounds_.find(where); b != bounds_.end() && n > b->second) {
        path_.push_back("bound reached");
        SDL_Event quit{};
        quit.type = SDL_EVENT_QUIT;
        pending_.emplace(frame_ + 1, quit);
        return;
    }
    for (const Rule& rule : rules_) {
        // occurrence 0 matches every report; otherwise only the n-th one matches. Each matching
        // rule files its events, so two rules for the same report both fire.
        if (rule.where != where || (rule.occurrence != 0 && rule.occurrence != n)) continue;
        for (const SDL_Event& event : rule.events)
            pending_.emplace(frame_ + static_cast<std::uint64_t>(rule.after), event);
    }
}

}  // namespace zephon::test
