/*
 * Runs a list of programs as child processes, keeping up to a set number alive, and collects how
 * each ended and the CPU time it used. RunChildren alternates between filling free places through
 * Start and blocking until some child exits. Results keep the order of the jobs, while the
 * callback follows the order of endings.
 */
#include "sim/ProcessPool.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <thread>

namespace lumora {
namespace {

double Seconds(const timeval& tv) {
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

// Everything the child needs is prepared before fork: after it only async-signal-safe calls are made.
pid_t Start(const ChildJob& job) {
  std::vector<char*> argv;
  for (const std::string& a : job.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string log = job.log.string();
  const pid_t pid = fork();
  // Returns in the parent with the child's id, or with -1 when the fork failed.
  if (pid != 0) return pid;
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    // The duplicates don't inherit close-on-exec, so output survives execv while the original log
    // descriptor closes.
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
  }
  const int devnull = open("/dev/null", O_RDONLY);
  if (devnull >= 0) dup2(devnull, STDIN_FILENO);
  execv(argv[0], argv.data());
  // Reached only if execv failed. _exit skips the exit handlers and buffered output copied from
  // the parent.
  _exit(127);
}

}  // namespace

std::vector<ChildResult> RunChildren(const std::vector<ChildJob>& jobs, int parallel,
                                     const std::function<void(size_t, const ChildResult&)>& done) {
  std::vector<ChildResult> results(jobs.size());
  std::map<pid_t, size_t> running;
  size_t next = 0;
  const size_t limit = static_cast<size_t>(std::max(1, parallel));
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && running.size() < limit) {
      const pid_t pid = Start(jobs[next]);
      if (pid < 0) {
        // A job that couldn't be forked is reported at once, with started false and exit code -1.
        if (done) done(next, results[next]);
        ++next;
        continue;
      }
      results[next].started = true;
      running[pid] = next++;
    }
    if (running.empty()) continue;
    int status = 0;
    rusage usage{};
    // Waits for any child of this process, so one started elsewhere may be reaped here too; its id
    // isn't in the map and is skipped.
    const pid_t pid = wait4(-1, &status, 0, &usage);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    ChildResult& r = results[it->second];
    r.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    const size_t index = it->second;
    running.erase(it);
    if (done) done(index, r);
  }
  return results;
}

std::filesystem::path SelfExecutable() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts the cores this process may use, which can be fewer than the machine
  // has.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace lumora
