/*
 * Runs a stored closure when Java calls run() on the proxy; an empty closure or another method
 * name does nothing and gives an empty answer.
 */
#include "vantrel/engine/java/JavaRunnable.h"

namespace Vantrel::Engine::Java {

JavaRunnable::JavaRunnable(std::function<void()> action)
    : JavaProxy("java.lang.Runnable"), action(std::move(action)) {}

JavaValue JavaRunnable::Invoke(const std::string& method, const JavaArguments&) {
    if (method == "run" && action)
        action();
    return {};
}

std::shared_ptr<JavaRunnable> MakeRunnable(std::function<void()> action) {
    return std::make_shared<JavaRunnable>(std::move(action));
}

}  // namespace Vantrel::Engine::Java
