/*
 * Carries calls from Java interface objects to C++ and the answers back. localInstance registers a
 * proxy under a fresh id and has the Java handler create an object for that id; nativeInvoke later
 * looks the id up, wraps the arguments, calls Invoke and boxes the answer, and nativeRelease drops
 * the entry. The registry is shared by all threads, and its lock is never held while Invoke or a
 * proxy's destructor runs, since that destructor takes the same lock. Exceptions from Invoke end
 * in nativeInvoke and go on as Java ones.
 */
#include "vantrel/engine/java/JavaProxy.h"

#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vantrel/engine/base/TypeName.h"
#include "vantrel/engine/java/internal/JavaBridge.h"
#include "vantrel/engine/java/internal/JavaClass.h"
#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel::Engine::Java {

// JavaProxy's one friend: the native functions and the detail helpers reach its protected and
// private members through these forwards.
struct ProxyAccess {
    static JavaValue Invoke(JavaProxy& proxy, const std::string& method,
                            const JavaArguments& args) {
        return proxy.Invoke(method, args);
    }
    static jobject LocalInstance(JavaProxy& proxy, JNIEnv* env) { return proxy.localInstance(env); }
    static const detail::ClassInfo& InterfaceClass(JavaProxy& proxy, JNIEnv* env) {
        return proxy.interfaceClass(env);
    }
};

namespace {

// The live C++ proxies by id. An entry holds its proxy strongly when Java keeps it alive and
// weakly when the C++ owner does; `raw` identifies it even while it is being destroyed.
class ProxyRegistry {
public:
    // Ids count up and are not reused, so a late release cannot hit a newer entry. One proxy may
    // have two entries for a while: if Java has collected the object of id 1 and localInstance
    // adds id 2 before nativeRelease(1) arrives, that release takes away id 1 alone.
    std::int64_t Add(const std::shared_ptr<JavaProxy>& proxy, bool strong) {
        std::lock_guard lock(mutex);
        const std::int64_t id = nextId++;
        entries.emplace(id, Entry{proxy.get(), proxy, strong ? proxy : nullptr});
        return id;
    }

    // The returned pointer keeps the proxy alive for the whole call, even if another thread
    // disconnects it meanwhile. A weak entry whose proxy is already being destroyed gives null,
    // like an unknown id.
    std::shared_ptr<JavaProxy> Find(std::int64_t id) {
        std::lock_guard lock(mutex);
        const auto it = entries.find(id);
        if (it == entries.end())
            return nullptr;
        return it->second.strong ? it->second.strong : it->second.weak.lock();
    }

    // The caller destroys what comes back, outside the lock.
    std::shared_ptr<JavaProxy> Remove(std::int64_t id) {
        std::lock_guard lock(mutex);
        const auto it = entries.find(id);
        if (it == entries.end())
            return nullptr;
        // Moved out first, so that erasing the entry cannot run the proxy's destructor, whose
        // RemoveAllOf would wait for this same mutex. A weak entry gives null.
        std::shared_ptr<JavaProxy> strong = std::move(it->second.strong);
        entries.erase(it);
        return strong;
    }

