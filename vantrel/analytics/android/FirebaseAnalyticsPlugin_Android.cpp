/*
 * Turns analytics calls into Java calls on the Firebase SDK. OnInitialize fetches the instance
 * that events, user properties and the user identifier go through, so it must run before them.
 * Only the consent switch fetches its own instance and does not depend on that handle.
 */
#include "vantrel/analytics/android/FirebaseAnalyticsPlugin_Android.h"

#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel {

using Engine::Java::JavaObject;

void FirebaseAnalyticsPlugin_Android::OnInitialize() {
    firebaseAnalytics = JavaObject::CallStatic<JavaObject>(ClassName, "getInstance",
                                                           Engine::Java::CurrentActivity());
}

void FirebaseAnalyticsPlugin_Android::LogEvent(const std::string& name) {
    // The empty list selects the other overload, so an event without parameters still carries a
    // bundle, an empty one.
    LogEvent(name, {});
}

void FirebaseAnalyticsPlugin_Android::LogEvent(const std::string& name,
                                               const std::vector<AnalyticsParameter>& parameters) {
    // A new bundle for each event keeps the parameters of one event out of the next.
    const JavaObject bundle("android.os.Bundle");
    for (const AnalyticsParameter& p : parameters) {
        // A Bundle keeps the type of what is put in, so the value's kind picks the method: an Int
        // parameter "level" of 1 becomes putInt("level", 1). If a name occurs twice, the later
        // value replaces the earlier one.
        switch (p.Type()) {
            case AnalyticsParameter::ValueType::Int:
                bundle.Call("putInt", p.Name(), p.IntValue());
                break;
            case AnalyticsParameter::ValueType::Long:
                bundle.Call("putLong", p.Name(), p.LongValue());
                break;
            case AnalyticsParameter::ValueType::Double:
                bundle.Call("putDouble", p.Name(), p.DoubleValue());
                break;
            case AnalyticsParameter::ValueType::String:
                bundle.Call("putString", p.Name(), p.StringValue());
                break;
        }
    }
    firebaseAnalytics.Call("logEvent", name, bundle);
}

void FirebaseAnalyticsPlugin_Android::SetUserProperty(const std::string& name,
                                                      const std::string& property) {
    firebaseAnalytics.Call("setUserProperty", name, property);
}

void FirebaseAnalyticsPlugin_Android::SetUserId(const std::string& userId) {
    firebaseAnalytics.Call("setUserId", userId);
}

// The C string belongs to the caller's optional, which outlives the call. A network "x" is sent as
// that text, and nullopt as a null pointer.
void FirebaseAnalyticsPlugin_Android::SetInstallSource(
    const std::optional<std::string>& installSource) {
    // No network clears the property: Firebase takes a null value for that.
    firebaseAnalytics.Call("setUserProperty", "install_source",
                           installSource ? installSource->c_str() : nullptr);
}

void FirebaseAnalyticsPlugin_Android::SetPrivacyStatus(bool status) {
    // A fresh instance for the current activity, not the one kept.
    const auto instance = JavaObject::CallStatic<JavaObject>(ClassName, "getInstance",
                                                             Engine::Java::CurrentActivity());
    instance.Call("setAnalyticsCollectionEnabled", status);
}

}  // namespace Vantrel
