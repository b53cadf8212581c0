#pragma once
/// @file
/// The manager bases. A manager is a process-wide singleton of its own class T, made only by
/// its base's static Initialize and reached through Instance(). Managers are never
/// destroyed: a manager initialised again is replaced in Instance() but stays registered
/// with the lifecycle dispatcher. Initialize runs on the main thread (it registers with the
/// dispatcher and runs the manager's and its modules' OnInitialize there); Instance() may be
/// read from any thread.

#include <atomic>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "vantrel/core/CallbackObject.h"
#include "vantrel/core/ManagerModuleCache.h"
#include "vantrel/core/ManagersBehaviour.h"
#include "vantrel/engine/base/TypeName.h"

namespace Vantrel {

/// The base of every manager of class T: the process-wide instance and the lifecycle hooks.
template <class T>
class ManagerBase : public CallbackObject {
public:
    /// The current manager of class T, or nullptr before the first Initialize. Any thread;
    /// never throws.
    static T* Instance() { return instance.load(std::memory_order_acquire); }

    /// The manager's own set-up, run once per Initialize on the main thread; what it throws
    /// reaches Initialize's caller and the manager then stays unregistered.
    virtual void OnInitialize() {}
    /// The application's lifecycle, forwarded by the dispatcher on the main thread.
    void OnPause() override {}
    void OnResume() override {}  ///< on the main thread
    void OnQuit() override {}    ///< on the main thread

protected:
    ManagerBase() = default;

    /// The initialisation step: the manager's own OnInitialize, then its registration.
    virtual void init() {
        OnInitialize();
        ManagersBehaviour::RegisterCallbackObject(this);
    }

    /// Makes a new T and publishes it as Instance(); the replaced one lives on.
    static T* makeInstance() {
        // Every manager ever made lives for the whole process; the list keeps the replaced
        // ones reachable.
        static auto* made = new std::vector<T*>();
        T* manager = new T();
        made->push_back(manager);
        instance.store(manager, std::memory_order_release);
        return manager;
    }
    /// Runs the initialisation step of `manager`.
    static void runInit(T* manager) { static_cast<ManagerBase*>(manager)->init(); }

private:
    static inline std::atomic<T*> instance{nullptr};
};

/// A manager without modules.
template <class T>
class SimpleManagerBase : public ManagerBase<T> {
public:
    /// Makes a new manager, makes it Instance() and initialises it; main thread. What
    /// OnInitialize throws propagates (Instance() then is the new, unregistered manager).
    static T* Initialize() {
        T* manager = ManagerBase<T>::makeInstance();
        ManagerBase<T>::runInit(manager);
        return manager;
    }

protected:
    SimpleManagerBase() = default;
};

/// A manager with one module behind the module interface MT1.
template <class T, class MT1>
class ModuleManagerBase : public ManagerBase<T> {
public:
    /// The manager's module, set by Initialize before the module is initialised.
    MT1* Module = nullptr;

    /// Makes a new manager, then fetches MT2 from the module cache (made and initialised once
    /// per process), then initialises the manager; main thread. What the module's or the
    /// manager's OnInitialize throws propagates.
    template <class MT2>
    static T* Initialize() {
        static_assert(std::is_base_of_v<MT1, MT2>,
                      "the module class must implement the manager's module interface");
        T* manager = ManagerBase<T>::makeInstance();  // the manager exists before the module
        manager->Module = ManagerModuleCache::GetModule<MT2>();
        ManagerBase<T>::runInit(manager);
        return manager;
    }

    /// Module as MT2; nullptr without a module; std::bad_cast if Module is not an MT2. Any
    /// thread once initialised.
    template <class MT2>
    MT2* GetModule() const {
        if (!Module)
            return nullptr;
        auto* typed = dynamic_cast<MT2*>(Module);
        if (!typed)
            throw std::bad_cast();
        return typed;
    }

protected:
    ModuleManagerBase() = default;

    /// Initialises the module (once per module class), then the manager.
    void init() override {
        ManagerModuleCache::InitializeModule(Module);
        ManagerBase<T>::init();
    }
};

/// A manager with several modules behind the module interface MT1, in the order given.
template <class T, class MT1>
class MultiModuleManagerBase : public ManagerBase<T> {
public:
    /// The manager's modules in type-argument order, set before they are initialised.
    std::vector<MT1*> Modules;

    /// Initialize<A>(), <A, B>(), <A, B, C>(): the modules are made (and registered) first,
    /// in type-argument order, then the manager. Initialize<>() runs init() again on the
    /// existing Instance and makes nothing; it throws std::logic_error if there is none. Main
    /// thread; what a module's or the manager's OnInitialize throws propagates.
    template <class... MTs>
    static T* Initialize() {
        static_assert(sizeof...(MTs) <= 3, "a manager takes at most three module classes");
        if constexpr (sizeof...(MTs) == 0) {
            T* manager = ManagerBase<T>::Instance();
            if (!manager) {
                throw std::logic_error(Engine::FullTypeName(typeid(T)) +
                                       ".Initialize(): there is no instance to initialise again");
            }
            ManagerBase<T>::runInit(manager);
            return manager;
        } else {
            static_assert((std::is_base_of_v<MT1, MTs> && ...),
                          "every module class must implement the manager's module interface");
            // A braced list evaluates in order: the modules are made in type-argument order.
            std::vector<MT1*> modules{static_cast<MT1*>(ManagerModuleCache::GetModule<MTs>())...};
            return initialize(modules);
        }
    }

    /// The first module whose run-time class is exactly MT2, or nullptr; never throws. Any
    /// thread once initialised.
    template <class MT2>
    MT2* GetModule() const {
        for (MT1* m : Modules) {
            if (m && typeid(*m) == typeid(MT2))
                return dynamic_cast<MT2*>(m);
        }
        return nullptr;
    }

protected:
    MultiModuleManagerBase() = default;

    /// Initialises the modules in order (each once per module class), then the manager.
    void init() override {
        for (MT1* m : Modules)
            ManagerModuleCache::InitializeModule(m);
        ManagerBase<T>::init();
    }

private:
    static T* initialize(const std::vector<MT1*>& modules) {
        T* manager = ManagerBase<T>::makeInstance();
        manager->Modules.insert(manager->Modules.end(), modules.begin(), modules.end());
        ManagerBase<T>::runInit(manager);
        return manager;
    }
};

}  // namespace Vantrel
