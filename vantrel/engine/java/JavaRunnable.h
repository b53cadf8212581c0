#pragma once
/// @file
/// A C++ closure as a java.lang.Runnable (a JavaProxy), e.g. for "runOnUiThread".

#include <functional>
#include <memory>

#include "vantrel/engine/java/JavaProxy.h"

namespace Vantrel::Engine::Java {

/// A java.lang.Runnable whose run() calls `action` on the Java thread that runs it; what the
/// action throws reaches that thread as a Java exception (see JavaProxy).
class JavaRunnable final : public JavaProxy {
public:
    /// A runnable of `action`.
    explicit JavaRunnable(std::function<void()> action);

protected:
    JavaValue Invoke(const std::string& method, const JavaArguments& args) override;

private:
    std::function<void()> action;
};

/// A runnable of `action`, owned by a std::shared_ptr as proxies must be.
std::shared_ptr<JavaRunnable> MakeRunnable(std::function<void()> action);

}  // namespace Vantrel::Engine::Java
