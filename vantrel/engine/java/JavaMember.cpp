// Member resolution and its cache. A member is looked up once per (class, kind, name,
// signature, argument types): by its exact JNI signature when the C++ types spell one, else
// by reflection (Reflection.java picks the most specific applicable public member). The
// resolved ids are cached behind a shared mutex for the life of the process; a repeated call
// costs one hash lookup under a shared lock.

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaMethod.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/engine/java/internal/JavaBridge.h"
#include "vantrel/engine/java/internal/JavaClass.h"

namespace Vantrel::Engine::Java::detail {
namespace {

// A borrowed key for lookups, so that a search copies no text. Its views and the token span have
// to outlive the search. The wanted result type is not part of the key: requests that differ only
// in it share one entry, so the handle that comes back still has to be checked.
struct KeyView {
    std::string_view className;
    // Comes precomputed from ClassInfo::nameHash when there is a receiver, which saves hashing the
    // class name on each call.
    std::size_t classHash;
    MemberKind kind;
    std::string_view name;
    std::string_view signature;
    std::span<const TypeToken> tokens;
};

// The owning form of KeyView that the map keeps. The tokens can be stored as they are, since
// interned classes are never freed.
struct StoredKey {
    std::string className;
    std::size_t classHash;
    MemberKind kind;
    std::string name;
    std::string signature;
    std::vector<TypeToken> tokens;

