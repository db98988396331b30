// Engine frame costs: sequence resumes and a busy frame, the figures steady play is held to.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace lumora {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Host final : public Component {};

class Spinner final : public Component {
 public:
  explicit Spinner(float speed) : speed_(speed) {}
  void Update() override { angle = std::fmod(angle + speed_ * Time::deltaTime(), 360.0f); }
  float angle = 0.0f;

 private:
  float speed_;
};

Sequence EveryFrame() {
  for (;;) co_await NextFrame();
}

Sequence Every(double seconds) {
  for (;;) co_await WaitSeconds(seconds);
}

// Per resume: the tick's whole cost shared out over the sequences it resumed.
void BM_SequenceResume(benchmark::State& state) {
  const auto n = state.range(0);
  Scene scene;
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  for (int64_t i = 0; i < n; ++i) host.StartSequence(EveryFrame());
  scene.Tick(kFrame);
  for (auto _ : state) scene.Tick(kFrame);
  state.counters["per_resume"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResume)->Arg(1000)->Arg(10000);

// A busy scene: components updating and sequences mostly waiting on timers (a few come due each frame).
void BM_Frame(benchmark::State& state) {
  const auto components = state.range(0);
  const auto sequences = state.range(1);
  Scene scene;
  std::vector<Component*> owners;
  for (int64_t i = 0; i < components; ++i)
    owners.push_back(&scene.CreateObject("spinner").AddComponent<Spinner>(10.0f + static_cast<float>(i)));
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  for (int64_t i = 0; i < sequences; ++i) {
    Component& owner = owners.empty() ? static_cast<Component&>(host) : *owners[i % owners.size()];
    owner.StartSequence(Every(0.5 + 0.01 * static_cast<double>(i % 150)));
  }
  for (int i = 0; i < 60; ++i) scene.Tick(kFrame);
  for (auto _ : state) scene.Tick(kFrame);
}
BENCHMARK(BM_Frame)
    ->Args({1000, 1000})
    ->Args({1000, 0})
    ->Args({0, 1000})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumora

int main(int argc, char** argv) {
  lumora::Log::SetEchoToStderr(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
