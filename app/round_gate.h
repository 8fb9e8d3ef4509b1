#pragma once
// How a between-round page waits for the other machines of a networked match. A page with
// a gate pumps it once per frame, hands it the local confirm key (or refuses the key while
// the gate is locked), closes with 0 once it is ready and with 1 once it is aborted. Local
// play passes no gate at all.
namespace zephon::game {

class NetRoundGate {
public:
    virtual ~NetRoundGate() = default;
    // Services the exchange; once per frame.
    virtual void pump() = 0;
    // The local confirm key is refused now.
    virtual bool locked() = 0;
    // The local confirm key was pressed.
    virtual void press() = 0;
    // The page may close with 0.
    virtual bool ready() = 0;
    // The other machines are gone; the page closes with 1.
    virtual bool aborted() = 0;
};

}  // namespace zephon::game
