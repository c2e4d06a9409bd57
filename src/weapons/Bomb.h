#pragma once
// A bomb in flight, thrown by the ship's bomb launcher on a ballistic arc. It tells its launcher
// once, with its own position, when it lands: on its first contact, or when it falls below the
// ground line. Several bombs may fly at once; each reports for itself.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class BombLauncher;

class Bomb : public Component {
public:
    Ref<BombLauncher> _launcher;
    int BombType = 0;  // PersistentData::BOMB_TYPE, copied from the launcher at the throw

    bool HasLanded() const { return _landed; }
    // Tells the launcher where it came down (once) and goes.
    void Land();

    void OnFixedUpdate() override;
    void OnContact(const Collision& collision) override;

private:
    bool _landed = false;
};

}  // namespace brisal
