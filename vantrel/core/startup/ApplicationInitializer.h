#pragma once
/// @class Vantrel::ApplicationInitializer
/// ApplicationInitializer: the app's start-up entry, run once before the first scene. It
/// sets frame pacing and touch input and starts the services that must exist from the
/// first frame.

namespace Vantrel {

class ApplicationInitializer {
public:
    /// Runs the start-up (main thread, from the runtime's start-up hooks).
    static void Initialize();
};

}  // namespace Vantrel
