/*
 * Starts a driver process with its stdin and stdout on two pipes and exchanges newline-ended text
 * with it. Start() sets up the pipes, arguments and environment; Send() then writes lines, and
 * ReceiveLine() cuts whole lines out of a buffer that FillBuffer() tops up. Answers carry no tag,
 * so Ask() pairs a command with its answer by order alone: an unread earlier line would be taken
 * as the answer. Kill(), Quit() and Wait() reap the process and reset the pid that Running() looks
 * at, but leave the output pipe open until the next Start() or the destructor.
 */
#include "reliability/ChildDriver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace lumora::test {
namespace {

using Clock = std::chrono::steady_clock;

std::string NameOf(const std::string& entry) {
  // Without an '=' find gives npos, so the whole entry counts as the name.
  return entry.substr(0, entry.find('='));
}

// Inherited entries whose name appears in `extra` are dropped before `extra` is appended: A=1, B=2
// with extra B=3 gives A=1, B=3.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> merged;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || NameOf(x) == NameOf(entry);
    if (!replaced) merged.push_back(entry);
  }
  merged.insert(merged.end(), extra.begin(), extra.end());
  return merged;
}

// The result points into `strings`, which must outlive it and stay unchanged while it is used. The
// closing null is what ends argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::filesystem::path ChildDriver::DriverPath() {
  const char* path = std::getenv("LUMORA_DRIVER");
  return path ? std::filesystem::path(path) : std::filesystem::path();
}

ChildDriver::ChildDriver(Options options) : options_(std::move(options)) {
  // A child that dies while we write to it must give EPIPE, not end the test process.
  ::signal(SIGPIPE, SIG_IGN);
}

ChildDriver::~ChildDriver() {
  if (Running()) Kill();
  CloseFds();
}

bool ChildDriver::Start(std::string* error) {
  if (Running()) Kill();
  CloseFds();
  // Output left over from an earlier child must not be read as the new one's answers.
  buffer_.clear();
  endOfOutput_ = false;

  const std::filesystem::path driver = DriverPath();
  if (driver.empty()) {
    *error = "LUMORA_DRIVER is not set";
    return false;
  }
  int in[2];
  int out[2];
  // Close-on-exec keeps the child from inheriting our pipe ends; holding its own stdin's write
  // end, it would never see end of input. The dup2 copies made below do not carry the flag.
  if (::pipe2(in, O_CLOEXEC) != 0) return *error = std::strerror(errno), false;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return *error = std::strerror(errno), false;
  }

  // With a wrapper, argv[0] is the wrapper and the driver's path becomes one of its arguments.
  std::vector<std::string> args = options_.wrapper;
  for (std::string a : {driver.string(), std::string("--data-dir"), options_.dataFolder.string(),
                        std::string("--seed"), std::to_string(options_.seed), std::string("--quiet")})
    args.push_back(std::move(a));
  std::vector<std::string> env = MergedEnvironment(options_.environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (!options_.stderrFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options_.stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
  auto argv = Pointers(args);
  auto envp = Pointers(env);
  // Returns the error number itself instead of setting errno. A bare wrapper name is looked up in
  // PATH.
  const int spawned = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
  if (spawned != 0) {
    // The pid is unspecified after a failed spawn, and Running() relies on it.
    pid_ = -1;
    CloseFds();
    *error = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
    return false;
  }
  return true;
}

bool ChildDriver::Send(std::string_view line) {
  if (toChild_ < 0) return false;
  std::string text(line);
  text += '\n';
  std::string_view rest = text;
  while (!rest.empty()) {
    // A pipe may take only part of the text, so the loop goes on with the rest.
    const ssize_t n = ::write(toChild_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    rest.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// True means "look again", which includes an interrupted call that added nothing. False means the
// time ran out, poll failed or the output ended; endOfOutput_ tells the last case apart.
bool ChildDriver::FillBuffer(Clock::time_point deadline) {
  if (fromChild_ < 0 || endOfOutput_) return false;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd p{fromChild_, POLLIN, 0};
  const int ready = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return false;
  char chunk[65536];
  const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) {
    endOfOutput_ = true;
    return false;
  }
  buffer_.append(chunk, static_cast<size_t>(n));
  return true;
}

std::optional<std::string> ChildDriver::ReceiveLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    // The wait is cut to whole milliseconds, so FillBuffer() can give up with 0.4 ms left; the
    // clock decides whether to retry. An unfinished last line stays in the buffer and is not
    // returned.
    if (!FillBuffer(deadline) && (endOfOutput_ || Clock::now() >= deadline)) return std::nullopt;
  }
}

std::optional<ChildDriver::Json> ChildDriver::Receive(std::chrono::milliseconds timeout) {
  auto line = ReceiveLine(timeout);
  if (!line) return std::nullopt;
  // With exceptions off, bad JSON yields a discarded value.
  Json parsed = Json::parse(*line, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::optional<ChildDriver::Json> ChildDriver::Ask(std::string_view line) {
  if (!Send(line)) return std::nullopt;
  return Receive();
}

std::optional<ChildDriver::Json> ChildDriver::State() {
  auto answer = Ask("state");
  if (!answer || !answer->is_object() || !answer->contains("state")) return std::nullopt;
  return (*answer)["state"];
}

int ChildDriver::Kill() {
  if (!Running()) return -1;
  ::kill(pid_, SIGKILL);
  return Wait();
}

int ChildDriver::Quit() {
  if (!Running()) return -1;
  Send("quit");
  ::close(toChild_);
  // Closing the pipe also gives the child end of input; -1 keeps a later CloseFds() from closing a
  // reused descriptor.
  toChild_ = -1;
  const auto deadline = Clock::now() + kAnswerTimeout;
  while (Clock::now() < deadline) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Keep reading so that a child blocked on a full pipe can finish.
    if (!FillBuffer(Clock::now() + std::chrono::milliseconds(5))) ::usleep(1000);
  }
  Kill();
  return -1;
}

int ChildDriver::Wait() {
  if (!Running()) return -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // Only the input side is closed, so what the child wrote before it ended can still be read.
  if (toChild_ >= 0) ::close(toChild_);
  toChild_ = -1;
  return status;
}

void ChildDriver::CloseFds() {
  if (toChild_ >= 0) ::close(toChild_);
  if (fromChild_ >= 0) ::close(fromChild_);
  toChild_ = fromChild_ = -1;
}

}  // namespace lumora::test
