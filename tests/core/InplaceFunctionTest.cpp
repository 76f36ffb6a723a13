/*
 * Exercises InplaceFunction through copy, move, assignment, reset and call. A captured shared_ptr
 * serves as the gauge: its use count is one for the test's own pointer plus one for each live
 * callable holding the capture, so both a leaked and a doubly released capture change the number.
 * A counter inside the callable shows whether state travels with it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/InplaceFunction.h"

namespace {

using Append = engine::InplaceFunction<std::string(const std::string&), 64>;

// The capture's use count tells how many live copies of the callable hold it.
TEST(InplaceFunctionTest, CopiesMovesAndAssignmentsKeepEachCaptureAliveExactlyAsLongAsItsHolders) {
    auto suffix = std::make_shared<std::string>("!");
    {
        // The counter lives in the callable, so the digit in each result tells how many calls that
        // copy's lineage has made.
        Append original = [suffix, calls = 0](const std::string& s) mutable {
            return s + *suffix + std::to_string(++calls);
        };
        EXPECT_EQ(suffix.use_count(), 2);
        EXPECT_EQ(original("a"), "a!1");

        Append copy = original;
        EXPECT_EQ(suffix.use_count(), 3);
        EXPECT_EQ(copy("b"), "b!2") << "a copy takes the callable's state as it was";
        EXPECT_EQ(original("c"), "c!2") << "and changes only its own";

        Append moved = std::move(copy);
        EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): a moved-from function is empty
        EXPECT_EQ(suffix.use_count(), 3);
        EXPECT_EQ(moved("d"), "d!3");

        Append assigned = [](const std::string& s) { return s; };
        assigned = original;
        EXPECT_EQ(suffix.use_count(), 4);
        // Replacing the target releases the capture it held: of the four holders, the old one goes
        // and the moved one changes hands, leaving suffix, original and assigned.
        assigned = std::move(moved);
        EXPECT_EQ(suffix.use_count(), 3);
        assigned = nullptr;
        EXPECT_FALSE(assigned);
        EXPECT_EQ(suffix.use_count(), 2);
        assigned = original;
        const Append& self = assigned;  // through a reference, so the compiler does not flag the self-assignment
        assigned = self;
        EXPECT_EQ(assigned("e"), "e!3");
        EXPECT_EQ(suffix.use_count(), 3);
    }
    EXPECT_EQ(suffix.use_count(), 1);
}

TEST(InplaceFunctionTest, EmptyUntilGivenACallableAndCallsFunctionsAsWellAsLambdas) {
    engine::InplaceFunction<int(int, int), 16> f;
    EXPECT_FALSE(f);
    f = {};
    EXPECT_FALSE(f);
    // A captureless lambda converts to a plain function pointer, so this stores a pointer rather
    // than a closure.
    int (*add)(int, int) = [](int a, int b) { return a + b; };
    f = add;
    ASSERT_TRUE(f);
    EXPECT_EQ(f(2, 3), 5);
    std::vector<int> seen;
    engine::InplaceFunction<void(int), 16> record = [&seen](int v) { seen.push_back(v); };
    record(7);
    record(8);
    EXPECT_EQ(seen, (std::vector<int>{7, 8}));
}

}  // namespace
