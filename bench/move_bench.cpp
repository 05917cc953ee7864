// Cost of the move against its floor: a loop that makes exactly the host
// calls the move must make (count, one array fetch, centroid selection
// queries, one write per vertex) and does nothing else. The host is the
// stand-in document bound without a call log, as cheap as a host that looks
// its objects up can be, so that nearly every nanosecond the move adds shows.

#include "bench/bench_mesh.h"
#include "host/host_functions.h"
#include "move/move_core.h"
#include "standin/in_process_host.h"
#include "standin/model_host_functions.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The stand-in document bound without a call log: each host call is the
// model's own lookup and nothing more.
InProcessHost g_inProcessHost;
ModelDocument* g_document = nullptr;

// One object of `count` random points, current; the document of the last
// call, which the benchmark's process keeps to its end.
DocumentHandle Prepare(int count, int selection) {
  BindInProcessHost(g_inProcessHost, kNoCallLog);
  DestroyModelDocument(g_document);
  g_document = CreateModelDocument();

  std::vector<VertexPoint> points;
  std::vector<unsigned char> selected;
  MakeBenchMesh(count, static_cast<BenchSelection>(selection), &points, &selected);
  if (g_document == nullptr || AddModelObject(*g_document, points.data(), selected.data(), count) != 0) {
    return nullptr;
  }
  g_document->currentIndex = 0;
  return HandleFromDocument(g_document);
}

void BM_Move(benchmark::State& state) {
  DocumentHandle document = Prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (document == nullptr) return state.SkipWithError("no memory for the document");
  MoveRequest request{0.5f, -0.25f, 3.0f, 1, 1, 1};
  for (auto _ : state) {
    benchmark::DoNotOptimize(MoveObjectToTarget(document, request));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same host calls in the same order, and nothing else.
//
// The selection and write loops go four vertices a step, as the move's do:
// plain loops are measurably slower here, and that loop overhead is not what
// the floor is meant to charge the move with.
//
// The buffer is made once, while the move allocates its array on every call:
// glibc hands the freed block back to the next call without new page faults
// (perf stat counts the same faults for both), so allocating it here each
// time would only add the allocator's bookkeeping.
void BM_Floor(benchmark::State& state) {
  DocumentHandle document = Prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (document == nullptr) return state.SkipWithError("no memory for the document");
  std::vector<VertexPoint> buffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    const int index = g_host.MQDoc_GetCurrentObjectIndex(document);
    ObjectHandle object = g_host.MQDoc_GetObject(document, index);
    ObjectHandle again = g_host.MQDoc_GetObject(document, index);
    int count = g_host.MQObj_GetVertexCount(again);
    int selected = 0;
    for (int i = 0; i < count; ++i) selected += g_host.MQDoc_IsSelectVertex(document, index, i) != 0;
    benchmark::DoNotOptimize(selected);
    count = g_host.MQObj_GetVertexCount(object);
    g_host.MQObj_GetVertexArray(object, buffer.data());

    int i = 0;
    for (; i + 4 <= count; i += 4) {
      benchmark::DoNotOptimize(g_host.MQDoc_IsSelectVertex(document, index, i));
      benchmark::DoNotOptimize(g_host.MQDoc_IsSelectVertex(document, index, i + 1));
      benchmark::DoNotOptimize(g_host.MQDoc_IsSelectVertex(document, index, i + 2));
      benchmark::DoNotOptimize(g_host.MQDoc_IsSelectVertex(document, index, i + 3));
    }
    for (; i < count; ++i) benchmark::DoNotOptimize(g_host.MQDoc_IsSelectVertex(document, index, i));

    const VertexPoint* points = buffer.data();
    int j = 0;
    for (; j + 4 <= count; j += 4) {
      g_host.MQObj_SetVertex(object, j, &points[j]);
      g_host.MQObj_SetVertex(object, j + 1, &points[j + 1]);
      g_host.MQObj_SetVertex(object, j + 2, &points[j + 2]);
      g_host.MQObj_SetVertex(object, j + 3, &points[j + 3]);
    }
    for (; j < count; ++j) g_host.MQObj_SetVertex(object, j, &points[j]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int selection : {kEveryThird, kRandomHalf}) {
    for (int count : {10000, 100000, 1000000}) b->Args({count, selection});
  }
  b->ArgNames({"vertices", "random_half"});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Floor)->Apply(Sizes);
BENCHMARK(BM_Move)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
