/*
 * Two generators with one seed are drawn in lockstep, so equal values at each step show replay,
 * and 2000 draws make it practically certain that both ends of Range(3, 7), 3 and 6, turn up.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, SeededSequencesReplayAndRangesHold) {
    Random a(42), b(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        sawMin |= x == 3;
        sawMaxMinusOne |= x == 6;
        float v = a.Value();
        EXPECT_EQ(v, b.Value());
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(a.Range(5, 5), 5);  // empty range
    EXPECT_EQ(a.Range(5, 2), 5);
}
