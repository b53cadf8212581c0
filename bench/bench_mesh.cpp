// The ribbon mesh: N AddSegment calls, then one RenderMesh (copies into the mesh and
// recomputes the normals), measured in bytes of vertex and index data per second, against
// copying the same number of bytes with memcpy.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Mesh.h"
#include "engine/MeshHolder.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "presentation/LineMeshRenderer.h"

namespace {

using Vantrel::LineMeshRenderer;

// Vertex and index bytes of a ribbon of n segments: two vertices per segment, six indices
// per segment after the first.
std::int64_t RibbonBytes(std::int64_t n) {
    return 2 * n * static_cast<std::int64_t>(sizeof(glm::vec3)) +
           6 * (n - 1) * static_cast<std::int64_t>(sizeof(std::int32_t));
}

// A wavy ribbon, made before timing starts.
std::vector<LineMeshRenderer::Segment> Path(int n) {
    std::vector<LineMeshRenderer::Segment> path;
    path.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) * 0.05f;
        const float z = std::sin(x);
        path.push_back({glm::vec3(x, 0, z - 0.1f), glm::vec3(x, 0, z + 0.1f), glm::vec3(x, 0, z)});
    }
    return path;
}

// Steady state: the line is cleared and rebuilt, as a game redraws it, so the lists and
// the mesh reuse their storage.
void BM_LineMesh_Build(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto path = Path(n);
    Vantrel::Engine::Runtime runtime;
    auto& line = Vantrel::Engine::SceneObject::Create("line").AddComponent<LineMeshRenderer>();
    const Vantrel::Engine::Mesh& mesh =
        *line.GetSceneObject().GetComponent<Vantrel::Engine::MeshHolder>()->GetMesh();
    for (auto _ : state) {
        line.Clear();
        for (const auto& segment : path)
            line.AddSegment(segment);
        line.RenderMesh();
        benchmark::DoNotOptimize(mesh.Normals().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * RibbonBytes(n));
}
BENCHMARK(BM_LineMesh_Build)->Arg(1000)->Arg(100000);

// The two halves of a build, to show where the time goes: the N AddSegment calls alone,
// and RenderMesh alone (the copy into the mesh plus the normals).
void BM_LineMesh_AddSegments(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto path = Path(n);
    Vantrel::Engine::Runtime runtime;
    auto& line = Vantrel::Engine::SceneObject::Create("line").AddComponent<LineMeshRenderer>();
    for (auto _ : state) {
        line.Clear();
        for (const auto& segment : path)
            line.AddSegment(segment);
        benchmark::DoNotOptimize(line.Triangles().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * RibbonBytes(n));
}
BENCHMARK(BM_LineMesh_AddSegments)->Arg(100000);

void BM_LineMesh_RenderMesh(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto path = Path(n);
    Vantrel::Engine::Runtime runtime;
    auto& line = Vantrel::Engine::SceneObject::Create("line").AddComponent<LineMeshRenderer>();
    for (const auto& segment : path)
        line.AddSegment(segment);
    for (auto _ : state) {
        line.RenderMesh();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * RibbonBytes(n));
}
BENCHMARK(BM_LineMesh_RenderMesh)->Arg(100000);

// The first build of a new line: every list and the mesh grow from nothing.
void BM_LineMesh_BuildFresh(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto path = Path(n);
    Vantrel::Engine::Runtime runtime;
    for (auto _ : state) {
        auto& object = Vantrel::Engine::SceneObject::Create("line");
        auto& line = object.AddComponent<LineMeshRenderer>();
        for (const auto& segment : path)
            line.AddSegment(segment);
        line.RenderMesh();
        benchmark::ClobberMemory();
        state.PauseTiming();
        Vantrel::Engine::DestroyImmediate(object);
        runtime.Tick(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * RibbonBytes(n));
}
BENCHMARK(BM_LineMesh_BuildFresh)->Arg(1000)->Arg(100000);

void BM_Baseline_Memcpy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(RibbonBytes(state.range(0)));
    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Baseline_Memcpy)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
