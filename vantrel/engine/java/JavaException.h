#pragma once
/// @class Vantrel::Engine::Java::JavaException
/// JavaException: a Java exception that surfaced through the bridge at the call that raised it,
/// with the Java class name and message. A missing class, method or field arrives the same way
/// (java.lang.ClassNotFoundException, java.lang.NoSuchMethodError, java.lang.NoSuchFieldError).

#include <stdexcept>
#include <string>

#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel::Engine::Java {

class JavaException : public std::runtime_error {
public:
    /// A Java exception of class `javaClassName` with its message and, when Java raised it, the
    /// throwable itself.
    JavaException(std::string javaClassName, std::string javaMessage, JavaObject throwable = {});

    /// "java.lang.IllegalStateException".
    const std::string& JavaClassName() const noexcept { return className; }
    /// getMessage(), empty when Java gave none.
    const std::string& JavaMessage() const noexcept { return message; }
    /// The Java throwable itself; null when the bridge raised the error.
    const JavaObject& Throwable() const noexcept { return throwable; }

private:
    std::string className;
    std::string message;
    JavaObject throwable;
};

}  // namespace Vantrel::Engine::Java
