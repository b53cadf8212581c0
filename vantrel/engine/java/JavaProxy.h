#pragma once
/// @class Vantrel::Engine::Java::JavaProxy
/// JavaProxy: a C++ object that implements one Java interface. Java calls reach Invoke on the
/// Java thread that made them. Behind it is a java.lang.reflect.Proxy whose handler (ours, in
/// the bridge jar) holds a numeric id and calls a registered native method, which looks the id
/// up in the registry of live C++ proxies. hashCode, equals and toString are answered in Java;
/// Invoke's answer is converted to the method's return type; an empty answer (JavaValue{}) to
/// a method with a default body runs that body, so a proxy needs to answer only the methods
/// it implements (Comparator.reversed, Iterator.forEachRemaining then work as in Java); a C++
/// exception thrown by Invoke becomes a Java exception at the boundary (a JavaException
/// rethrows its own throwable).
///
/// Lifetime: a proxy is owned by std::shared_ptr. With ProxyLifetime::KeptAliveByJava (the
/// default) the registry keeps the C++ object alive while the Java proxy is reachable, so a
/// listener handed to Java and forgotten by C++ keeps working; it is released after Java
/// garbage-collects the proxy. With ProxyLifetime::OwnedByCpp the C++ owner alone decides.
/// Once the C++ side is gone, or after Disconnect(), a call from Java answers the return
/// type's default instead of touching freed memory. Invoke may run on several Java threads at
/// once; a proxy guards its own state.
///
///   class TouchConsumer final : public JavaProxy {
///   public:
///       TouchConsumer() : JavaProxy("android.view.View$OnTouchListener") {}
///       JavaValue Invoke(const std::string&, const JavaArguments&) override { return true; }
///   };
///   view.Call("setOnTouchListener", std::make_shared<TouchConsumer>());

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "vantrel/engine/java/JavaArguments.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/engine/java/JavaValue.h"

namespace Vantrel::Engine::Java {

enum class ProxyLifetime { KeptAliveByJava, OwnedByCpp };

class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
public:
    /// A proxy for the Java interface `interfaceName` ("java.lang.Runnable"), kept alive as
    /// `lifetime` says.
    explicit JavaProxy(std::string interfaceName,
                       ProxyLifetime lifetime = ProxyLifetime::KeptAliveByJava);
    virtual ~JavaProxy();
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    /// The Java interface it implements.
    const std::string& InterfaceName() const noexcept { return interfaceName; }
    /// Who keeps the C++ object alive.
    ProxyLifetime Lifetime() const noexcept { return lifetime; }

    /// The Java object implementing the interface, made on first use; the same object for as
    /// long as Java holds it. Throws std::logic_error when this proxy is not owned by a
    /// std::shared_ptr or was disconnected.
    JavaObject JavaInstance();

    /// From now on Java calls answer defaults, and Java no longer keeps this object alive.
    void Disconnect();
    /// Whether Java calls still reach Invoke. Any thread.
    bool IsConnected() const noexcept { return !disconnected.load(std::memory_order_acquire); }

protected:
    /// One call from Java, on the calling Java thread; `method` is the interface method's name.
    virtual JavaValue Invoke(const std::string& method, const JavaArguments& args) = 0;

private:
    friend struct ProxyAccess;

    jobject localInstance(JNIEnv* env);
    const detail::ClassInfo& interfaceClass(JNIEnv* env);

    const std::string interfaceName;
    const ProxyLifetime lifetime;
    std::mutex mutex;
    jweak instance = nullptr;  // the current Java proxy, weakly: Java decides how long it lives
    std::int64_t id = 0;       // its registry id
    std::atomic<bool> disconnected{false};
    std::atomic<const detail::ClassInfo*> iface{nullptr};
};

}  // namespace Vantrel::Engine::Java
