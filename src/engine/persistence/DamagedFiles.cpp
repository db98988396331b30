/*
 * Picks an unused name beside a path and renames the path to it, companions included.
 * SetAsideDamaged gets the name from FreeDamagedName, then moves the main path first and its
 * companions after it, so a failed first rename leaves everything where it was. Failures come back
 * as an empty path; FreeDamagedName logs nothing itself, its caller does.
 */
#include "engine/persistence/DamagedFiles.h"

#include <system_error>

#include "engine/Log.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += std::string(suffix);
  return out;
}

bool Taken(const fs::path& path) {
  std::error_code ec;
  // A status that cannot be read gives file_type::none, which counts as taken, so a doubtful name
  // is skipped.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

fs::path FreeDamagedName(const fs::path& path, std::initializer_list<std::string_view> companions) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const fs::path aside = WithSuffix(path, ".damaged-" + std::to_string(n));
    bool free = !Taken(aside);
    // With companion "-wal", an existing "p.damaged-1-wal" rules out n = 1 even though
    // "p.damaged-1" is free.
    for (std::string_view companion : companions) free = free && !Taken(WithSuffix(aside, companion));
    if (free) return aside;
  }
  return {};
}

fs::path SetAsideDamaged(const fs::path& path, std::string_view what,
                         std::initializer_list<std::string_view> companions) {
  const fs::path aside = FreeDamagedName(path, companions);
  if (aside.empty()) {
    Log::Error(std::string(what) + ": cannot keep " + path.string() +
               " aside: too many damaged copies beside it");
    return {};
  }
  std::error_code ec;
  // rename never follows a link: a link is moved as a link.
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Error(std::string(what) + ": cannot move " + path.string() + " aside: " + ec.message());
    return {};
  }
  Log::Error(std::string(what) + ": kept the unusable " + path.string() + " aside as " + aside.string());
  // A stale companion (a journal) left beside a fresh file would be taken for its own, so it goes along.
  for (std::string_view companion : companions) {
    const fs::path from = WithSuffix(path, companion);
    if (!Taken(from)) continue;
    fs::rename(from, WithSuffix(aside, companion), ec);
    // The main path has already moved by now, and the companions after this one are not tried.
    if (ec) {
      Log::Error(std::string(what) + ": cannot move " + from.string() + " aside: " + ec.message());
      return {};
    }
  }
  return aside;
}

}  // namespace lumora
