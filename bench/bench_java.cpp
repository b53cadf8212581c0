// The Java bridge's call cost against raw JNI through a cached class and method id (every
// side checks for a pending exception, as correct JNI code must): a call by name, which
// finds its member in the bridge's cache, and a call through a call-site handle, which skips
// the look-up as the JNI code keeps its method id.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/support/Goals.h"
#include "vantrel/engine/java/Java.h"

namespace {

using Vantrel::Engine::Java::JavaObject;

void BM_Baseline_RawJni_CallCachedId(benchmark::State& state) {
    JNIEnv* env = Vantrel::Engine::Java::CurrentEnv();
    jclass local = env->FindClass("java/lang/Math");
    auto math = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    jmethodID abs = env->GetStaticMethodID(math, "abs", "(I)I");
    jvalue x;
    x.i = -1;
    for (auto _ : state) {
        // The jvalue form, as the bridge calls: no variadic arguments to unpack.
        jint r = env->CallStaticIntMethodA(math, abs, &x);
        if (env->ExceptionCheck())
            std::abort();
        benchmark::DoNotOptimize(r);
        x.i = -r - 1;
    }
    env->DeleteGlobalRef(math);
}
BENCHMARK(BM_Baseline_RawJni_CallCachedId);

void BM_Java_CallCached(benchmark::State& state) {
    std::int32_t x = -1;
    benchmark::DoNotOptimize(JavaObject::CallStatic<std::int32_t>("java.lang.Math", "abs", x));
    for (auto _ : state) {
        const std::int32_t r = JavaObject::CallStatic<std::int32_t>("java.lang.Math", "abs", x);
        benchmark::DoNotOptimize(r);
        x = -r - 1;
    }
}
BENCHMARK(BM_Java_CallCached);

void BM_Java_CallSiteHandle(benchmark::State& state) {
    const Vantrel::Engine::Java::StaticMethod<std::int32_t(std::int32_t)> abs("java.lang.Math",
                                                                              "abs");
    std::int32_t x = -1;
    for (auto _ : state) {
        const std::int32_t r = abs(x);
        benchmark::DoNotOptimize(r);
        x = -r - 1;
    }
}
BENCHMARK(BM_Java_CallSiteHandle);

// The first call of a member: the cache is emptied before each call (the class stays loaded).
// Math.abs(int) resolves by its exact signature.
void BM_Java_CallFirstResolution(benchmark::State& state) {
    for (auto _ : state) {
        Vantrel::Engine::Java::detail::ForgetResolvedMembers();
        benchmark::DoNotOptimize(JavaObject::CallStatic<std::int32_t>("java.lang.Math", "abs", -1));
    }
}
BENCHMARK(BM_Java_CallFirstResolution);

// String.valueOf with an Integer: no exact match, so reflection picks valueOf(Object).
void BM_Java_CallFirstResolution_ByReflection(benchmark::State& state) {
    const JavaObject boxed = JavaObject::CallStatic<JavaObject>("java.lang.Integer", "valueOf", 7);
    for (auto _ : state) {
        Vantrel::Engine::Java::detail::ForgetResolvedMembers();
        benchmark::DoNotOptimize(
            JavaObject::CallStatic<JavaObject>("java.lang.String", "valueOf", boxed));
    }
}
BENCHMARK(BM_Java_CallFirstResolution_ByReflection);

}  // namespace

int main(int argc, char** argv) {
    try {
        Vantrel::Engine::Java::StartEmbeddedVm({});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_java: %s\n", e.what());
        return 1;
    }
    using Vantrel::Bench::Goal;
    if (!Vantrel::Bench::InitializeBenchmarks(argc, argv))
        return 1;
    Vantrel::Bench::RunAndReport({
        {"BM_Java_CallSiteHandle", "BM_Baseline_RawJni_CallCachedId", Goal::AtMost, 1.2},
        {"BM_Java_CallCached", "BM_Baseline_RawJni_CallCachedId", Goal::AtMost, 2.0},
    });
    return 0;
}
