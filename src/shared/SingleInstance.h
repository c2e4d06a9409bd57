#pragma once
// The single-instance rule of the game's long-lived services: the first component of a type to be
// created becomes the instance (and, usually, is kept across scene loads); any later one destroys
// its own object. The instance is held weakly, so accessors answer null once it is gone, and it is
// forgotten when the engine is torn down so each engine (each test) starts clean.

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace brisal {

template <typename T>
class SingleInstance {
public:
    static T* Get() { return instance_.Get(); }
    static bool Exists() { return Get() != nullptr; }

    // True when self is (now) the instance. A duplicate destroys its own object and gets false.
    static bool Claim(T& self, bool keepAcrossLoads = true) {
        if (T* current = Get(); current && current != &self) {
            Destroy(&self.object());
            return false;
        }
        if (!Get()) {
            instance_ = Ref<T>(&self);
            Engine::Get().AtTeardown([] { instance_.Reset(); });
            if (keepAcrossLoads && !self.object().parent()) DontDestroyOnLoad(&self.object());
        }
        return true;
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace brisal
