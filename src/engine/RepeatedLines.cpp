/*
 * Turns repeats of a line into counts, kept per distinct text, and hands summaries to the caller's
 * writer at milestones and on Flush.
 */
#include "engine/RepeatedLines.h"

namespace lumora {

bool RepeatedLines::Suppress(std::string_view text, const Writer& write) {
  for (Cause& cause : causes_) {
    if (cause.text != text) continue;
    ++cause.unwritten;
    ++cause.total;
    // Milestones: 1000, 10000, ... repeats in all.
    uint64_t milestone = kFirstMilestone;
    while (milestone < cause.total && milestone <= UINT64_MAX / 10) milestone *= 10;
    // The first line is not counted: repeat 1000 reports 1000, and repeat 10000 reports the 9000
    // since.
    if (cause.total == milestone) {
      write(Summary(cause.text, cause.unwritten));
      cause.unwritten = 0;
    }
    return true;
  }
  // With 64 causes held, a new text is not remembered and is written each time.
  if (causes_.size() < kCauses) causes_.push_back(Cause{std::string(text), 0, 0});
  return false;
}

void RepeatedLines::Flush(const Writer& write) {
  for (const Cause& cause : causes_)
    if (cause.unwritten > 0) write(Summary(cause.text, cause.unwritten));
  causes_.clear();
}

std::string RepeatedLines::Summary(std::string_view text, uint64_t repeats) {
  return std::string(text) + " (repeated " + std::to_string(repeats) +
         (repeats == 1 ? " more time)" : " more times)");
}

}  // namespace lumora
