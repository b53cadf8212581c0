#pragma once
/// @file
/// A C++ closure as a java.lang.Runnable (a JavaProxy), e.g. for "runOnUiThread".

#include <functional>
#include <memory>

#include "vantrel/engine/java/JavaProxy.h"

namespace Vantrel::Engine::Java {

class JavaRunnable final : public JavaProxy {
public:
    explicit JavaRunnable(std::function<void()> action);

protected:
    JavaValue Invoke(const std::string& method, const JavaArguments& args) override;

private:
    std::function<void()> action;
};

std::shared_ptr<JavaRunnable> MakeRunnable(std::function<void()> action);

}  // namespace Vantrel::Engine::Java
