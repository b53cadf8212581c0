#pragma once
// The bridge's class registry: every class it has touched, loaded once through the app's class
// loader and interned for the life of the process, so that a ClassInfo address identifies a
// class in the member cache. Internal to the bridge.

#include <jni.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "vantrel/engine/java/detail/JavaTypes.h"

namespace Vantrel::Engine::Java::detail {

struct ClassInfo {
    std::string name;        // Class.getName(): "android.view.View$OnTouchListener", "[J", "int"
    std::string descriptor;  // "Landroid/view/View$OnTouchListener;", "[J", "I"
    std::size_t nameHash = 0;
    jclass handle = nullptr;           // global reference, never released
    JavaKind kind = JavaKind::Object;  // a primitive pseudo-class has its own kind
};

std::size_t HashName(std::string_view name);

// "android/view/View" and "android.view.View" both name android.view.View.
std::string NormalizeClassName(std::string_view name);
// "android.view.View" -> "Landroid/view/View;"; array names are descriptors already.
std::string DescriptorOfName(std::string_view name);
// "Landroid/view/View;" -> "android.view.View"; "[J" -> "[J"; "I" -> "int".
std::string NameOfDescriptor(std::string_view descriptor);

// Loads a class by name through the app's class loader; a missing class throws JavaException
// (java.lang.ClassNotFoundException).
const ClassInfo& LoadClass(JNIEnv* env, std::string_view name);
// The run-time class of an object.
const ClassInfo& ClassOf(JNIEnv* env, jobject object);
const ClassInfo& PrimitiveClass(JavaKind kind);
// The class a non-null token stands for.
const ClassInfo& ClassOfToken(JNIEnv* env, TypeToken token);
// A readable name of a token's type, for messages ("int", "java.lang.String", "null").
std::string TokenTypeName(TypeToken token);

// Called once when the VM is installed: the primitive pseudo-classes.
void InstallPrimitiveClasses(JNIEnv* env, jmethodID primitiveByName, jclass reflection);

}  // namespace Vantrel::Engine::Java::detail