    KeyView View() const { return {className, classHash, kind, name, signature, tokens}; }
};

// Mixes v into h in an order-dependent way, so the argument types (int, long) and (long, int)
// generally hash apart.
std::size_t mix(std::size_t h, std::size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const {
        std::size_t h = mix(k.classHash, static_cast<std::size_t>(k.kind));
        h = mix(h, std::hash<std::string_view>{}(k.name));
        if (!k.signature.empty())
            h = mix(h, std::hash<std::string_view>{}(k.signature));
        for (const TypeToken t : k.tokens)
            h = mix(h, static_cast<std::size_t>(t));
        return h;
    }
    // Both key forms hash through KeyView; a lookup by view would miss stored entries if the two
    // hashes differed.
    std::size_t operator()(const StoredKey& k) const { return (*this)(k.View()); }
};

struct KeyEqual {
    using is_transparent = void;
    static bool same(const KeyView& a, const KeyView& b) {
        // The cheap comparisons come first. The class name is still compared in full, because two
        // names can share a hash.
        return a.kind == b.kind && a.classHash == b.classHash && a.name == b.name &&
               a.className == b.className && a.signature == b.signature &&
               a.tokens.size() == b.tokens.size() &&
               std::equal(a.tokens.begin(), a.tokens.end(), b.tokens.begin());
    }
    bool operator()(const KeyView& a, const StoredKey& b) const { return same(a, b.View()); }
    bool operator()(const StoredKey& a, const KeyView& b) const { return same(a.View(), b); }
    bool operator()(const StoredKey& a, const StoredKey& b) const {
        return same(a.View(), b.View());
    }
};

struct Resolved {
    MemberHandle handle;
    std::string resultDescriptor;
};

struct MemberCache {
    std::shared_mutex mutex;
    std::unordered_map<StoredKey, Resolved, KeyHash, KeyEqual> members;
};

MemberCache& cache() {
    static auto* c = new MemberCache();
    return *c;
}

bool isStaticKind(MemberKind kind) {
    return kind == MemberKind::StaticMethod || kind == MemberKind::StaticField ||
           kind == MemberKind::SetStaticField;
}

const char* kindText(MemberKind kind) {
    switch (kind) {
        case MemberKind::Constructor:
            return "constructor";
        case MemberKind::Method:
            return "method";
        case MemberKind::StaticMethod:
            return "static method";
        case MemberKind::Field:
        case MemberKind::SetField:
            return "field";
        case MemberKind::StaticField:
        case MemberKind::SetStaticField:
            return "static field";
    }
    return "member";
}

// What a member yields, from the descriptor of its result (or field) type.
MemberHandle handleFor(void* id, std::string_view result) {
    MemberHandle h;
    h.id = id;
    // For void or a missing result just the id is set.
    if (result.empty() || result == "V")
        return h;
    if (result.size() == 1) {
        // A primitive; any other single letter yields nothing readable.
        if (const JavaKind kind = KindOfDescriptor(result); kind != JavaKind::Object) {
            h.kind = kind;
            h.shape = ResultShape::Primitive;
        }
        return h;
    }
    h.kind = JavaKind::Object;
    if (result == "Ljava/lang/String;") {
        h.shape = ResultShape::String;
    } else if (result.front() == '[') {
        // The shape of the element type decides that of the array: "[I" has a primitive element
        // and becomes a PrimitiveArray of Int, while "[[I" has an array as its element and
        // "[Ljava/lang/String;" a string, so both become a ReferenceArray.
        const MemberHandle element = handleFor(nullptr, result.substr(1));
        if (element.shape == ResultShape::Primitive) {
            h.shape = ResultShape::PrimitiveArray;
            h.element = element.kind;
        } else {
            h.shape = ResultShape::ReferenceArray;
            h.element = JavaKind::Object;
        }
    } else {
        h.shape = ResultShape::Reference;
    }
    return h;
}

std::string describeResult(const MemberHandle& h) {
    switch (h.shape) {
        case ResultShape::Nothing:
            return "void";
        case ResultShape::Primitive:
            return std::string(JavaTypeName(h.kind));
        case ResultShape::String:
            return "java.lang.String";
        case ResultShape::Reference:
            return "an object";
        case ResultShape::PrimitiveArray:
            return std::string(PrimitiveArrayName(h.element));
        case ResultShape::ReferenceArray:
            return "an array of objects";
    }
    return "?";
}

// Callers sort out kNullToken first, because a null argument has no descriptor.
std::string tokenDescriptor(TypeToken token) {
    if (token > kLastFixedToken)
        return reinterpret_cast<const ClassInfo*>(token)->descriptor;
    if (token == kStringToken)
        return "Ljava/lang/String;";
    if (token == kStringArrayToken)
        return "[Ljava/lang/String;";
    if (token >= ArrayToken(JavaKind::Boolean) && token <= ArrayToken(JavaKind::Double)) {
        return std::string(
            PrimitiveArrayDescriptor(static_cast<JavaKind>(token - ArrayToken(JavaKind::Void))));
    }
    return std::string(PrimitiveDescriptor(static_cast<JavaKind>(token)));
}

// Hidden classes (lambdas) have names no JNI signature can spell.
bool spellable(TypeToken token) {
    // Interned names are written with dots, so a slash is left only in the name of a hidden class.
    // Fixed tokens are tested first, as they are not addresses that can be followed.
    return token <= kLastFixedToken ||
           reinterpret_cast<const ClassInfo*>(token)->name.find('/') == std::string::npos;
}

// The exact signature the arguments spell, or nothing when one is null (null fits any
// reference, so only reflection can decide) or a run-time class has no usable name.
std::optional<std::string> exactParameters(std::span<const TypeToken> tokens) {
    // An int and a String give "(ILjava/lang/String;)", and no arguments give "()"; the caller
    // appends the result type.
    std::string params = "(";
    for (const TypeToken t : tokens) {
        if (t == kNullToken || !spellable(t))
            return std::nullopt;
        params += tokenDescriptor(t);
    }
    params += ')';
    return params;
}

// Clears the pending exception when it is the given "not found" error; anything else (a
// static initializer that failed, for one) is the caller's to see.
void clearNotFound(JNIEnv* env, jclass notFound) {
    jthrowable pending = env->ExceptionOccurred();
    // The exception has to be cleared before IsInstanceOf may be called; one of another class is
    // then put back and leaves as a JavaException.
    env->ExceptionClear();
    if (pending == nullptr)
        return;
    if (env->IsInstanceOf(pending, notFound) != JNI_TRUE) {
        env->Throw(pending);
        ThrowPendingJavaException(env);
    }
    env->DeleteLocalRef(pending);
}

jobjectArray classArray(JNIEnv* env, std::span<const TypeToken> tokens) {
    const BridgeState& bridge = Bridge();
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(tokens.size()), bridge.classClass, nullptr);
    CheckJava(env);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // A null argument has no class, so its slot keeps the null that NewObjectArray put there.
        if (tokens[i] == kNullToken)
            continue;
        env->SetObjectArrayElement(array, static_cast<jsize>(i),
                                   ClassOfToken(env, tokens[i]).handle);
        CheckJava(env);
    }
    return array;
}

