/*
 * Checks that a handler lives exactly as long as the subscription object returned for it, through
 * scope end, move and reset. The harder cases are handlers that change the list while the event is
 * being raised, and an event destroyed before its subscription.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/event.h"

namespace trackway::testing {
namespace {

TEST(EventTest, ASubscriptionRemovesItsHandlerWhenItGoes) {
  Event<int> event;
  std::vector<int> seen;
  {
    EventSubscription sub = event.Subscribe([&](int v) { seen.push_back(v); });
    event.Invoke(1);
    EXPECT_EQ(event.subscriberCount(), 1u);
  }
  event.Invoke(2);
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(event.subscriberCount(), 0u);

  // Moving a subscription moves the duty to remove; the moved-from one removes nothing.
  EventSubscription outer;
  {
    EventSubscription inner = event.Subscribe([&](int v) { seen.push_back(v * 10); });
    outer = std::move(inner);
  }
  event.Invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 30}));
  outer.reset();
  EXPECT_FALSE(outer);
  event.Invoke(4);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(EventTest, HandlersMayRemoveAndAddHandlersWhileItIsRaised) {
  Event<> event;
  std::vector<std::string> calls;
  EventSubscription second;
  EventSubscription added;
  EventSubscription first = event.Subscribe([&] {
    calls.push_back("first");
    second.reset();  // removed before its turn: not called
    added = event.Subscribe([&] { calls.push_back("added"); });
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Invoke();
  // added joined during the raise, so its first call comes with the next one.
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  calls.clear();
  // first must go before the second raise, or it would run again and replace added.
  first.reset();
  event.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"added"});
}

TEST(EventTest, AnEventThatGoesFirstLeavesItsSubscriptionsHarmless) {
  EventSubscription sub;
  {
    Event<> event;
    sub = event.Subscribe([] {});
  }
  // The subscription tests true until it is reset, even with its event gone.
  EXPECT_TRUE(sub);
  sub.reset();  // nothing left to remove from
  EXPECT_FALSE(sub);
}

}  // namespace
}  // namespace trackway::testing
