#include "engine/services/AnalyticsSdk.h"

namespace lumora {

ParameterBag& ParameterBag::Set(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  return *this;
}
ParameterBag& ParameterBag::Set(std::string_view key, int32_t value) { return Set(key, int64_t{value}); }
ParameterBag& ParameterBag::Set(std::string_view key, int64_t value) {
  values_.insert_or_assign(std::string(key), Value(value));
  return *this;
}
ParameterBag& ParameterBag::Set(std::string_view key, double value) {
  values_.insert_or_assign(std::string(key), Value(value));
  return *this;
}
const ParameterBag::Value* ParameterBag::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

}  // namespace lumora