// For a method the text is a signature whose result follows the closing parenthesis; for a field
// it is the type descriptor itself. resolveMethod and resolveField rely on this difference.
std::string describeMember(JNIEnv* env, jobject member) {
    const BridgeState& bridge = Bridge();
    auto text = static_cast<jstring>(
        env->CallStaticObjectMethod(bridge.reflection, bridge.describe, member));
    CheckJava(env);
    return ReadJavaString(env, text);
}

// JNI finds members of any access by their signature; the bridge, like reflection, uses
// public ones only, whichever way a member is found.
bool isPublic(JNIEnv* env, jobject reflected) {
    // Catches a failure of ToReflectedMethod or ToReflectedField, whose result arrives here
    // straight from the call.
    CheckJava(env);
    const jboolean yes =
        env->CallStaticBooleanMethod(Bridge().reflection, Bridge().isPublic, reflected);
    CheckJava(env);
    env->DeleteLocalRef(reflected);
    return yes == JNI_TRUE;
}
bool isPublicMethod(JNIEnv* env, const ClassInfo& cls, jmethodID id, bool isStatic) {
    return isPublic(env, env->ToReflectedMethod(cls.handle, id, isStatic ? JNI_TRUE : JNI_FALSE));
}
bool isPublicField(JNIEnv* env, const ClassInfo& cls, jfieldID id, bool isStatic) {
    return isPublic(env, env->ToReflectedField(cls.handle, id, isStatic ? JNI_TRUE : JNI_FALSE));
}

std::string_view resultOfSignature(std::string_view signature) {
    // "(I)V" gives "V"; text without a closing parenthesis gives an empty result, which handleFor
    // treats like void.
    const auto close = signature.find(')');
    return close == std::string_view::npos ? std::string_view() : signature.substr(close + 1);
}

// Splits "(I[JLjava/lang/String;)V" into its parameter descriptors; nothing if malformed.
std::optional<std::vector<std::string_view>> parameterDescriptors(std::string_view signature) {
    // The shortest signature is "()V", three characters. The returned views point into signature,
    // which has to outlive them.
    if (signature.size() < 3 || signature.front() != '(')
        return std::nullopt;
    std::vector<std::string_view> params;
    std::size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        // In "(I[JLjava/lang/String;)V" the passes start at 1, 2 and 4 and yield "I", "[J" and
        // "Ljava/lang/String;"; the scan then stops at the parenthesis at 22.
        const std::size_t start = i;
        while (i < signature.size() && signature[i] == '[')
            ++i;
        if (i >= signature.size())
            return std::nullopt;
        if (signature[i] == 'L') {
            const auto end = signature.find(';', i);
            if (end == std::string_view::npos)
                return std::nullopt;
            i = end + 1;
        } else if (std::strchr("ZBCSIJFD", signature[i]) != nullptr) {
            ++i;
        } else {
            return std::nullopt;
        }
        params.push_back(signature.substr(start, i - start));
    }
    if (i >= signature.size())
        return std::nullopt;
    const std::string_view result = signature.substr(i + 1);
    // The result is checked only roughly: an empty one or bare brackets are refused, and a
    // misspelled type is left for the JNI lookup to reject.
    if (result.empty() || (result != "V" && result.find_first_not_of("[") == std::string::npos)) {
        return std::nullopt;
    }
    return params;
}

// Whether a value of the token's type may be passed where `descriptor` is declared.
bool fits(JNIEnv* env, TypeToken token, std::string_view descriptor) {
    const bool reference = descriptor.front() == 'L' || descriptor.front() == '[';
    if (token == kNullToken)
        return reference;
    if (token >= PrimitiveToken(JavaKind::Boolean) && token <= PrimitiveToken(JavaKind::Double)) {
        // Primitives have to match exactly. An int is not widened for a "J" parameter, nor boxed
        // for "Ljava/lang/Object;".
        return descriptor == PrimitiveDescriptor(static_cast<JavaKind>(token));
    }
    if (!reference)
        return false;
    // Equal descriptors settle the question without loading a class; otherwise a subtype fits too,
    // such as a java.util.ArrayList for "Ljava/util/List;".
    const std::string given = tokenDescriptor(token);
    if (given == descriptor)
        return true;
    const ClassInfo& parameter = LoadClass(env, NameOfDescriptor(descriptor));
    return env->IsAssignableFrom(ClassOfToken(env, token).handle, parameter.handle) == JNI_TRUE;
}

