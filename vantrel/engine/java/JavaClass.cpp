/*
 * Keeps one ClassInfo per Java class name for the life of the process and converts between the
 * dotted names of Class.getName and JNI descriptors. LoadClass and ClassOf look in the shared
 * registry under a read lock, ask Java on a miss, and let intern settle races between threads. The
 * address of a ClassInfo doubles as the type token of its class, which ClassOfToken and
 * TokenTypeName turn back into a class or a name. InstallPrimitiveClasses has to run before
 * PrimitiveClass is used.
 */
#include "vantrel/engine/java/internal/JavaClass.h"

#include <array>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "vantrel/engine/java/internal/JavaBridge.h"
#include "vantrel/engine/java/JavaException.h"

namespace Vantrel::Engine::Java {

std::string_view ToString(JavaKind kind) {
    return detail::JavaTypeName(kind);
}

namespace detail {
namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return HashName(name); }
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// Interned classes by name; entries are never removed, so their addresses are stable.
struct ClassRegistry {
    std::shared_mutex mutex;
    // Holding each ClassInfo by pointer keeps it in place when the map rehashes; references and
    // type tokens point straight at it.
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>, NameHash, NameEqual> byName;
    // Indexed by the number of the JavaKind and filled by InstallPrimitiveClasses, since
    // Class.forName does not find primitive types.
    std::array<ClassInfo, 10> primitives;
};

ClassRegistry& registry() {
    // Allocated once and never destroyed, so code that runs during static destruction can still
    // reach it.
    static auto* r = new ClassRegistry();
    return *r;
}

const ClassInfo* findInterned(std::string_view name) {
    ClassRegistry& r = registry();
    std::shared_lock lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

// Interns `cls` under `name` unless another thread was first; takes a new global reference.
const ClassInfo& intern(JNIEnv* env, std::string name, jclass cls) {
    ClassRegistry& r = registry();
    std::unique_lock lock(r.mutex);
    auto it = r.byName.find(std::string_view(name));
    // The search is repeated under the exclusive lock, since another thread can have interned the
    // name after findInterned missed it; its entry wins and no second global reference is made.
    if (it != r.byName.end())
        return *it->second;
    auto info = std::make_unique<ClassInfo>();
    info->descriptor = DescriptorOfName(name);
    info->nameHash = HashName(name);
    // The caller's cls is a local reference that ends with its frame, so the registry keeps a
    // global one, which also keeps the class loaded.
    info->handle = static_cast<jclass>(env->NewGlobalRef(cls));
    info->name = name;
    const ClassInfo& result = *info;
    r.byName.emplace(std::move(name), std::move(info));
    return result;
}

}  // namespace

std::size_t HashName(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

std::string NormalizeClassName(std::string_view name) {
    std::string normal(name);
    for (char& c : normal) {
        if (c == '/')
            c = '.';
    }
    return normal;
}

std::string DescriptorOfName(std::string_view name) {
    // Array names are descriptors already, apart from their dots: "[Ljava.lang.String;" becomes
    // "[Ljava/lang/String;", and "[I" stays as it is.
    if (!name.empty() && name.front() == '[') {
        std::string descriptor(name);
        for (char& c : descriptor) {
            if (c == '.')
                c = '/';
        }
        return descriptor;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kPrimitives{{
        {"boolean", "Z"},
        {"byte", "B"},
        {"char", "C"},
        {"short", "S"},
        {"int", "I"},
        {"long", "J"},
        {"float", "F"},
        {"double", "D"},
        {"void", "V"},
    }};
    for (const auto& [primitive, descriptor] : kPrimitives) {
        if (name == primitive)
            return std::string(descriptor);
    }
    std::string descriptor = "L";
    // Two more characters for the L and the semicolon: the 16 of java.lang.String give the 18 of
    // Ljava/lang/String;.
    descriptor.reserve(name.size() + 2);
    for (char c : name)
        descriptor.push_back(c == '.' ? '/' : c);
    descriptor.push_back(';');
    return descriptor;
}

std::string NameOfDescriptor(std::string_view descriptor) {
    if (descriptor.empty())
        return {};
    // Arrays keep their descriptor form with dots, as Class.getName spells them, so the result can
    // go straight to LoadClass.
    if (descriptor.front() == '[') {
        std::string name(descriptor);
        for (char& c : name) {
            if (c == '/')
                c = '.';
        }
        return name;
    }
    if (descriptor.front() == 'L' && descriptor.back() == ';') {
        std::string name(descriptor.substr(1, descriptor.size() - 2));
        for (char& c : name) {
            if (c == '/')
                c = '.';
        }
        return name;
    }
    const JavaKind kind = KindOfDescriptor(descriptor);
    if (kind == JavaKind::Object)
        return std::string(descriptor);
    return std::string(JavaTypeName(kind));
}

const ClassInfo& LoadClass(JNIEnv* env, std::string_view name) {
    // The string normalized has to outlive key, which may point into it; a name without slashes is
    // looked up without a copy.
    const bool needsNormalizing = name.find('/') != std::string_view::npos;
    const std::string normalized = needsNormalizing ? NormalizeClassName(name) : std::string();
    const std::string_view key = needsNormalizing ? std::string_view(normalized) : name;
    if (const ClassInfo* known = findInterned(key))
        return *known;

    const BridgeState& bridge = Bridge();
    ScopedFrame<true> frame(env, 4);
    // Class.forName runs with initialize set to false, so looking a class up does not run its
    // static initializer. No registry lock is held during the call, because a class loader may run
    // Java code.
    jstring javaName = NewJavaString(env, key);
    auto cls = static_cast<jclass>(env->CallStaticObjectMethod(
        bridge.classClass, bridge.classForName, javaName, JNI_FALSE, bridge.classLoader));
    // A failed lookup throws before intern, so it is not remembered and the next call asks Java
    // again.
    CheckJava(env);
    return intern(env, std::string(key), cls);
}

const ClassInfo& ClassOf(JNIEnv* env, jobject object) {
    const BridgeState& bridge = Bridge();
    ScopedFrame<true> frame(env, 4);
    // The object must not be null, as GetObjectClass does not accept it. The class found is the
    // run-time one, which may be narrower than the declared type.
    jclass cls = env->GetObjectClass(object);
    auto javaName = static_cast<jstring>(env->CallObjectMethod(cls, bridge.classGetName));
    CheckJava(env);
    std::string name = ReadJavaString(env, javaName);
    if (const ClassInfo* known = findInterned(name))
        return *known;
    // Interned from the object's own class: proxy and hidden classes cannot be found by name.
    return intern(env, std::move(name), cls);
}

const ClassInfo& PrimitiveClass(JavaKind kind) {
    return registry().primitives.at(static_cast<std::size_t>(kind));
}

void InstallPrimitiveClasses(JNIEnv* env, jmethodID primitiveByName, jclass reflection) {
    static constexpr std::array<std::pair<JavaKind, const char*>, 9> kKinds{{
        {JavaKind::Void, "void"},
        {JavaKind::Boolean, "boolean"},
        {JavaKind::Byte, "byte"},
        {JavaKind::Char, "char"},
        {JavaKind::Short, "short"},
        {JavaKind::Int, "int"},
        {JavaKind::Long, "long"},
        {JavaKind::Float, "float"},
        {JavaKind::Double, "double"},
    }};
    ClassRegistry& r = registry();
    // No lock is taken, so this has to finish before other threads read the primitives.
    for (const auto& [kind, name] : kKinds) {
        jstring javaName = env->NewStringUTF(name);
        jobject cls = env->CallStaticObjectMethod(reflection, primitiveByName, javaName);
        if (env->ExceptionCheck() || cls == nullptr) {
            env->ExceptionClear();
            throw std::runtime_error(std::string("the Java bridge cannot find the class of ") +
                                     name);
        }
        ClassInfo& info = r.primitives.at(static_cast<std::size_t>(kind));
        info.name = name;
        info.descriptor = DescriptorOfName(name);
        info.nameHash = HashName(name);
        info.handle = static_cast<jclass>(env->NewGlobalRef(cls));
        info.kind = kind;
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(javaName);
    }
}

const ClassInfo& ClassOfToken(JNIEnv* env, TypeToken token) {
    // A token above the fixed range is the address of an interned ClassInfo.
    if (token > kLastFixedToken)
        return *reinterpret_cast<const ClassInfo*>(token);
    if (token == kStringToken)
        return LoadClass(env, "java.lang.String");
    if (token == kStringArrayToken)
        return LoadClass(env, "[Ljava.lang.String;");
    if (token >= ArrayToken(JavaKind::Boolean) && token <= ArrayToken(JavaKind::Double)) {
        // Array tokens run parallel to the kinds, so the distance from ArrayToken(Void) is the
        // number of the element kind.
        const auto element = static_cast<JavaKind>(token - ArrayToken(JavaKind::Void));
        return LoadClass(env, PrimitiveArrayDescriptor(element));
    }
    if (token >= PrimitiveToken(JavaKind::Boolean) && token <= PrimitiveToken(JavaKind::Double)) {
        return PrimitiveClass(static_cast<JavaKind>(token));
    }
    throw std::logic_error("the Java bridge met an unknown type token " + std::to_string(token));
}

std::string TokenTypeName(TypeToken token) {
    if (token == kNullToken)
        return "null";
    if (token > kLastFixedToken)
        return reinterpret_cast<const ClassInfo*>(token)->name;
    if (token == kStringToken)
        return "java.lang.String";
    if (token == kStringArrayToken)
        return "java.lang.String[]";
    if (token >= ArrayToken(JavaKind::Boolean) && token <= ArrayToken(JavaKind::Double)) {
        return std::string(
            PrimitiveArrayName(static_cast<JavaKind>(token - ArrayToken(JavaKind::Void))));
    }
    return std::string(JavaTypeName(static_cast<JavaKind>(token)));
}

}  // namespace detail
}  // namespace Vantrel::Engine::Java
