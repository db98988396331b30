// The window client's costs beside a bare SDL2 + GL program that opens the same window, and beside one
// that also draws a triangle with one shader: time to the first frame and resident memory (each in a
// fresh child process); CPU and draw calls per frame on a full map of twelve reels and a hundred rolls;
// the stripped size of the binary. Runs under SDL's offscreen driver with Mesa's software rasteriser when
// no display is set. Each first frame also reports the CPU it took (every thread of the child, the
// rasteriser's included), steadier than the clock on a busy machine, and the resident memory after handing
// freed heap back to the system, which the client does after its first frame and the others do not.
#include <benchmark/benchmark.h>

#include <cstdio>

#ifdef LUMORA_HAS_DESKTOP

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FullMap.h"
#include "engine/Log.h"
#include "frame/MainLevelManager.h"
#include "platform/desktop/DesktopClient.h"
#include "platform/gl/GlRenderer.h"
#include "rope/RopeSystemController.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct ChildReport {
  double seconds = 0.0;
  double cpuSeconds = 0.0;
  double residentKb = 0.0;
  double trimmedKb = 0.0;
  bool ok = false;
};

double ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

std::filesystem::path FreshFolder(const char* tag) {
  const auto dir = std::filesystem::temp_directory_path() /
                   (std::string("lumora-bench-") + tag + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

constexpr int kRolls = 100;

// What a child reports at its first frame, `start` being when it began.
ChildReport AtFirstFrame(Clock::time_point start) {
  ChildReport r;
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.cpuSeconds = CpuSeconds();
  r.residentKb = ResidentKb();
  malloc_trim(0);
  r.trimmedKb = ResidentKb();
  r.ok = true;
  return r;
}

// Runs `work` in a child process, which answers how long it took to its first frame and how much memory
// it holds then.
template <class Work>
ChildReport InChild(Work work) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    ChildReport r = work();
    if (write(fds[1], &r, sizeof(r)) != static_cast<ssize_t>(sizeof(r))) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  ChildReport r;
  if (read(fds[0], &r, sizeof(r)) != static_cast<ssize_t>(sizeof(r))) r = {};
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return r;
}

// One triangle with the smallest shader: what any drawing costs a software rasteriser (it loads and
// starts its compiler on the first draw), the game's own share left out.
void DrawOneTriangle() {
  const char* vertex =
      "#version 330 core\nlayout(location = 0) in vec2 p;\n"
      "void main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
  const char* fragment = "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
  const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
  glShaderSource(vs, 1, &vertex, nullptr);
  glCompileShader(vs);
  const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
  glShaderSource(fs, 1, &fragment, nullptr);
  glCompileShader(fs);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glUseProgram(program);
  GLuint vao = 0, buffer = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const float triangle[6] = {-1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f};
  glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The same window as the client's, cleared, and with `triangle` one triangle drawn in it.
ChildReport BareWindowFirstFrame(bool triangle) {
  const auto start = Clock::now();
  ChildReport r;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return r;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return r;
  glClearColor(0.8f, 0.9f, 0.95f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (triangle) DrawOneTriangle();
  SDL_GL_SwapWindow(window);
  glFinish();
  return AtFirstFrame(start);
}

ChildReport BareFirstFrame() {
  return BareWindowFirstFrame(false);
}

ChildReport OneShaderFirstFrame() {
  return BareWindowFirstFrame(true);
}

ChildReport ClientFirstFrame() {
  const auto start = Clock::now();
  ChildReport r;
  lumora::Log::SetEchoToStderr(false);
  lumora::ClientOptions options;
  options.dataDir = FreshFolder("first").string();
  options.frames = 1;
  options.windowWidth = kWidth;
  options.windowHeight = kHeight;
  lumora::DesktopClient client(options);
  if (!client.Start()) return r;
  client.Advance(1.0 / 60.0);
  glFinish();
  r = AtFirstFrame(start);
  std::filesystem::remove_all(*options.dataDir);
  return r;
}

void FirstFrame(benchmark::State& state, ChildReport (*work)()) {
  double resident = 0.0;
  double trimmed = 0.0;
  double cpu = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const ChildReport r = InChild(work);
    if (!r.ok) {
      state.SkipWithError("no GL context");
      break;
    }
    state.SetIterationTime(r.seconds);
    resident += r.residentKb;
    trimmed += r.trimmedKb;
    cpu += r.cpuSeconds;
    ++runs;
  }
  state.counters["resident_kb"] = resident / std::max(1, runs);
  state.counters["trimmed_kb"] = trimmed / std::max(1, runs);
  state.counters["cpu_ms"] = cpu * 1000.0 / std::max(1, runs);
}

void BM_FirstFrame_BareSdlGl(benchmark::State& state) {
  FirstFrame(state, BareFirstFrame);
}
BENCHMARK(BM_FirstFrame_BareSdlGl)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FirstFrame_OneShader(benchmark::State& state) {
  FirstFrame(state, OneShaderFirstFrame);
}
BENCHMARK(BM_FirstFrame_OneShader)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FirstFrame_Client(benchmark::State& state) {
  FirstFrame(state, ClientFirstFrame);
}
BENCHMARK(BM_FirstFrame_Client)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Steady play on a map with all twelve reels and a hundred rolls on the output reel, reached by tapping
// the play area (which keeps the rotor at full speed) on frames that are played but not drawn. Each frame
// draws again only what changed, or (whole = 1) everything, as when the view moves.
void BM_ClientFrame_FullMap(benchmark::State& state) {
  lumora::Log::SetEchoToStderr(false);
  const auto dir = FreshFolder("frame");
  lumora::bench::WriteFullRingSave(dir);
  // No prompts or offers covering the play area while the rolls wind.
  std::ofstream(dir / "remote_config.json") << R"({"ShowPopup": false, "RateUsPopupAsTime": 1000000})";
  lumora::ClientOptions options;
  options.dataDir = dir.string();
  options.frames = 1;
  options.windowWidth = static_cast<int>(state.range(0));
  options.windowHeight = static_cast<int>(state.range(1));
  auto client = std::make_unique<lumora::DesktopClient>(options);
  if (!client->Start()) {
    state.SkipWithError("no GL context");
    return;
  }
  const lumora::Vec2 playArea(static_cast<float>(options.windowWidth) * 0.5f,
                              static_cast<float>(options.windowHeight) * 0.3f);
  for (int guard = 0; guard < 40000 && lumora::bench::FullMap::Rolls() < kRolls; ++guard) {
    client->PointerDown(playArea);
    client->PointerUp(playArea);
    for (int f = 0; f < 15; ++f) client->Tick(1.0 / 60.0);
  }
  if (lumora::bench::FullMap::Rolls() < kRolls) {
    state.SkipWithError(("only " + std::to_string(lumora::bench::FullMap::Rolls()) + " rolls wound").c_str());
    return;
  }
  client->renderer().SetDrawWhole(state.range(2) != 0);
  client->Advance(0.5);
  const double cpuStart = CpuSeconds();
  int64_t frames = 0;
  double redrawn = 0.0;
  for (auto _ : state) {
    client->Advance(1.0 / 60.0);
    glFinish();
    ++frames;
    redrawn += client->renderer().LastStats().redrawnPixels;
  }
  const auto& stats = client->renderer().LastStats();
  state.counters["cpu_ms_per_frame"] =
      (CpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(std::max<int64_t>(1, frames));
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
  state.counters["ui_quads"] = stats.uiQuads;
  state.counters["rolls"] = lumora::bench::FullMap::Rolls();
  // How much of the picture changed and was drawn again, on average.
  state.counters["redrawn"] = redrawn / static_cast<double>(std::max<int64_t>(1, frames)) /
                              (static_cast<double>(options.windowWidth) * options.windowHeight);
  client.reset();
  std::filesystem::remove_all(dir);
}
// A fixed count: each run boots the game and winds the rolls first.
BENCHMARK(BM_ClientFrame_FullMap)
    ->ArgNames({"w", "h", "whole"})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 0})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

#ifdef LUMORA_CLIENT_BINARY
void BM_StrippedBinarySize(benchmark::State& state) {
  const auto stripped =
      std::filesystem::temp_directory_path() / ("lumora-stripped-" + std::to_string(getpid()));
  const std::string command =
      std::string("strip -o '") + stripped.string() + "' '" + LUMORA_CLIENT_BINARY + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("strip failed");
      break;
    }
  }
  std::error_code ec;
  state.counters["stripped_kb"] = static_cast<double>(std::filesystem::file_size(stripped, ec)) / 1024.0;
  state.counters["unstripped_kb"] =
      static_cast<double>(std::filesystem::file_size(LUMORA_CLIENT_BINARY, ec)) / 1024.0;
  std::filesystem::remove(stripped, ec);
}
BENCHMARK(BM_StrippedBinarySize)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  // Without a display, the offscreen driver and the software rasteriser still give a GL context.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#else

int main() {
  std::puts("bench_client_startup: built without the desktop client (SDL2 or libepoxy missing)");
  return 0;
}

#endif