Resolved resolveRaw(JNIEnv* env, const ClassInfo& cls, const MemberRequest& r) {
    // This route takes the caller's signature as it stands and does not search for another
    // overload. The arguments are checked against it here, because JNI does not verify the types
    // of the values it is passed.
    const bool isStatic = isStaticKind(r.kind);
    const std::span<const TypeToken> tokens(r.tokens, r.tokenCount);
    const std::string signature(r.signature);
    const auto params = parameterDescriptors(signature);
    if (!params) {
        ThrowBridgeError("java.lang.IllegalArgumentException",
                         "malformed JNI signature '" + signature + "' for " + std::string(r.name));
    }
    if (params->size() != tokens.size()) {
        ThrowBridgeError("java.lang.IllegalArgumentException",
                         std::string(r.name) + signature + " takes " +
                             std::to_string(params->size()) + " arguments; " +
                             std::to_string(tokens.size()) + " were given");
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!fits(env, tokens[i], (*params)[i])) {
            ThrowBridgeError("java.lang.IllegalArgumentException",
                             "argument " + std::to_string(i + 1) + " of " + std::string(r.name) +
                                 signature + " is " + TokenTypeName(tokens[i]) +
                                 ", which does not fit " + std::string((*params)[i]));
        }
    }
    const std::string name(r.name);
    jmethodID id = isStatic ? env->GetStaticMethodID(cls.handle, name.c_str(), signature.c_str())
                            : env->GetMethodID(cls.handle, name.c_str(), signature.c_str());
    // GetMethodID returns null with an exception pending when nothing matches; this turns it into
    // a JavaException before the id is used.
    CheckJava(env);
    if (!isPublicMethod(env, cls, id, isStatic)) {
        ThrowBridgeError("java.lang.NoSuchMethodError", std::string(kindText(r.kind)) + " " + name +
                                                            signature + " of " + cls.name +
                                                            " is not public");
    }
    const std::string_view result = resultOfSignature(signature);
    return {handleFor(id, result), std::string(result)};
}

Resolved resolveMethod(JNIEnv* env, const ClassInfo& cls, const MemberRequest& r) {
    const bool isStatic = r.kind == MemberKind::StaticMethod;
    const bool isConstructor = r.kind == MemberKind::Constructor;
    const std::span<const TypeToken> tokens(r.tokens, r.tokenCount);
    const std::string name(r.name);
    // The exact route needs a named result type and arguments that spell a signature. It misses
    // when the declared parameter is a supertype of the argument: an ArrayList spells
    // "(Ljava/util/ArrayList;)V", but the method may take "Ljava/util/List;". The search then
    // falls to reflection.
    if (!r.resultDescriptor.empty()) {
        if (const auto params = exactParameters(tokens)) {
            const std::string signature = *params + std::string(r.resultDescriptor);
            jmethodID id = isStatic
                               ? env->GetStaticMethodID(cls.handle, name.c_str(), signature.c_str())
                               : env->GetMethodID(cls.handle, name.c_str(), signature.c_str());
            if (id != nullptr && isPublicMethod(env, cls, id, isStatic)) {
                // JNI spells a constructor as returning void, yet its use yields the new object,
                // so the handle is described as a reference while the descriptor stays V.
                if (isConstructor)
                    return {handleFor(id, "Ljava/lang/Object;"), "V"};
                return {handleFor(id, r.resultDescriptor), std::string(r.resultDescriptor)};
            }
            // Only a failed lookup leaves an exception pending; a method that is found but not
            // public falls through to reflection with nothing to clear.
            if (id == nullptr)
                clearNotFound(env, Bridge().noSuchMethodError);
        }
    }
    const BridgeState& bridge = Bridge();
    jobjectArray types = classArray(env, tokens);
    jobject member;
    if (isConstructor) {
        member = env->CallStaticObjectMethod(bridge.reflection, bridge.findConstructor, cls.handle,
                                             types);
    } else {
        jstring javaName = NewJavaString(env, name);
        member = env->CallStaticObjectMethod(bridge.reflection, bridge.findMethod, cls.handle,
                                             javaName, isStatic ? JNI_TRUE : JNI_FALSE, types);
    }
    // Whatever the Java side throws while searching leaves here as a JavaException, so member is
    // not used after a failure.
    CheckJava(env);
    jmethodID id = env->FromReflectedMethod(member);
    CheckJava(env);
    if (isConstructor)
        return {handleFor(id, "Ljava/lang/Object;"), "V"};
    // The result type comes from the member that was found and may differ from the requested one;
    // ResolveCallSite judges whether it can be read.
    const std::string descriptor = describeMember(env, member);
    const std::string_view result = resultOfSignature(descriptor);
    return {handleFor(id, result), std::string(result)};
}

