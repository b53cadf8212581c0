#pragma once
/// @file
/// NoOpModule and NoOpPrivacyModule: the lifecycle of a placeholder back end (the Dummy
/// modules).

namespace Vantrel {

/// The lifecycle of a placeholder back end of `Module`, which has nothing to set up, pause,
/// resume or save: every lifecycle call does nothing. Called on the main thread, as every
/// module's lifecycle is.
template <class Module>
class NoOpModule : public Module {
public:
    /// Does nothing.
    void OnInitialize() override {}
    /// Does nothing.
    void OnPause() override {}
    /// Does nothing.
    void OnResume() override {}
    /// Does nothing.
    void OnQuit() override {}
};

/// NoOpModule for a module that is a GDPRPrivacyModule: the consent decision is ignored too.
template <class Module>
class NoOpPrivacyModule : public NoOpModule<Module> {
public:
    /// Does nothing: the placeholder keeps no data the decision could govern.
    void SetPrivacyStatus(bool) override {}
};

}  // namespace Vantrel
