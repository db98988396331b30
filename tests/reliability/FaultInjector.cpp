/*
 * Makes chosen system calls of this process fail through a callback registered with libfiu, and
 * can start the test binary again with libfiu's wrappers preloaded. libfiu calls Decide, which
 * turns the point's name into a Call and hands it to DecideFor on the injector in g_active, so
 * only one injector may live at a time. For a plan limited to saves, DecideFor looks at the open
 * descriptors and the data folder to learn which save is calling. Faults collect until TakeFaults
 * empties them, while the counts per call last as long as the injector.
 */
#include "reliability/FaultInjector.h"

#include <dirent.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/persistence/AtomicFile.h"

extern char** environ;

namespace lumora::test {
namespace {

namespace fs = std::filesystem;
using Call = FaultInjector::Call;

// libfiu's control functions, looked up at run time: the library comes with the preloaded wrappers.
using ExternalCallback = int(const char*, int*, void**, unsigned int*);
using InitFn = int (*)(unsigned int);
using EnableExternalFn = int (*)(const char*, int, void*, unsigned int, ExternalCallback*);
using DisableFn = int (*)(const char*);

constexpr std::pair<Call, const char*> kPoints[] = {
    {Call::Write, "posix/io/rw/write"},  {Call::PWrite, "posix/io/rw/pwrite"},
    {Call::Sync, "posix/io/sync/fsync"}, {Call::DataSync, "posix/io/sync/fdatasync"},
    {Call::Close, "posix/io/oc/close"},  {Call::Rename, "posix/io/dir/rename"},
};

constexpr const char* kPreloadFolders[] = {"/usr/lib/fiu", "/usr/lib/x86_64-linux-gnu/fiu",
                                           "/usr/local/lib/fiu"};

// The callback is registered without an object pointer, so it finds the injector here; while this
// is null, Decide lets every call pass.
FaultInjector* g_active = nullptr;

template <class Fn>
Fn Symbol(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, name));
}

// ".AdsSystem.json.lumora-tmp-12-3" -> "AdsSystem.json"
std::string TargetOf(const std::string& temporary) {
  // In ".AdsSystem.json.lumora-tmp-12-3" the marker is at 15, so the 14 characters from index 1
  // are the target. A marker at 0 leaves the name unchanged, because marker - 1 would wrap around.
  const size_t marker = temporary.rfind(".lumora-tmp-");
  if (marker == std::string::npos || marker < 1) return temporary;
  return temporary.substr(1, marker - 1);
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

const char* FaultInjector::NameOf(Call call) {
  for (const auto& [c, name] : kPoints)
    if (c == call) return name;
  return "?";
}

bool FaultInjector::Loaded() {
  // The default lookup takes the first definition in load order, so with the wrappers preloaded
  // this address lies in their library and not in libc.
  void* fsyncAddress = ::dlsym(RTLD_DEFAULT, "fsync");
  Dl_info info{};
  if (!fsyncAddress || !::dladdr(fsyncAddress, &info) || !info.dli_fname) return false;
  return std::strstr(info.dli_fname, "fiu_posix_preload") != nullptr &&
         Symbol<EnableExternalFn>("fiu_enable_external") != nullptr;
}

std::string FaultInjector::PreloadFolder() {
  for (const char* folder : kPreloadFolders)
    if (::access((std::string(folder) + "/fiu_posix_preload.so").c_str(), R_OK) == 0) return folder;
  return {};
}

std::string FaultInjector::SanitizerRuntime() {
  Dl_info runtime{};
  // A runtime linked into the executable is found under the executable's own path; without ".so"
  // in that path the result is empty, as there is nothing to preload.
  void* asanInit = ::dlsym(RTLD_DEFAULT, "__asan_init");
  if (!asanInit || !::dladdr(asanInit, &runtime) || !runtime.dli_fname) return {};
  return std::strstr(runtime.dli_fname, ".so") ? runtime.dli_fname : "";
}

int FaultInjector::RunPreloaded(const std::string& filter, std::string* error) {
  const std::string folder = PreloadFolder();
  if (folder.empty()) {
    *error =
        "libfiu's POSIX wrappers (fiu_posix_preload.so) are not installed; scripts/deps.sh installs them";
    return -1;
  }
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    *error = "cannot find this test binary";
    return -1;
  }
  self[length] = '\0';

  std::vector<std::string> env;
  std::string preloadList = folder + "/fiu_posix_preload.so";
  // A sanitizer runtime must come first: its start-up allocates before the wrappers are ready, and its
  // own interceptors then pass each call on to the wrappers.
  if (const std::string runtime = SanitizerRuntime(); !runtime.empty())
    preloadList = runtime + " " + preloadList;
  // An inherited LD_PRELOAD is appended to our list, so the child gets one entry with ours first;
  // 11 is the length of "LD_PRELOAD=".
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LD_PRELOAD=", 0) == 0) {
      preloadList += " " + entry.substr(11);
    } else {
      env.push_back(entry);
    }
  }
  env.push_back("LD_PRELOAD=" + preloadList);
  // Lets the child know it is the second run, so that it reports unused wrappers instead of
  // starting yet another process.
  env.push_back(std::string(kChildMarker) + "=1");
  std::vector<std::string> args = {self, "--gtest_filter=" + filter};

  std::vector<char*> argv;
  // These pointers lead into the strings of args and env, so neither vector may change before the
  // spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (const int code = ::posix_spawn(&pid, self, nullptr, nullptr, argv.data(), envp.data()); code != 0) {
    *error = std::string("cannot run this test binary again: ") + std::strerror(code);
    return -1;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that exits with 1 gives 1; one killed by signal 11 gives -1 and the signal's number in
  // the error.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  *error = "the preloaded run ended by signal " + std::to_string(WTERMSIG(status));
  return -1;
}