Resolved resolveField(JNIEnv* env, const ClassInfo& cls, const MemberRequest& r) {
    const bool isStatic = r.kind == MemberKind::StaticField || r.kind == MemberKind::SetStaticField;
    const bool isSet = r.kind == MemberKind::SetField || r.kind == MemberKind::SetStaticField;
    const std::string name(r.name);
    // A set request has to carry the type of the new value as its first token; a read ignores the
    // tokens.
    const TypeToken value = isSet ? r.tokens[0] : kNullToken;
    // Empty text means that no exact descriptor can be formed, because the value is null or of a
    // hidden class, or the reader named no type. The search is then left to reflection.
    const std::string wanted =
        isSet ? (value == kNullToken || !spellable(value) ? std::string() : tokenDescriptor(value))
              : std::string(r.resultDescriptor);
    if (!wanted.empty()) {
        jfieldID id = isStatic ? env->GetStaticFieldID(cls.handle, name.c_str(), wanted.c_str())
                               : env->GetFieldID(cls.handle, name.c_str(), wanted.c_str());
        if (id != nullptr && isPublicField(env, cls, id, isStatic))
            return {handleFor(id, wanted), wanted};
        if (id == nullptr)
            clearNotFound(env, Bridge().noSuchFieldError);
    }
    const BridgeState& bridge = Bridge();
    jstring javaName = NewJavaString(env, name);
    jobject field = env->CallStaticObjectMethod(bridge.reflection, bridge.findField, cls.handle,
                                                javaName, isStatic ? JNI_TRUE : JNI_FALSE);
    CheckJava(env);
    jfieldID id = env->FromReflectedField(field);
    CheckJava(env);
    const std::string type = describeMember(env, field);
    // JNI does not check the type of a stored value, so a field found by reflection is checked
    // here. The exact route needs no such check, since there the field was looked up by the
    // value's own type.
    if (isSet && !fits(env, value, type)) {
        ThrowBridgeError("java.lang.IllegalArgumentException",
                         std::string(kindText(r.kind)) + " " + name + " of " + cls.name + " is " +
                             NameOfDescriptor(type) + "; it cannot be set from " +
                             TokenTypeName(value));
    }
    return {handleFor(id, type), type};
}

}  // namespace

MemberHandle FindMember(JNIEnv* env, const MemberRequest& r) {
    const bool instance = r.receiver != nullptr;
    // With a receiver, its interned name and ready hash are used and r.className is ignored.
    // Otherwise the name enters the key as written, so "java/lang/Math" and "java.lang.Math" get
    // separate entries that lead to the same class.
    const KeyView key{instance ? std::string_view(r.receiver->name) : r.className,
                      instance ? r.receiver->nameHash : HashName(r.className),
                      r.kind,
                      r.name,
                      r.signature,
                      {r.tokens, r.tokenCount}};
    MemberCache& c = cache();
    {
        // The lock covers only the search. The handle is copied out while it is held, so clearing
        // the cache later does not touch a handle already returned.
        std::shared_lock lock(c.mutex);
        const auto it = c.members.find(key);
        if (it != c.members.end())
            return it->second.handle;
    }

    // No lock is held while resolving, since this calls Java and may load classes. A failure
    // leaves by exception before anything is stored, so it is not cached and the next call tries
    // again.
    ScopedFrame<true> frame(env, 32);
    const ClassInfo& cls = instance ? *r.receiver : LoadClass(env, r.className);
    Resolved resolved;
    if (!r.signature.empty()) {
        resolved = resolveRaw(env, cls, r);
    } else if (r.kind == MemberKind::Method || r.kind == MemberKind::StaticMethod ||
               r.kind == MemberKind::Constructor) {
        resolved = resolveMethod(env, cls, r);
    } else {
        resolved = resolveField(env, cls, r);
    }
    // The owner is the registry's global reference, so it stays valid after the frame ends. It
    // also keeps the class loaded, on which the ids depend, and static calls and static field
    // access go through it.
    resolved.handle.owner = cls.handle;

    std::unique_lock lock(c.mutex);
    // The key borrows the caller's text, so the map gets copies that it owns.
    StoredKey stored{std::string(key.className),
                     key.classHash,
                     key.kind,
                     std::string(key.name),
                     std::string(key.signature),
                     std::vector<TypeToken>(key.tokens.begin(), key.tokens.end())};
    // Another thread may have resolved the same member meanwhile; both results are equal.
    return c.members.try_emplace(std::move(stored), std::move(resolved)).first->second.handle;
}

