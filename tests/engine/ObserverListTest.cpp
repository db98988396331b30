#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ObserverList.h"

namespace lumora {
namespace {

TEST(ObserverList, RaisesToEveryListenerInOrderUntilItLeaves) {
  ObserverList<int, const std::string&> list;
  std::vector<std::string> heard;
  Subscription first =
      list.Subscribe([&](int n, const std::string& s) { heard.push_back("a" + s + std::to_string(n)); });
  Subscription second =
      list.Subscribe([&](int n, const std::string& s) { heard.push_back("b" + s + std::to_string(n)); });
  list.Raise(1, "x");
  first.Reset();
  list.Raise(2, "y");
  EXPECT_EQ(heard, (std::vector<std::string>{"ax1", "bx1", "by2"}));
  EXPECT_FALSE(first.IsListening());
  EXPECT_TRUE(second.IsListening());
  EXPECT_EQ(list.ListenerCount(), 1u);
  {
    Subscription scoped = list.Subscribe([](int, const std::string&) {});
    EXPECT_EQ(list.ListenerCount(), 2u);
  }
  EXPECT_EQ(list.ListenerCount(), 1u);
}

// A handler that changes the list while it is being walked: leavers hear nothing more (themselves
// included, once their call returns), newcomers only from the next raise on.
TEST(ObserverList, HandlersMayJoinAndLeaveDuringARaise) {
  ObserverList<> list;
  std::vector<std::string> heard;
  Subscription late;
  Subscription leaver;
  Subscription self;
  Subscription joiner = list.Subscribe([&] {
    heard.push_back("joiner");
    if (!late.IsListening()) late = list.Subscribe([&] { heard.push_back("late"); });
    leaver.Reset();
  });
  self = list.Subscribe([&] {
    heard.push_back("self");
    self.Reset();
  });
  leaver = list.Subscribe([&] { heard.push_back("leaver"); });
  list.Raise();
  EXPECT_EQ(heard, (std::vector<std::string>{"joiner", "self"}));
  heard.clear();
  list.Raise();
  EXPECT_EQ(heard, (std::vector<std::string>{"joiner", "late"}));
  EXPECT_EQ(list.ListenerCount(), 2u);
}

TEST(ObserverList, ARaiseFromInsideARaiseReachesEveryoneOnce) {
  ObserverList<int> list;
  std::vector<int> heard;
  Subscription outer = list.Subscribe([&](int depth) {
    heard.push_back(depth);
    if (depth == 0) list.Raise(1);
  });
  Subscription other = list.Subscribe([&](int depth) { heard.push_back(10 + depth); });
  list.Raise(0);
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 11, 10}));
}

// Either side may go first: a moved subscription keeps listening, and one whose list died is simply done.
TEST(ObserverList, NeitherSideOutlivesTheOther) {
  int calls = 0;
  auto list = std::make_unique<ObserverList<>>();
  Subscription moved;
  {
    Subscription original = list->Subscribe([&] { ++calls; });
    moved = std::move(original);
    EXPECT_FALSE(original.IsListening());
  }
  std::vector<Subscription> held;
  for (int i = 0; i < 8; ++i) held.push_back(list->Subscribe([&] { ++calls; }));
  list->Raise();
  EXPECT_EQ(calls, 9);
  held.erase(held.begin(), held.begin() + 4);
  list->Raise();
  EXPECT_EQ(calls, 14);

  list.reset();
  EXPECT_FALSE(moved.IsListening());
  for (const Subscription& s : held) EXPECT_FALSE(s.IsListening());
  moved.Reset();
  held.clear();
}

// A question asked by raising: the caller owns the answer, the listeners fill it in.
TEST(ObserverList, ListenersCanAnswerThroughAReference) {
  ObserverList<bool&> asked;
  auto ask = [&] {
    bool held = false;
    asked.Raise(held);
    return held;
  };
  EXPECT_FALSE(ask());
  bool down = true;
  Subscription answer = asked.Subscribe([&](bool& held) { held = held || down; });
  EXPECT_TRUE(ask());
  down = false;
  EXPECT_FALSE(ask());
}

}  // namespace
}  // namespace lumora
