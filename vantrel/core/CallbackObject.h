#pragma once
/// @class Vantrel::CallbackObject
/// CallbackObject: what the lifecycle dispatcher forwards the application's pause, resume
/// and quit to. Every manager and every module is one.

#include <ostream>
#include <string>

namespace Vantrel {

class CallbackObject {
public:
    CallbackObject() = default;
    /// A copy is a receiver of its own: not registered until someone registers it.
    CallbackObject(const CallbackObject&) noexcept {}
    /// Assigning keeps this receiver's registration as it is.
    CallbackObject& operator=(const CallbackObject&) noexcept { return *this; }
    /// Leaves the lifecycle dispatcher: a receiver destroyed while registered is never called.
    virtual ~CallbackObject();

    /// The application went to the background; on the main thread, from the dispatcher.
    virtual void OnPause() = 0;
    /// The application came back to the foreground; on the main thread.
    virtual void OnResume() = 0;
    /// The application is quitting; on the main thread, before the runtime saves its store.
    virtual void OnQuit() = 0;

    /// The receiver's text form in the lifecycle log: its class's full name
    /// ("Vantrel.AdManager") unless a class says otherwise.
    virtual std::string ToString() const;
};

inline std::ostream& operator<<(std::ostream& out, const CallbackObject& o) {
    return out << o.ToString();
}

}  // namespace Vantrel
