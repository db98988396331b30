#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AnalyticsSdk.h"

namespace lumora {
namespace {

std::vector<std::string> Keys(const ParameterBag& bag) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : bag.Values()) keys.push_back(key);
  return keys;
}

// Entries stay sorted and unique whether they fit inside the bag or moved to the heap, and survive copies.
TEST(ParameterBagTest, KeysStaySortedAndUniqueInsideAndPastTheInlineRoom) {
  for (size_t count : {size_t{3}, ParameterBag::kInlineEntries, ParameterBag::kInlineEntries + 5}) {
    SCOPED_TRACE(count);
    ParameterBag bag;
    std::vector<std::string> expected;
    // Inserted from the largest key down, so every insert shifts the others.
    for (size_t i = count; i-- > 0;) {
      const std::string key = "k" + std::to_string(10 + i);
      bag.Set(key, static_cast<int64_t>(i));
      expected.insert(expected.begin(), key);
    }
    bag.Set("k10", "again");  // overwriting a key changes its value and its type, not the count
    EXPECT_EQ(Keys(bag), expected);
    ASSERT_EQ(bag.size(), count);
    EXPECT_EQ(std::get<std::string>(*bag.Find("k10")), "again");
    const ParameterBag copy = bag;
    EXPECT_EQ(Keys(copy), expected);
    for (size_t i = 1; i < count; ++i)
      EXPECT_EQ(std::get<int64_t>(*copy.Find("k" + std::to_string(10 + i))), static_cast<int64_t>(i));
    EXPECT_EQ(copy.Find("k9"), nullptr);
    EXPECT_EQ(copy.Find(""), nullptr);
  }
}

TEST(ParameterBagTest, EachValueKindReadsBack) {
  ParameterBag bag;
  bag.Set("text", std::string_view("a long text that does not fit a short string"))
      .Set("int", int32_t{-7})
      .Set("big", int64_t{1} << 40)
      .Set("real", 0.25)
      .Set("text", "short");
  EXPECT_EQ(std::get<std::string>(*bag.Find("text")), "short");
  EXPECT_EQ(std::get<int64_t>(*bag.Find("int")), -7);
  EXPECT_EQ(std::get<int64_t>(*bag.Find("big")), int64_t{1} << 40);
  EXPECT_EQ(std::get<double>(*bag.Find("real")), 0.25);
}

}  // namespace
}  // namespace lumora