    // Compares plain addresses because the destructor calls this too, when the weak pointers have
    // already expired. The whole map is scanned, as one proxy can have several ids.
    std::vector<std::shared_ptr<JavaProxy>> RemoveAllOf(const JavaProxy* proxy) {
        std::vector<std::shared_ptr<JavaProxy>> removed;
        std::lock_guard lock(mutex);
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->second.raw == proxy) {
                if (it->second.strong)
                    removed.push_back(std::move(it->second.strong));
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        return removed;
    }

private:
    struct Entry {
        // Compared, never dereferenced; the destructor removes its entries before the address can
        // be used again.
        const JavaProxy* raw;
        std::weak_ptr<JavaProxy> weak;
        std::shared_ptr<JavaProxy> strong;
    };
    std::mutex mutex;
    std::unordered_map<std::int64_t, Entry> entries;
    std::int64_t nextId = 1;
};

ProxyRegistry& registry() {
    static auto* r = new ProxyRegistry();
    return *r;
}

// An answer that does not fit the method's return type: the bridge's error, not the proxy's.
struct BadAnswer : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

[[noreturn]] void badResult(const std::string& where, std::string_view javaType,
                            std::string_view answered) {
    throw BadAnswer(where + " returns " + std::string(javaType) + ", but the C++ proxy answered " +
                    std::string(answered));
}

std::string_view answerName(const JavaValue::Variant& v) {
    // The numbers are positions in JavaValue::Variant, with monostate at 0, so a kind added or
    // moved there must be matched here.
    switch (v.index()) {
        case 1:
            return "a bool";
        case 2:
            return "an int32_t";
        case 3:
            return "an int64_t";
        case 4:
            return "a float";
        case 5:
            return "a double";
        case 6:
            return "a string";
        case 7:
            return "a JavaObject";
        default:
            return "nothing";
    }
}

// Picks the wrapper from the kind held, not from what Java expects. box passes bare values that
// turn into a Variant on the way: an int32_t 5 becomes an Integer, the same 5 cast to int64_t a
// Long. An empty value gives a null object.
JavaObject boxReference(const JavaValue::Variant& v) {
    if (const auto* b = std::get_if<bool>(&v)) {
        return JavaObject::CallStatic<JavaObject>("java.lang.Boolean", "valueOf", *b);
    }
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        return JavaObject::CallStatic<JavaObject>("java.lang.Integer", "valueOf", *i);
    }
    if (const auto* l = std::get_if<std::int64_t>(&v)) {
        return JavaObject::CallStatic<JavaObject>("java.lang.Long", "valueOf", *l);
    }
    if (const auto* f = std::get_if<float>(&v)) {
        return JavaObject::CallStatic<JavaObject>("java.lang.Float", "valueOf", *f);
    }
    if (const auto* d = std::get_if<double>(&v)) {
        return JavaObject::CallStatic<JavaObject>("java.lang.Double", "valueOf", *d);
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        JNIEnv* env = detail::Env();
        jstring text = detail::NewJavaString(env, *s);
        JavaObject object = JavaObject::Wrap(text);
        env->DeleteLocalRef(text);
        return object;
    }
    if (const auto* o = std::get_if<JavaObject>(&v))
        return *o;
    return {};
}

// Widening as Java allows it: int to long, float, double; long to float, double; float to
// double.
std::optional<double> widened(const JavaValue::Variant& v, int rank) {
    // The rank says how far up the order int, long, float, double the source may stand: 0 takes an
    // int32_t alone, 1 also an int64_t. A float method asks with rank 1, so an int32_t 7 becomes
    // 7.0 and a double gives nullopt and is refused.
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return static_cast<double>(*i);
    if (rank >= 1) {
        if (const auto* l = std::get_if<std::int64_t>(&v))
            return static_cast<double>(*l);
    }
    if (rank >= 2) {
        if (const auto* f = std::get_if<float>(&v))
            return static_cast<double>(*f);
    }
    if (rank >= 3) {
        if (const auto* d = std::get_if<double>(&v))
            return *d;
    }
    return std::nullopt;
}

