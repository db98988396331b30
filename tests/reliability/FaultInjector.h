#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace lumora::test {

// Failing system calls inside this process through libfiu's POSIX wrappers (fiu_posix_preload.so, which
// must be preloaded: RunPreloaded starts this test binary again with it). libfiu asks our callback before
// every call it wraps; the callback fails the calls a plan names, at random or always, and tells a save's
// calls from the rest of the game's by what the save has open: its temporary, or the data folder itself
// while it syncs the folder after the rename.
class FaultInjector {
 public:
  enum class Call { Write, PWrite, Sync, DataSync, Close, Rename };

  struct Plan {
    std::vector<Call> calls;
    double probability = 1.0;
    int error = EIO;
    // Only calls a save makes; otherwise every wrapped call of the kinds above (a full disk).
    bool savesOnly = true;
    // At most this many faults, then the plan stays armed but harmless; -1: no limit.
    int limit = -1;
  };

  struct Fault {
    Call call;
    std::string file;     // the file the save was replacing; empty when the call was not a save's
    std::string attempt;  // tells one save attempt from another
    bool afterRename = false;
  };

  static const char* NameOf(Call call);
  // True when libfiu's POSIX wrappers are loaded into this process.
  static bool Loaded();
  // Runs this test binary again with the wrappers preloaded, only the tests matching `filter`; the child's
  // exit status (0: its tests passed), or -1 with `error` set.
  static int RunPreloaded(const std::string& filter, std::string* error);
  // Set in the environment of that run.
  static constexpr const char* kChildMarker = "LUMORA_FIU_CHILD";
  // The folder holding libfiu's preload libraries; empty when they are not installed.
  static std::string PreloadFolder();
  // The shared sanitizer runtime this binary runs with, which must be preloaded ahead of the wrappers;
  // empty without one.
  static std::string SanitizerRuntime();

  FaultInjector(std::filesystem::path dataFolder, uint64_t seed);
  ~FaultInjector();
  FaultInjector(const FaultInjector&) = delete;
  FaultInjector& operator=(const FaultInjector&) = delete;

  void Arm(Plan plan);
  void Disarm();
  // The faults injected since the last call.
  std::vector<Fault> TakeFaults();
  const std::map<Call, int>& injected() const { return injected_; }
  int injectedTotal() const;

 private:
  static int Decide(const char* name, int* failnum, void** failinfo, unsigned int* flags);
  int DecideFor(Call call, void** failinfo);
  // What of a save is open now: its temporary's name, or "" (and *folderOpen when the data folder is).
  std::string OpenTemporary(bool* folderOpen) const;
  std::string TemporaryOnDisk() const;

  std::filesystem::path folder_;
  std::mt19937_64 random_;
  Plan plan_;
  bool armed_ = false;
  std::string lastRenamed_;
  std::vector<Fault> faults_;
  std::map<Call, int> injected_;
};

}  // namespace lumora::test
