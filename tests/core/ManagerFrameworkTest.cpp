/*
 * Checks the order in which managers and their modules are constructed, initialised and registered
 * for application events. Test modules and managers append to one shared journal from their
 * constructors and callbacks, so an expected list is a call order. Modules come from
 * ManagerModuleCache, which keeps one object per class, and managers are reached through a static
 * Instance. Initialize ties these together, and the receiver list of ManagersBehaviour shows who
 * would hear the next event.
 */
#include "vantrel/core/ManagerBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/core/GDPRPrivacyModule.h"
#include "tests/common/RuntimeFixture.h"

namespace Vantrel {
namespace {

// The framework default-constructs the modules and managers, so they cannot be handed a journal
// and share this static one instead.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Callbacks write the virtual name(), so an entry carries the most derived class. A constructor
// here could not do that, because name() is still pure at that point; the concrete classes
// therefore write their own constructor entries.
struct TestModule : ManagerModule, GDPRPrivacyModule {
    void OnInitialize() override { journal().push_back(name() + ".OnInitialize"); }
    void OnPause() override { journal().push_back(name() + ".OnPause"); }
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool) override {}
    virtual std::string name() const = 0;
};

struct ModuleA : TestModule {
    ModuleA() { journal().push_back("ModuleA()"); }
    std::string name() const override { return "ModuleA"; }
};
struct ModuleB : TestModule {
    ModuleB() { journal().push_back("ModuleB()"); }
    std::string name() const override { return "ModuleB"; }
};
// Inherits the constructor entry "ModuleA()" but reports callbacks as DerivedFromA. It exists to
// tell a match on the exact class from a match on a base class.
struct DerivedFromA : ModuleA {
    std::string name() const override { return "DerivedFromA"; }
};
struct FailingModule : TestModule {
    // Counts down on each OnInitialize: the first call sees 1 and throws, leaving 0, and the
    // second sees 0 and succeeds. It is static because it belongs to the class and not to one
    // module object.
    static inline int failuresLeft = 1;
    void OnInitialize() override {
        journal().push_back("FailingModule.OnInitialize");
        if (failuresLeft-- > 0)
            throw std::runtime_error("module set-up failed");
    }
    std::string name() const override { return "FailingModule"; }
};

struct SingleManager : ModuleManagerBase<SingleManager, TestModule> {
    SingleManager() { journal().push_back("SingleManager()"); }
    void OnInitialize() override { journal().push_back("SingleManager.OnInitialize"); }
    void OnPause() override { journal().push_back("SingleManager.OnPause"); }
};

struct MultiManager : MultiModuleManagerBase<MultiManager, TestModule> {
    MultiManager() { journal().push_back("MultiManager()"); }
    void OnInitialize() override { journal().push_back("MultiManager.OnInitialize"); }
    void OnPause() override { journal().push_back("MultiManager.OnPause"); }
};

struct PlainManager : SimpleManagerBase<PlainManager> {
    void OnInitialize() override { journal().push_back("PlainManager.OnInitialize"); }
};

class ManagerFrameworkTest : public Testing::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The journal is static and outlives a test, so entries from the previous test would
        // otherwise show up in this one.
        journal().clear();
    }
};

TEST_F(ManagerFrameworkTest, SingleModuleManagerMakesItselfBeforeItsModule) {
    SingleManager* m = SingleManager::Initialize<ModuleA>();
    EXPECT_EQ(SingleManager::Instance(), m);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"SingleManager()", "ModuleA()", "ModuleA.OnInitialize",
                                        "SingleManager.OnInitialize"}));
    // The module stands before its manager in the list, so it also hears each event first.
    EXPECT_EQ(ManagersBehaviour::Receivers(),
              (std::vector<CallbackObject*>{ManagerModuleCache::GetModule<ModuleA>(), m}));
    EXPECT_EQ(m->GetModule<ModuleA>(), ManagerModuleCache::GetModule<ModuleA>());
    // Asking a single-module manager for the wrong class throws, whereas the multi-module manager
    // returns null.
    EXPECT_THROW(m->GetModule<ModuleB>(), std::bad_cast);
}

// The order is the reverse of the single-module case: all modules are constructed before the
// manager. Initialisation still runs modules first, in the order of the template arguments, and
// the manager last.
TEST_F(ManagerFrameworkTest, MultiModuleManagerMakesModulesFirstAndSharesThemAcrossManagers) {
    MultiManager* multi = MultiManager::Initialize<ModuleA, ModuleB>();
    EXPECT_EQ(journal(), (std::vector<std::string>{"ModuleA()", "ModuleB()", "MultiManager()",
                                                   "ModuleA.OnInitialize", "ModuleB.OnInitialize",
                                                   "MultiManager.OnInitialize"}));
    journal().clear();
    // ModuleA is already cached and initialised, so only entries of the new manager appear.
    SingleManager* single = SingleManager::Initialize<ModuleA>();
    EXPECT_EQ(single->Module, multi->Modules[0]);  // one object per module class
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"SingleManager()", "SingleManager.OnInitialize"}));
}

