#pragma once
// Scripts a whole run of the state machine by where it is: events are pushed a number of
// presented frames after a screen or slide is reported (app_report), and the reported path is
// kept for the test to compare. A bound on how often a place may be entered ends the run
// with a window close instead of letting it loop.
#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zephon::test {

class ScreenScript {
public:
    ScreenScript();
    ~ScreenScript();
    ScreenScript(const ScreenScript&) = delete;
    ScreenScript& operator=(const ScreenScript&) = delete;

    // On the `occurrence`-th report of `where` (counted from 1; 0 for every one), the events
    // are pushed after `after` more frames are presented (1: right after the first frame).
    void on(const std::string& where, std::vector<SDL_Event> events, int occurrence = 0,
            int after = 1);
    // After `max` reports of `where`, the next one pushes a window close and is marked
    // "bound reached".
    void bound(const std::string& where, int max);

    const std::vector<std::string>& path() const { return path_; }
    // Called with every report, before the rules are applied.
    std::function<void(const std::string&)> observe;
    int count(const std::string& where) const;

private:
    struct Rule {
        std::string where;
        std::vector<SDL_Event> events;
        int occurrence = 0;
        int after = 1;
    };
    void reported(const std::string& where);

    std::vector<Rule> rules_;
    std::map<std::string, int> bounds_;
    std::map<std::string, int> counts_;
    std::vector<std::string> path_;
    std::multimap<std::uint64_t, SDL_Event> pending_;
    std::uint64_t frame_ = 0;
};

}  // namespace zephon::test
