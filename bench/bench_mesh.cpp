// The ribbon mesh: N AddSegment calls, then one RenderMesh (copies into the mesh and
// recomputes the normals), measured in bytes of vertex and index data per second, against
// the same work done in one plain pass into preallocated arrays, and against copying the
// same number of bytes with memcpy.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/Goals.h"
#include "vantrel/engine/render/Mesh.h"
#include "vantrel/engine/render/MeshHolder.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/scene/SceneObject.h"
#include "vantrel/presentation/LineMeshRenderer.h"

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

// The same ribbon written in one plain pass, as one would write it for this one shape: each
// segment writes its two vertices and, from the second on, its six indices and adds its two
// faces to the normals of the four corners; a pair's normals are final, and normalised, once
// the next segment has added to them. The sums run in the same order as the mesh's, so the
// result is the same to the bit.
struct Ribbon {
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    std::vector<glm::vec3> normals;
};

void normalise(glm::vec3& normal) {
    const float lengthSquared = glm::dot(normal, normal);
    if (lengthSquared > 0)
        normal *= 1.0f / std::sqrt(lengthSquared);
}

void fusedRibbon(const std::vector<LineMeshRenderer::Segment>& path, Ribbon& out) {
    glm::vec3* v = out.vertices.data();
    std::int32_t* t = out.triangles.data();
    glm::vec3* n = out.normals.data();
    const std::size_t count = path.size();
    for (std::size_t i = 0; i < count; ++i) {
        v[2 * i] = path[i][0];
        v[2 * i + 1] = path[i][1];
        n[2 * i] = glm::vec3(0.0f);
        n[2 * i + 1] = glm::vec3(0.0f);
        if (i == 0)
            continue;
        const auto o = static_cast<std::int32_t>(2 * (i - 1));
        std::int32_t* corners = t + 6 * (i - 1);
        corners[0] = o;
        corners[1] = o + 1;
        corners[2] = o + 2;
        corners[3] = o + 1;
        corners[4] = o + 3;
        corners[5] = o + 2;
        const glm::vec3 first = glm::cross(v[o + 1] - v[o], v[o + 2] - v[o]);
        n[o] += first;
        n[o + 1] += first;
        n[o + 2] += first;
        const glm::vec3 second = glm::cross(v[o + 3] - v[o + 1], v[o + 2] - v[o + 1]);
        n[o + 1] += second;
        n[o + 3] += second;
        n[o + 2] += second;
        normalise(n[o]);
        normalise(n[o + 1]);
    }
    if (count > 0) {
        normalise(n[2 * count - 2]);
        normalise(n[2 * count - 1]);
    }
}

void BM_Baseline_FusedRibbon(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto path = Path(n);
    Ribbon ribbon;
    ribbon.vertices.resize(2 * path.size());
    ribbon.triangles.resize(6 * (path.size() - 1));
    ribbon.normals.resize(2 * path.size());
    {
        // The same result as the mesh's, or the comparison means nothing.
        Vantrel::Engine::Runtime runtime;
        auto& line = Vantrel::Engine::SceneObject::Create("line").AddComponent<LineMeshRenderer>();
        for (const auto& segment : path)
            line.AddSegment(segment);
        line.RenderMesh();
        const Vantrel::Engine::Mesh& mesh =
            *line.GetSceneObject().GetComponent<Vantrel::Engine::MeshHolder>()->GetMesh();
        fusedRibbon(path, ribbon);
        const auto same = [](const auto& a, const auto& b) {
            return a.size() == b.size() &&
                   std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
        };
        if (!same(mesh.Vertices(), ribbon.vertices) || !same(mesh.Triangles(), ribbon.triangles) ||
            !same(mesh.Normals(), ribbon.normals)) {
            state.SkipWithError("the fused pass builds a different mesh");
            return;
        }
    }
    std::int64_t segments = 0;
    for (auto _ : state) {
        fusedRibbon(path, ribbon);
        segments += static_cast<std::int64_t>(path.size());
        benchmark::DoNotOptimize(ribbon.normals.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * RibbonBytes(n));
    state.counters["segments_per_iteration"] =
        static_cast<double>(segments) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_Baseline_FusedRibbon)->Arg(1000)->Arg(100000);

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

int main(int argc, char** argv) {
    using Vantrel::Bench::Goal;
    return Vantrel::Bench::RunWithGoals(
        argc, argv,
        {
            {"BM_LineMesh_Build/100000", "BM_Baseline_FusedRibbon/100000", Goal::AtMost, 1.5},
            {"BM_LineMesh_Build/1000", "BM_Baseline_FusedRibbon/1000", Goal::AtMost, 1.5},
        });
}
