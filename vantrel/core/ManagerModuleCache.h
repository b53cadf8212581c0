#pragma once
/// @class Vantrel::ManagerModuleCache
/// ManagerModuleCache: one instance of each module class per process, shared by every
/// manager that names the class, initialised at most once. Main thread only.

#include <memory>
#include <typeindex>

#include "vantrel/core/ManagerModule.h"
#include "vantrel/core/ManagersBehaviour.h"

namespace Vantrel {

class ManagerModuleCache {
public:
    /// The one instance of T, made (and registered with the lifecycle dispatcher) on first use.
    template <class T>
    static T* GetModule() {
        static_assert(std::is_base_of_v<ManagerModule, T>, "T must be a module class");
        if (ManagerModule* existing = find(typeid(T)))
            return static_cast<T*>(existing);
        T* made = new T();  // lives for the whole process
        store(typeid(T), made);
        ManagersBehaviour::RegisterCallbackObject(made);
        return made;
    }

    /// Runs module->OnInitialize() unless its run-time class already did. The flag is set
    /// after the call, so a failing OnInitialize is tried again next time. Throws
    /// std::invalid_argument for a null module or one the cache did not make.
    static void InitializeModule(ManagerModule* module);

    /// Whether a module of that run-time class has finished OnInitialize. Any thread.
    static bool IsInitialized(std::type_index moduleClass);

private:
    static ManagerModule* find(std::type_index key);
    static void store(std::type_index key, ManagerModule* module);
};

}  // namespace Vantrel
