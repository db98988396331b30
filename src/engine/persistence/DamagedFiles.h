#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lumora {

// Every file the game cannot use is kept, never deleted: it is renamed to "<name>.damaged-<n>" with the
// first n from 1 that is free (for the file and its companions), so neither the next save nor the next
// damaged file replaces an earlier copy. Older runs named save copies "<name>.damaged"; those stay where
// they are and are never reused.
inline constexpr int kMaxDamagedCopies = 1000;

// The first free "<path>.damaged-<n>"; empty when all are taken. A name counts as taken when it, or it
// with one of `companions` appended, exists (as anything, links included).
std::filesystem::path FreeDamagedName(const std::filesystem::path& path,
                                      std::initializer_list<std::string_view> companions = {});

// Moves `path` (whatever it is: a file, a folder, a link, which is not followed) and each of its
// `companions` that exists ("<path><companion>") aside under one free name, and logs an error line naming
// `what` and both paths. Returns the new path of `path`, or empty (with an error line) when nothing could
// be moved
// (a companion that stays behind counts as that too).
std::filesystem::path SetAsideDamaged(const std::filesystem::path& path, std::string_view what,
                                      std::initializer_list<std::string_view> companions = {});

}  // namespace lumora
