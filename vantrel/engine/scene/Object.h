#pragma once
/// @class Vantrel::Engine::Object
/// Object: what scene objects and components share (a liveness flag), and Ref<T>, the weak
/// handle through which everything outside the scene refers to them. A destroyed object
/// counts as missing through every Ref, even while a caller still holds a raw pointer.

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Vantrel::Engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// True once the object has been destroyed (immediately or at the end of its frame). Any
    /// thread may ask; only the main thread destroys.
    bool IsDestroyed() const { return destroyed.load(std::memory_order_acquire); }

protected:
    Object() = default;

private:
    friend class Runtime;
    friend class SceneObject;
    std::atomic<bool> destroyed{false};
    bool destroyPending = false;
};

/// Thrown by Ref when the object it is asked for is gone.
class MissingObjectError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A weak handle to a scene object or component of type T: it answers "alive?" and gives
/// nothing once the object is destroyed. Copies may be held and asked anywhere; what they
/// give is for the main thread.
template <class T>
class Ref {
public:
    Ref() = default;
    /// An empty handle.
    Ref(std::nullptr_t) {}
    /// A handle to `object` (nullptr: empty).
    Ref(T* object) {  // NOLINT: a raw pointer of a live scene object converts implicitly
        if (object) {
            raw = object;
            life = static_cast<const Object*>(object)->weak_from_this();
        }
    }
    /// A handle to the same object, as a base type.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : raw(other.raw), life(other.life) {}

    /// The object, or nullptr when there is none or it has been destroyed.
    T* Get() const {
        if (!raw || life.expired() || static_cast<const Object*>(raw)->IsDestroyed())
            return nullptr;
        return raw;
    }
    /// Whether the object is there and not destroyed.
    bool IsAlive() const { return Get() != nullptr; }
    /// IsAlive().
    explicit operator bool() const { return IsAlive(); }

    /// The object; MissingObjectError when it is gone.
    T* operator->() const { return &Require(); }
    /// The object; MissingObjectError when it is gone.
    T& operator*() const { return Require(); }
    /// The object; MissingObjectError when there is none or it has been destroyed.
    T& Require() const {
        T* p = Get();
        if (!p)
            throw MissingObjectError("the referenced object has been destroyed or was never set");
        return *p;
    }

    /// Identity of the referenced object, alive or not.
    bool Refers(const T* object) const { return raw == object && raw != nullptr; }
    /// Empties the handle.
    void Reset() {
        raw = nullptr;
        life.reset();
    }

private:
    template <class U>
    friend class Ref;
    T* raw = nullptr;
    std::weak_ptr<const Object> life;
};

}  // namespace Vantrel::Engine