// Converts the proxy's answer to the Java method's return type.
JavaObject box(JNIEnv* env, const JavaValue& value, std::string_view descriptor, jclass returnType,
               const std::string& where) {
    const JavaValue::Variant& v = value.Value();
    if (descriptor == "V" || value.IsEmpty())
        return {};
    const std::string javaType = detail::NameOfDescriptor(descriptor);
    switch (descriptor.front()) {
        case 'Z':
            if (const auto* b = std::get_if<bool>(&v))
                return boxReference(*b);
            break;
        case 'I':
            if (const auto* i = std::get_if<std::int32_t>(&v))
                return boxReference(*i);
            break;
        case 'J':
            // Integers go to long directly, not through widened, whose double would round large
            // ones: 9007199254740993 would become 9007199254740992.
            if (const auto* l = std::get_if<std::int64_t>(&v))
                return boxReference(*l);
            if (const auto* i = std::get_if<std::int32_t>(&v)) {
                return boxReference(static_cast<std::int64_t>(*i));
            }
            break;
        case 'F':
            if (const auto* f = std::get_if<float>(&v))
                return boxReference(*f);
            if (const auto x = widened(v, 1))
                return boxReference(static_cast<float>(*x));
            break;
        case 'D':
            if (const auto x = widened(v, 3))
                return boxReference(*x);
            break;
        case 'B':
        case 'S':
        case 'C': {
            // JavaValue has no byte, short or char kind, so these come as an int32_t that must
            // fit: 200 passes for a short or a char, but for a byte it fails all three checks and
            // is reported.
            const auto* i = std::get_if<std::int32_t>(&v);
            if (i == nullptr)
                break;
            const char* boxClass = descriptor.front() == 'B'   ? "java.lang.Byte"
                                   : descriptor.front() == 'S' ? "java.lang.Short"
                                                               : "java.lang.Character";
            if (descriptor.front() == 'B' && *i >= -128 && *i <= 127) {
                return JavaObject::CallStatic<JavaObject>(boxClass, "valueOf",
                                                          static_cast<std::int8_t>(*i));
            }
            if (descriptor.front() == 'S' && *i >= -32768 && *i <= 32767) {
                return JavaObject::CallStatic<JavaObject>(boxClass, "valueOf",
                                                          static_cast<std::int16_t>(*i));
            }
            if (descriptor.front() == 'C' && *i >= 0 && *i <= 0xFFFF) {
                return JavaObject::CallStatic<JavaObject>(boxClass, "valueOf",
                                                          static_cast<char16_t>(*i));
            }
            badResult(where, javaType, "an int32_t out of its range");
        }
        default: {
            // Reference types get no widening: an int32_t answered to a method returning Object is
            // an Integer, but for one returning java.lang.Long it fails the instance check and is
            // refused.
            JavaObject object = boxReference(v);
            if (object.IsNull() || env->IsInstanceOf(object.Handle(), returnType) == JNI_TRUE) {
                return object;
            }
            badResult(where, javaType, object.ClassName());
        }
    }
    badResult(where, javaType, answerName(v));
}

// Called from nativeInvoke's catch blocks, so it must not throw itself. If the message cannot
// become a Java string, a fixed text is thrown instead; if NewObject fails, the exception it left
// pending is the one Java sees.
void throwIntoJava(JNIEnv* env, const std::string& message) {
    const detail::BridgeState& bridge = detail::Bridge();
    try {
        jstring text = detail::NewJavaString(env, message);
        auto exception = static_cast<jthrowable>(
            env->NewObject(bridge.nativeException, bridge.nativeExceptionInit, text));
        if (exception != nullptr && !env->ExceptionCheck())
            env->Throw(exception);
    } catch (...) {
        env->ThrowNew(bridge.nativeException, "a C++ exception crossed into Java");
    }
}

