// The Java bridge's call cost against raw JNI. The goal: a cached bridge call by name within
// twice the cost of a raw JNI call through a cached class and method id (both check for a
// pending exception, as correct JNI code must).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/java/Java.h"

namespace {

using Vantrel::Engine::Java::JavaObject;

void BM_Baseline_RawJni_CallCachedId(benchmark::State& state) {
    JNIEnv* env = Vantrel::Engine::Java::CurrentEnv();
    jclass local = env->FindClass("java/lang/Math");
    auto math = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    jmethodID abs = env->GetStaticMethodID(math, "abs", "(I)I");
    jint x = -1;
    for (auto _ : state) {
        jint r = env->CallStaticIntMethod(math, abs, x);
        if (env->ExceptionCheck())
            std::abort();
        benchmark::DoNotOptimize(r);
        x = -r - 1;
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
