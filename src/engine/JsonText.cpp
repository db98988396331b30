/*
 * Turns JSON text into a document under a depth limit, and reports failures as a short reason
 * instead of an exception. Reading a file adds checks on its kind and size before the same parser
 * runs, and sorts the outcome into a status. The number helpers convert parsed values only when
 * they fit the target type, and the last helper shortens text for log lines. The builder receives
 * parser events in document order and keeps a stack of the containers still open.
 */
#include "engine/JsonText.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace lumora {
namespace {

using Json = nlohmann::ordered_json;

// Builds the document from parser events. Unlike the library's own builder it bounds the depth, and it
// indexes each open object's keys: ordered_json looks keys up linearly, which makes a large object
// quadratic to parse.
class BoundedDomBuilder {
 public:
  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool value) { return Put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) { return Put(Json(value)); }
  bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
  bool binary(Json::binary_t& /*value*/) { return Fail("binary values are not JSON text"); }

  bool start_object(std::size_t /*size*/) { return Open(Json::object()); }
  bool start_array(std::size_t /*size*/) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  // A repeated key reuses its first position, so the last value wins without moving:
  // {"a":1,"b":2,"a":3} gives a 3, then b 2.
  bool key(Json::string_t& name) {
    Json::object_t& members = *open_.back().value->get_ptr<Json::object_t*>();
    auto& index = open_.back().index;
    auto [it, added] = index.try_emplace(name, members.size());
    if (added) members.emplace_back(std::move(name), nullptr);
    // Taken after the insertion, which may have moved the members. It stays valid until the value
    // arrives, because no other key can join this object before that.
    slot_ = &(members.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
    return true;
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/, const Json::exception& ex) {
    return Fail(DescribeLibraryError(ex));
  }

  Json TakeRoot() { return std::move(root_); }
  const std::string& Error() const { return error_; }

 private:
  struct OpenContainer {
    Json* value = nullptr;
    std::unordered_map<std::string, size_t> index;  // object members by key; unused for arrays
  };

  static std::string DescribeLibraryError(const Json::exception& ex) {
    // 406: a number beyond double range; the library's text would quote it.
    if (ex.id == 406) return "a number is too large";
    // Drops the library's bracketed tag, such as "[json.exception.parse_error.101] ", so the
    // reason starts with plain words.
    std::string_view text = ex.what();
    if (auto close = text.find("] "); close != std::string_view::npos) text.remove_prefix(close + 2);
    // What follows "last read" is the text of the file itself.
    if (auto cut = text.find("; last read"); cut != std::string_view::npos) text = text.substr(0, cut);
    return std::string(text);
  }

  bool Fail(std::string reason) {
    // The first reason is kept. Returning false makes the parser stop.
    if (error_.empty()) error_ = std::move(reason);
    return false;
  }

  // Stores a value where the next one belongs and returns where it went.
  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  bool Put(Json value) {
    Place(std::move(value));
    return true;
  }

  bool Open(Json container) {
    // With the limit already reached by open containers, one more is refused; plain values don't
    // count towards it.
    if (open_.size() >= kJsonMaxDepth)
      return Fail("nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    // The container is placed while its parent is still on top of the stack, and only then becomes
    // the top itself. The stored pointer holds because the parent gains no further entries until
    // this one closes.
    open_.push_back(OpenContainer{Place(std::move(container)), {}});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  Json root_;
  std::vector<OpenContainer> open_;
  Json* slot_ = nullptr;
  std::string error_;
};

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<Json> ParseJsonSafely(std::string_view text, std::string* error) {
  try {
    BoundedDomBuilder builder;
    // The parser also rejects anything but whitespace after the first complete value.
    if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
      SetError(error, builder.Error().empty() ? "not valid JSON" : builder.Error());
      return std::nullopt;
    }
    return builder.TakeRoot();
  } catch (const std::bad_alloc&) {
    SetError(error, "out of memory while parsing");
  } catch (...) {
    SetError(error, "the parser failed");
  }
  return std::nullopt;
}

JsonFile ReadJsonFile(const std::filesystem::path& path) {
  JsonFile result;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // Tested before ec, since status() may set an error for a missing file as well. Absence thus
  // returns the default result, not Unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return result;
  if (ec) {
    result.status = JsonFileStatus::Unreadable;
    result.error = ec.message();
    return result;
  }
  if (!std::filesystem::is_regular_file(status)) {
    result.status = JsonFileStatus::Unreadable;
    result.error = "not a regular file";
    return result;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // A file of exactly the limit passes. If the size can't be had, the read below decides.
  if (!ec && size > kJsonFileSizeLimit) {
    result.status = JsonFileStatus::Damaged;
    result.error = "larger than " + std::to_string(kJsonFileSizeLimit >> 20) + " MiB";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // An empty file marks only the text stream as failed, so it passes here and is then reported as
  // Damaged by the parser.
  if (!in.is_open() || in.bad()) {
    result.status = JsonFileStatus::Unreadable;
    result.error = "cannot be read";
    return result;
  }
  std::optional<Json> document = ParseJsonSafely(text.str(), &result.error);
  if (!document) {
    result.status = JsonFileStatus::Damaged;
    return result;
  }
  result.status = JsonFileStatus::Ok;
  result.document = std::move(*document);
  return result;
}

std::optional<int32_t> JsonToInt32(const Json& value) {
  constexpr auto kMin = std::numeric_limits<int32_t>::min();
  constexpr auto kMax = std::numeric_limits<int32_t>::max();
  // Must come before the signed branch, because is_number_integer() is true for unsigned values
  // too. Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const auto n = value.get<Json::number_unsigned_t>();
    if (n > static_cast<Json::number_unsigned_t>(kMax)) return std::nullopt;
    return static_cast<int32_t>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<Json::number_integer_t>();
    if (n < kMin || n > kMax) return std::nullopt;
    return static_cast<int32_t>(n);
  }
  if (!value.is_number_float()) return std::nullopt;
  const double d = value.get<double>();
  // Whole numbers written as floats are accepted: 3.0 gives 3, while 3.5 gives nothing.
  if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
  // Checked before the cast, which is undefined for values out of range. A double holds both
  // limits exactly.
  if (d < static_cast<double>(kMin) || d > static_cast<double>(kMax)) return std::nullopt;
  return static_cast<int32_t>(d);
}

std::optional<float> JsonToFiniteFloat(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  // A finite double can still be too large for a float: 1e39 is refused, as FLT_MAX is about
  // 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
  return static_cast<float>(d);
}

std::string TextForLog(std::string_view text) {
  constexpr size_t kLimit = 80;
  std::string out;
  for (char c : text) {
    // Tested before the next byte is added, so text of exactly 80 bytes comes back whole and
    // without dots.
    if (out.size() >= kLimit) {
      // Back off to a character boundary so the cut leaves valid UTF-8.
      while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
      // Removes the lead byte of the character at the cut. After 79 plain characters and the first
      // byte of a two-byte one, that byte goes and 79 remain.
      if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
      return out + "...";
    }
    // Plain char may be signed, in which case UTF-8 bytes would be negative and be taken for
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u < 0x20 || u == 0x7F ? '?' : c);
  }
  return out;
}

}  // namespace lumora