// `noAnswer` is the handler's marker for a method with a default body (null otherwise): an
// empty answer from the C++ side hands it back, and the handler runs the default body.
jobject JNICALL nativeInvoke(JNIEnv* env, jclass, jlong id, jstring method, jobjectArray args,
                             jstring returnDescriptor, jclass returnType, jobject noAnswer) {
    // A failed push leaves an OutOfMemoryError pending, so there is no frame to pop and null goes
    // back at once.
    if (env->PushLocalFrame(16) != 0)
        return nullptr;
    jobject result = nullptr;
    std::string where = "a Java proxy method";
    try {
        std::shared_ptr<JavaProxy> proxy = registry().Find(id);
        // An unknown id or a disconnected proxy leaves the result null; the noAnswer marker is for
        // an empty answer from Invoke alone.
        if (proxy && proxy->IsConnected()) {
            std::string name = detail::ReadJavaString(env, method);
            where = proxy->InterfaceName() + "." + name;
            std::vector<JavaObject> values;
            // java.lang.reflect.Proxy passes null, not an empty array, for a method without
            // parameters.
            if (args != nullptr) {
                const jsize n = env->GetArrayLength(args);
                values.reserve(static_cast<std::size_t>(n));
                for (jsize i = 0; i < n; ++i) {
                    jobject element = env->GetObjectArrayElement(args, i);
                    detail::CheckJava(env);
                    // Each element's local reference is deleted before the next is fetched, so
                    // long argument lists do not fill the frame.
                    values.push_back(detail::WrapReference(env, element));
                    if (element != nullptr)
                        env->DeleteLocalRef(element);
                }
            }
            const JavaArguments arguments(name, std::move(values));
            const JavaValue answer = ProxyAccess::Invoke(*proxy, name, arguments);
            if (answer.IsEmpty() && noAnswer != nullptr)
                return env->PopLocalFrame(noAnswer);
            const std::string descriptor = detail::ReadJavaString(env, returnDescriptor);
            const JavaObject boxed = box(env, answer, descriptor, returnType, where);
            if (!boxed.IsNull())
                result = env->NewLocalRef(boxed.Handle());
        }
    } catch (const JavaException& e) {
        if (!e.Throwable().IsNull()) {
            env->Throw(static_cast<jthrowable>(env->NewLocalRef(e.Throwable().Handle())));
        } else {
            throwIntoJava(env, where + ": " + e.what());
        }
    } catch (const BadAnswer& e) {
        // Must stand ahead of the handler for std::exception, its base: this message already
        // starts with the method's name.
        throwIntoJava(env, e.what());
    } catch (const std::exception& e) {
        throwIntoJava(env, where + ": " + FullTypeName(typeid(e)) + ": " + e.what());
    } catch (...) {
        throwIntoJava(env, where + ": an unknown C++ exception");
    }
    // Frees the frame and carries the result over into the caller's; JNI allows this call while an
    // exception is pending.
    return env->PopLocalFrame(result);
}

// Drops one id, not necessarily the proxy: another id or a C++ owner may still hold it. If this
// was the last owner, the proxy is destroyed here, on the calling Java thread.
void JNICALL nativeRelease(JNIEnv*, jclass, jlong id) {
    try {
        std::shared_ptr<JavaProxy> released = registry().Remove(id);
        released.reset();  // may run the proxy's destructor, outside the registry's lock
    } catch (...) {
        // The proxy's destructor does not throw; nothing may cross into the reaper thread.
    }
}

}  // namespace

namespace detail {

void RegisterProxyNatives(JNIEnv* env, jclass handler) {
    // JNINativeMethod takes non-const char pointers, hence arrays. The signature must follow
    // nativeInvoke's parameters after the environment and the class: long, String, Object[],
    // String, Class, Object.
    static char invokeName[] = "nativeInvoke";
    static char invokeSignature[] =
        "(JLjava/lang/String;[Ljava/lang/Object;Ljava/lang/String;Ljava/lang/Class;"
        "Ljava/lang/Object;)Ljava/lang/Object;";
    static char releaseName[] = "nativeRelease";
    static char releaseSignature[] = "(J)V";
    const JNINativeMethod methods[] = {
        {invokeName, invokeSignature, reinterpret_cast<void*>(&nativeInvoke)},
        {releaseName, releaseSignature, reinterpret_cast<void*>(&nativeRelease)},
    };
    if (env->RegisterNatives(handler, methods, 2) != JNI_OK) {
        env->ExceptionClear();
        throw std::runtime_error("the Java bridge cannot register the proxy's native methods");
    }
}

TypeToken TokenOfProxy(JNIEnv* env, JavaProxy& proxy) {
    return ClassToken(ProxyAccess::InterfaceClass(proxy, env));
}

jobject LocalInstanceOfProxy(JNIEnv* env, JavaProxy& proxy) {
    return ProxyAccess::LocalInstance(proxy, env);
}

}  // namespace detail