// Naming a class twice fills two slots with the same pointer, so code that walks Modules can meet
// one object more than once.
TEST_F(ManagerFrameworkTest, SameModuleTwiceIsOneObjectInitialisedOnce) {
    MultiManager* m = MultiManager::Initialize<ModuleA, ModuleA>();
    ASSERT_EQ(m->Modules.size(), 2u);
    EXPECT_EQ(m->Modules[0], m->Modules[1]);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "ModuleA.OnInitialize"), 1);
}

TEST_F(ManagerFrameworkTest, MultiGetModuleMatchesTheExactClassOnly) {
    MultiManager* m = MultiManager::Initialize<DerivedFromA>();
    EXPECT_EQ(m->GetModule<ModuleA>(), nullptr);
    EXPECT_NE(m->GetModule<DerivedFromA>(), nullptr);
    EXPECT_EQ(m->GetModule<ModuleB>(), nullptr);
}

// Making a module through the cache is enough to register it for events. Its OnPause must
// therefore cope with running before OnInitialize.
TEST_F(ManagerFrameworkTest, AModuleHearsAPauseBeforeItsInitialisation) {
    ModuleA* module = ManagerModuleCache::GetModule<ModuleA>();
    Rt().Pause();
    EXPECT_FALSE(ManagerModuleCache::IsInitialized(typeid(ModuleA)));
    EXPECT_EQ(journal(), (std::vector<std::string>{"ModuleA()", "ModuleA.OnPause"}));
    ManagerModuleCache::InitializeModule(module);
    EXPECT_TRUE(ManagerModuleCache::IsInitialized(typeid(ModuleA)));
}

// The second call replaces Instance but does not remove the first manager, so both hear the pause.
// Their shared module is registered once and hears it once.
TEST_F(ManagerFrameworkTest, AManagerInitialisedTwiceKeepsBothRegistered) {
    SingleManager* first = SingleManager::Initialize<ModuleA>();
    SingleManager* second = SingleManager::Initialize<ModuleA>();
    EXPECT_NE(first, second);
    EXPECT_EQ(SingleManager::Instance(), second);
    journal().clear();
    Rt().Pause();
    EXPECT_EQ(journal(), (std::vector<std::string>{"ModuleA.OnPause", "SingleManager.OnPause",
                                                   "SingleManager.OnPause"}));
}

// An empty module list is accepted only when a manager exists already. The existing object then
// runs its own OnInitialize again, while its module is left alone.
TEST_F(ManagerFrameworkTest, InitializeWithoutModulesReRunsInitOnTheExistingManager) {
    EXPECT_THROW(MultiManager::Initialize<>(), std::logic_error);
    MultiManager* m = MultiManager::Initialize<ModuleA>();
    journal().clear();
    EXPECT_EQ(MultiManager::Initialize<>(), m);
    EXPECT_EQ(journal(), (std::vector<std::string>{"MultiManager.OnInitialize"}));
    EXPECT_EQ(ManagersBehaviour::Receivers().size(), 2u);  // registration changed nothing
}

TEST_F(ManagerFrameworkTest, AFailingModuleInitialisationStopsTheManagerBeforeItRegisters) {
    EXPECT_THROW(SingleManager::Initialize<FailingModule>(), std::runtime_error);
    SingleManager* failed = SingleManager::Instance();
    ASSERT_NE(failed, nullptr);  // Instance was set before the failure
    // This is a copy of the list, which is why it is fetched again after the retry.
    auto receivers = ManagersBehaviour::Receivers();
    EXPECT_EQ(std::find(receivers.begin(), receivers.end(), failed), receivers.end());
    EXPECT_FALSE(ManagerModuleCache::IsInitialized(typeid(FailingModule)));
    // The flag stayed false, so the next attempt runs OnInitialize again.
    SingleManager* retried = SingleManager::Initialize<FailingModule>();
    EXPECT_TRUE(ManagerModuleCache::IsInitialized(typeid(FailingModule)));
    receivers = ManagersBehaviour::Receivers();
    EXPECT_NE(std::find(receivers.begin(), receivers.end(), retried), receivers.end());
}

// The stray module has the right type but was constructed directly, and InitializeModule accepts
// only objects that the cache made. Null is refused with the same exception.
TEST_F(ManagerFrameworkTest, InitializeModuleRejectsModulesTheCacheDidNotMake) {
    ModuleB stray;
    EXPECT_THROW(ManagerModuleCache::InitializeModule(&stray), std::invalid_argument);
    EXPECT_THROW(ManagerModuleCache::InitializeModule(nullptr), std::invalid_argument);
}

TEST_F(ManagerFrameworkTest, SimpleManagerAndItsTextForm) {
    EXPECT_EQ(PlainManager::Instance(), nullptr);
    PlainManager* m = PlainManager::Initialize();
    EXPECT_EQ(PlainManager::Instance(), m);
    EXPECT_EQ(journal(), (std::vector<std::string>{"PlainManager.OnInitialize"}));
    // The text form is the qualified class name with dots between its parts, including the unnamed
    // namespace.
    EXPECT_EQ(m->ToString(), "Vantrel.(anonymous namespace).PlainManager");
}

}  // namespace
}  // namespace Vantrel
