/*
 * Checks how Event calls its handlers when the list changes during a raise, how object-and-method
 * pairs are matched on removal, and what happens once a subscribed component is destroyed. The
 * handlers mostly append to a vector local to the test, so one comparison covers which ones ran,
 * how often and in what order. The last test needs the engine fixture, since its listener is a
 * component that must be destroyed by a running frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "tests/support/HeadlessFixture.h"

using engine::Event;

namespace {

struct Listener {
    std::vector<int>* calls;
    int id;
    // The id fills the hundreds, so one number tells who was called and with what: listener 2
    // raised with 5 gives 205.
    void OnValue(int v) { calls->push_back(id * 100 + v); }
};

TEST(EventTest, RaiseWithNoSubscriberDoesNothing) {
    Event<int> e;
    e.Raise(1);
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, UnsubscribingDuringARaiseDoesNotChangeThatRaise) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and reads it only during
    // Raise, after the second Subscribe has filled it.
    Event<int>::Token second = 0;
    e.Subscribe([&](int) {
        calls.push_back("first");
        e.Unsubscribe(second);
        e.Subscribe([&](int) { calls.push_back("late"); });
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    e.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // This raise starts from the changed list. Its first handler adds yet another "late", which
    // again has to wait, so "late" appears once.
    e.Raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

// A raise from inside a handler sees the list as it is then: without what was removed, with
// what was added; the outer raise goes on with the list it started with.
TEST(EventTest, ARaiseInsideAHandlerSeesTheChangesMadeBeforeIt) {
    Event<int> e;
    std::vector<std::string> calls;
    Event<int>::Token removed = 0;
    e.Subscribe([&](int depth) {
        calls.push_back("first " + std::to_string(depth));
        // Ends the recursion: the nested raise calls this handler again with depth 1.
        if (depth > 0) return;
        e.Unsubscribe(removed);
        e.Subscribe([&](int d) { calls.push_back("added " + std::to_string(d)); });
        e.Raise(1);
    });
    removed = e.Subscribe([&](int d) { calls.push_back("removed " + std::to_string(d)); });
    e.Raise(0);
    // The nested raise runs to its end before the outer one goes on. The outer one still calls
    // "removed", and there is no "added 0" because that handler joined after it began.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0", "first 1", "added 1", "removed 0"}));
    EXPECT_EQ(e.Count(), 2u);
    calls.clear();
    e.Clear();
    e.Raise(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, APairSubscribedTwiceIsCalledTwiceAndRemovedOneAtATime) {
    std::vector<int> calls;
    Listener a{&calls, 1};
    Listener b{&calls, 2};
    Event<int> e;
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Raise(5);
    EXPECT_EQ(calls, (std::vector<int>{105, 205, 105}));
    calls.clear();
    // The list is a, b, a. The order 106, 206 afterwards shows that the later of the two equal
    // entries is the one taken away.
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Raise(6);
    EXPECT_EQ(calls, (std::vector<int>{106, 206}));
    calls.clear();
    e.Unsubscribe(&a, &Listener::OnValue);
    e.Unsubscribe(&a, &Listener::OnValue);  // nothing left to remove: harmless
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<int>{207}));
}

class Counter : public engine::Component {
public:
    int hits = 0;
    void Hit(int) { ++hits; }
};

class EventOwnerTest : public testing_support::HeadlessFixture {};

TEST_F(EventOwnerTest, AComponentDestroyedWithoutUnsubscribingIsSkipped) {
    LoadScene(R"({"objects": [{"id": "a"}]})");
    auto* counter = Find("a")->AddComponent<Counter>();
    Event<int> e;
    e.Subscribe(counter, &Counter::Hit);
    e.Raise(1);
    EXPECT_EQ(counter->hits, 1);
    engine::Destroy(&counter->Owner());
    // Destroy takes effect at the end of a frame, so one has to pass before the component is gone.
    Step(1);
    e.Raise(2);  // would touch freed memory if it were called
    SUCCEED();
}

}  // namespace