MemberHandle ResolveCallSite(JNIEnv* env, bool isStatic, std::string_view className,
                             std::string_view method, const TypeToken* tokens,
                             std::size_t tokenCount, std::string_view resultDescriptor,
                             bool (*accepts)(const MemberHandle&), std::string_view resultName) {
    // An instance method is resolved against the class that the call site names, not the class of
    // an object. CheckReceiver can then test an object against the owner before the handle is used
    // on it.
    const MemberHandle found = isStatic ? FindMember(env, {MemberKind::StaticMethod,
                                                           className,
                                                           nullptr,
                                                           method,
                                                           {},
                                                           tokens,
                                                           tokenCount,
                                                           resultDescriptor})
                                        : FindMember(env, {MemberKind::Method,
                                                           {},
                                                           &LoadClass(env, className),
                                                           method,
                                                           {},
                                                           tokens,
                                                           tokenCount,
                                                           resultDescriptor});
    // Checked on cache hits as well, because the cached member may have been resolved for another
    // result type.
    if (!accepts(found))
        ThrowResultMismatch(found, method, resultName);
    return found;
}

void CheckReceiver(JNIEnv* env, jobject receiver, jclass owner, std::string_view className,
                   std::string_view method) {
    // Null has to be tested apart, because IsInstanceOf answers true for a null object. An
    // instance of a subclass of the owner passes the second test.
    if (receiver == nullptr) {
        ThrowBridgeError("java.lang.NullPointerException", "cannot call " + std::string(method) +
                                                               " of " + std::string(className) +
                                                               " on a null object");
    }
    if (env->IsInstanceOf(receiver, owner) != JNI_TRUE) {
        ThrowBridgeError("java.lang.ClassCastException",
                         "cannot call " + std::string(method) + " of " + std::string(className) +
                             " on a " + ClassOf(env, receiver).name);
    }
}

void ForgetResolvedMembers() {
    // Dropping the entries makes the next FindMember resolve each member anew. Interned classes
    // and handles already copied out stay as they are.
    MemberCache& c = cache();
    std::unique_lock lock(c.mutex);
    c.members.clear();
}

void ThrowResultMismatch(const MemberHandle& handle, std::string_view member,
                         std::string_view wanted) {
    // For a member named size that returns int but is wanted as std::string, the text is "size
    // yields int, which cannot be read as std::string".
    ThrowBridgeError("java.lang.ClassCastException",
                     std::string(member) + " yields " + describeResult(handle) +
                         ", which cannot be read as " + std::string(wanted));
}

// ---- calls and results --------------------------------------------------------------------

jobject CallObject(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                   const jvalue* values) {
    // A static call goes to handle.owner and ignores object. The result is a local reference that
    // the caller has to release or let its frame drop.
    jobject result = isStatic ? env->CallStaticObjectMethodA(handle.owner, handle.Method(), values)
                              : env->CallObjectMethodA(object, handle.Method(), values);
    CheckJava(env);
    return result;
}

jobject ReadObject(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle) {
    jobject result = isStatic ? env->GetStaticObjectField(handle.owner, handle.Field())
                              : env->GetObjectField(object, handle.Field());
    CheckJava(env);
    return result;
}

void CallDiscarding(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                    const jvalue* values) {
    // JNI has a separate call function for each result type, so the traits of the result's kind
    // pick the matching one even though the value is dropped. The exception check follows here,
    // once for whichever kind was called.
    TraitsOf(handle.kind).callDiscarding(env, isStatic, object, handle, values);
    CheckJava(env);
}