FaultInjector::FaultInjector(fs::path dataFolder, uint64_t seed)
    : folder_(std::move(dataFolder)), random_(seed) {
  if (auto init = Symbol<InitFn>("fiu_init")) init(0);
  auto enable = Symbol<EnableExternalFn>("fiu_enable_external");
  // Without libfiu the injector stays inert: no point is enabled and an armed plan injects
  // nothing.
  if (!enable) return;
  g_active = this;
  for (const auto& [call, name] : kPoints) enable(name, 1, nullptr, 0, &FaultInjector::Decide);
}

FaultInjector::~FaultInjector() {
  if (auto disable = Symbol<DisableFn>("fiu_disable"))
    for (const auto& [call, name] : kPoints) disable(name);
  g_active = nullptr;
}

void FaultInjector::Arm(Plan plan) {
  plan_ = std::move(plan);
  armed_ = true;
}

void FaultInjector::Disarm() {
  armed_ = false;
}

std::vector<FaultInjector::Fault> FaultInjector::TakeFaults() {
  return std::exchange(faults_, {});
}

int FaultInjector::injectedTotal() const {
  int total = 0;
  for (const auto& [call, n] : injected_) total += n;
  return total;
}

int FaultInjector::Decide(const char* name, int* /*failnum*/, void** failinfo, unsigned int* /*flags*/) {
  if (!g_active) return 0;
  for (const auto& [call, point] : kPoints)
    if (std::strcmp(name, point) == 0) return g_active->DecideFor(call, failinfo);
  return 0;
}

int FaultInjector::DecideFor(Call call, void** failinfo) {
  // Remembered armed or not: a folder sync after a rename belongs to the save that renamed.
  if (call == Call::Rename)
    if (std::string temporary = TemporaryOnDisk(); !temporary.empty()) lastRenamed_ = temporary;
  if (!armed_) return 0;
  bool planned = false;
  for (Call c : plan_.calls) planned = planned || c == call;
  if (!planned || plan_.limit == 0) return 0;
  // With probability 0.25 a draw of 0.1 goes on towards a fault and a draw of 0.25 lets the call
  // pass. Only planned calls under an armed plan use up a draw, including those that turn out not
  // to be a save's.
  if (plan_.probability < 1.0 && std::uniform_real_distribution<double>(0, 1)(random_) >= plan_.probability)
    return 0;

  Fault fault{call, "", "", false};
  if (plan_.savesOnly) {
    bool folderOpen = false;
    // A rename works on paths, so its temporary may have no open descriptor and is looked up by
    // name in the folder.
    const std::string temporary = call == Call::Rename ? TemporaryOnDisk() : OpenTemporary(&folderOpen);
    if (!temporary.empty()) {
      fault.file = TargetOf(temporary);
      fault.attempt = temporary;
    } else if (folderOpen && call == Call::Sync && !lastRenamed_.empty()) {
      // No temporary is open but the folder is, so this sync follows a rename and is charged to
      // the last file renamed.
      fault.file = TargetOf(lastRenamed_);
      fault.attempt = "after " + lastRenamed_;
      fault.afterRename = true;
    } else {
      return 0;
    }
  }
  // A limit of 1 drops to 0 here and the check above then refuses further faults; -1 is never
  // counted down.
  if (plan_.limit > 0) --plan_.limit;
  *failinfo = reinterpret_cast<void*>(static_cast<intptr_t>(plan_.error));
  faults_.push_back(std::move(fault));
  ++injected_[call];
  return 1;
}

std::string FaultInjector::OpenTemporary(bool* folderOpen) const {
  *folderOpen = false;
  std::string found;
  DIR* fds = ::opendir("/proc/self/fd");
  if (!fds) return found;
  // Compared as text with the paths the kernel reports, so the folder must be given in canonical
  // form, without symbolic links or a trailing slash.
  const std::string folder = folder_.string();
  while (dirent* entry = ::readdir(fds)) {
    char link[4096];
    const std::string path = std::string("/proc/self/fd/") + entry->d_name;
    // The "." and ".." entries are not links, so readlink fails on them and they are skipped.
    const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) continue;
    const std::string target(link, static_cast<size_t>(n));
    if (target == folder) *folderOpen = true;
    // A descriptor a simulated close failure kept open still points at the unlinked temporary.
    if (EndsWith(target, " (deleted)") || target.rfind(folder + "/", 0) != 0) continue;
    const std::string name = target.substr(folder.size() + 1);
    if (IsAtomicTemporaryName(name)) found = name;
  }
  ::closedir(fds);
  return found;
}

std::string FaultInjector::TemporaryOnDisk() const {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec))
    if (IsAtomicTemporaryName(e.path().filename().string())) return e.path().filename().string();
  return {};
}

}  // namespace lumora::test
