#pragma once
// Weak references to objects and components. A Ref answers "gone" (null) once its target has been
// destroyed, so game code can hold objects across frames without owning them or dangling.

#include <memory>
#include <type_traits>

namespace brisal {

// Base of everything a Ref can point at: carries the token whose expiry means "destroyed".
class Tracked {
public:
    Tracked() : life_(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    std::weak_ptr<void> LifeToken() const { return life_; }
    bool IsAlive() const { return life_ != nullptr; }

protected:
    // Called by the engine when the destroy actually happens; every Ref answers null from then on.
    void EndLife() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Tracked*>(target)->LifeToken();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace brisal
