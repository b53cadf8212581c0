#pragma once
/// @class Vantrel::Firebase
/// Firebase: marks the Firebase SDK as started on the engine side, once per process.

namespace Vantrel {

class Firebase {
public:
    Firebase() = delete;

    /// Sets the flag if it is not set yet.
    static void Initialize();
    /// Whether Initialize has run in this process. Any thread.
    static bool IsInitialized();
};

}  // namespace Vantrel