void CallDiscardingVoid(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                        const jvalue* values) {
    // There is no exception check here: a pending one is left to the caller, as CallDiscarding
    // checks after its traits call.
    if (isStatic) {
        env->CallStaticVoidMethodA(handle.owner, handle.Method(), values);
    } else {
        env->CallVoidMethodA(object, handle.Method(), values);
    }
}

void CallDiscardingObject(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                          const jvalue* values) {
    jobject result = isStatic ? env->CallStaticObjectMethodA(handle.owner, handle.Method(), values)
                              : env->CallObjectMethodA(object, handle.Method(), values);
    // An unused result still takes up a local reference, and a loop of such calls would pile them
    // up until the native frame ends.
    if (result != nullptr)
        env->DeleteLocalRef(result);
}

void WriteField(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                jvalue value) {
    TraitsOf(handle.kind).writeField(env, isStatic, object, handle, value);
    CheckJava(env);
}

void WriteObjectField(JNIEnv* env, bool isStatic, jobject object, const MemberHandle& handle,
                      jvalue value) {
    // JNI stores value.l without checking its type, so the handle must come from a resolution that
    // did, as resolveField does for a set.
    if (isStatic) {
        env->SetStaticObjectField(handle.owner, handle.Field(), value.l);
    } else {
        env->SetObjectField(object, handle.Field(), value.l);
    }
}

void WriteVoidField(JNIEnv*, bool, jobject, const MemberHandle&, jvalue) {
    ThrowBridgeError("java.lang.NoSuchFieldError", "a field cannot be of type void");
}

std::string StringResult(JNIEnv* env, jobject local, const MemberHandle& handle) {
    if (local == nullptr)
        return {};
    // A member declared as String needs no test. One declared as, say, Object is read as text only
    // if the object at hand is a String.
    if (handle.shape != ResultShape::String &&
        env->IsInstanceOf(local, Bridge().stringClass) != JNI_TRUE) {
        ThrowBridgeError("java.lang.ClassCastException",
                         ClassOf(env, local).name + " cannot be read as std::string");
    }
    return ReadJavaString(env, static_cast<jstring>(local));
}

namespace {

// The elements of an object array, each read by `read(element, index)` while its local
// reference lives; no array (null) gives no elements.
template <class T, class Read>
std::vector<T> arrayElements(JNIEnv* env, jobject local, Read read) {
    std::vector<T> values;
    if (local == nullptr)
        return values;
    auto array = static_cast<jobjectArray>(local);
    const jsize n = env->GetArrayLength(array);
    values.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        jobject element = env->GetObjectArrayElement(array, i);
        CheckJava(env);
        values.push_back(read(element, i));
        // Released on each round, so a long array does not fill the local reference table. A read
        // that keeps the element has to take its own reference.
        if (element != nullptr)
            env->DeleteLocalRef(element);
    }
    return values;
}

}  // namespace

std::vector<std::string> StringArrayResult(JNIEnv* env, jobject local) {
    return arrayElements<std::string>(env, local, [env](jobject element, jsize i) {
        // A null element goes on to ReadJavaString; the others are tested, as an Object[] may hold
        // anything. The index in the message counts from 0.
        if (element != nullptr && env->IsInstanceOf(element, Bridge().stringClass) != JNI_TRUE) {
            ThrowBridgeError("java.lang.ClassCastException",
                             "element " + std::to_string(i) + " is a " +
                                 ClassOf(env, element).name + ", not a java.lang.String");
        }
        return ReadJavaString(env, static_cast<jstring>(element));
    });
}

std::vector<JavaObject> ObjectArrayResult(JNIEnv* env, jobject local) {
    return arrayElements<JavaObject>(
        env, local, [env](jobject element, jsize) { return WrapReference(env, element); });
}

jobjectArray NewStringArray(JNIEnv* env, const std::vector<std::string>& values) {
    // Empty input gives an empty array, not null.
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(values.size()), Bridge().stringClass, nullptr);
    CheckJava(env);
    for (std::size_t i = 0; i < values.size(); ++i) {
        jstring text = NewJavaString(env, values[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        // Deleting a local reference is allowed while an exception is pending, so text is released
        // before the store is checked.
        env->DeleteLocalRef(text);
        CheckJava(env);
    }
    return array;
}

}  // namespace Vantrel::Engine::Java::detail
