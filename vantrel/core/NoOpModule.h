#pragma once
// NoOpModule<Module>: the lifecycle of a placeholder back end (the Dummy modules), which has
// nothing to set up, pause, resume or save. NoOpPrivacyModule<Module> also ignores the consent
// decision, for modules that are a GDPRPrivacyModule. Called on the main thread, as every
// module's lifecycle is.

namespace Vantrel {

template <class Module>
class NoOpModule : public Module {
public:
    void OnInitialize() override {}
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
};

template <class Module>
class NoOpPrivacyModule : public NoOpModule<Module> {
public:
    void SetPrivacyStatus(bool) override {}
};

}  // namespace Vantrel