JavaProxy::JavaProxy(std::string interfaceName, ProxyLifetime lifetime)
    : interfaceName(std::move(interfaceName)), lifetime(lifetime) {}

JavaProxy::~JavaProxy() {
    // Only weak entries can be left (a strong one would have kept this alive).
    registry().RemoveAllOf(this);
    // Deleting the reference needs an environment for this thread; if none can be had, the
    // destructor gives up rather than throw.
    if (instance != nullptr && IsVmRunning()) {
        try {
            detail::Env()->DeleteWeakGlobalRef(instance);
        } catch (...) {
        }
    }
}

const detail::ClassInfo& JavaProxy::interfaceClass(JNIEnv* env) {
    // TokenOfProxy comes here without the mutex, so the pointer is atomic, and two threads may
    // both do the first lookup. The ClassInfo must stay in place as long as the proxy uses it.
    if (const detail::ClassInfo* known = iface.load(std::memory_order_acquire))
        return *known;
    const detail::ClassInfo& info = detail::LoadClass(env, interfaceName);
    iface.store(&info, std::memory_order_release);
    return info;
}

jobject JavaProxy::localInstance(JNIEnv* env) {
    // Held to the end, so two threads asking at once get one Java object, not two.
    std::lock_guard lock(mutex);
    if (!IsConnected()) {
        throw std::logic_error("the JavaProxy for " + interfaceName + " was disconnected");
    }
    if (instance != nullptr) {
        // NewLocalRef on a weak reference gives null once the object is collected, so testing and
        // taking are one step that the collector cannot get between.
        if (jobject local = env->NewLocalRef(instance))
            return local;
        env->DeleteWeakGlobalRef(instance);  // Java collected it; make a new one
        instance = nullptr;
    }
    // Gives null for a proxy on the stack or still in its constructor, where no shared_ptr owns it
    // yet.
    std::shared_ptr<JavaProxy> self = weak_from_this().lock();
    if (!self) {
        throw std::logic_error("a JavaProxy must be owned by a std::shared_ptr (" + interfaceName +
                               "): make it with std::make_shared");
    }
    const detail::ClassInfo& cls = interfaceClass(env);
    const detail::BridgeState& bridge = detail::Bridge();
    // The entry comes before the Java object because create needs the id, and after the class
    // lookup so that a failed lookup leaves no entry.
    const std::int64_t newId = registry().Add(self, lifetime == ProxyLifetime::KeptAliveByJava);
    jobject local = env->CallStaticObjectMethod(bridge.proxyHandler, bridge.createProxy,
                                                static_cast<jlong>(newId), cls.handle);
    if (env->ExceptionCheck()) {
        // No Java object came back to hold this id, so a strong entry left here could keep the
        // proxy alive until Disconnect.
        registry().Remove(newId);
        detail::ThrowPendingJavaException(env);
    }
    instance = env->NewWeakGlobalRef(local);
    id = newId;
    return local;
}

JavaObject JavaProxy::JavaInstance() {
    JNIEnv* env = detail::Env();
    jobject local = localInstance(env);
    JavaObject object = JavaObject::Wrap(local);
    env->DeleteLocalRef(local);
    return object;
}

void JavaProxy::Disconnect() {
    // The flag goes first, so a call that has already taken the proxy from the registry can still
    // see it in nativeInvoke's check. A call past that check runs to its end on its own
    // shared_ptr.
    disconnected.store(true, std::memory_order_release);
    // Dropping Java's references may destroy this object when this scope ends; nothing
    // touches a member after that.
    const auto released = registry().RemoveAllOf(this);
}

}  // namespace Vantrel::Engine::Java
