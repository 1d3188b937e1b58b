// Curve values at and between keys against figures worked out by hand from
// the Hermite basis h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s,
// h01 = -2s^3 + 3s^2, h11 = s^3 - s^2 (value = h00 v0 + h10 dt out0 +
// h01 v1 + h11 dt in1).
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;
using nlohmann::json;

namespace {

constexpr float kTol = 1e-5f;

// The button's default pop: (0, 1, slopes 1/1), (0.1, 1.2), (1, 1, slopes -0.5/-0.5).
AnimationCurve ButtonScale() {
    return AnimationCurve({{0, 1, 1, 1}, {0.1f, 1.2f, 0, 0}, {1, 1, -0.5f, -0.5f}});
}

TEST(AnimationCurve, HermiteValuesAtAndBetweenKeys) {
    const AnimationCurve scale = ButtonScale();
    // The highlight fade: (0, 1), (0.5, 0, in -0.5, out 0), (1, 0).
    const AnimationCurve highlight({{0, 1, 0, 0}, {0.5f, 0, -0.5f, 0}, {1, 0, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    };
    const Case cases[] = {
        {&scale, 0.0f, 1.0f},           // on a key
        {&scale, 0.1f, 1.2f},           // on a key
        {&scale, 1.0f, 1.0f},           // on the last key
        {&scale, 0.05f, 1.1125f},       // s = 0.5: 0.5*1 + 0.125*0.1*1 + 0.5*1.2
        {&scale, 0.55f, 1.15625f},      // s = 0.5: 0.6 + 0.5 + (-0.125)*0.9*(-0.5)
        {&scale, -3.0f, 1.0f},          // held before the first key
        {&scale, 7.0f, 1.0f},           // held after the last key
        {&highlight, 0.25f, 0.53125f},  // 0.5*1 + (-0.125)*0.5*(-0.5)
        {&highlight, 0.75f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, kTol);
    }
}

TEST(AnimationCurve, FactoriesGiveTheUsualShapes) {
    const AnimationCurve line = AnimationCurve::Linear(1, 0, 3, 10);
    EXPECT_NEAR(line.Evaluate(1.5f), 2.5f, kTol);
    EXPECT_NEAR(line.Evaluate(2.0f), 5.0f, kTol);
    EXPECT_NEAR(line.Evaluate(2.9f), 9.5f, kTol);
    EXPECT_FLOAT_EQ(line.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(4), 10);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, kTol);  // h01(0.25)
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, kTol);
    EXPECT_NEAR(ease.Evaluate(0.75f), 0.84375f, kTol);
    // Flat at both ends: tiny steps near the ends move far less than linear.
    EXPECT_LT(ease.Evaluate(0.01f), 0.001f);

    const AnimationCurve flat = AnimationCurve::Constant(0, 2, 4.5f);
    for (float t : {-1.0f, 0.0f, 0.7f, 2.0f, 9.0f}) EXPECT_FLOAT_EQ(flat.Evaluate(t), 4.5f);
}

TEST(AnimationCurve, DegenerateCurvesStaySane) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{2, 7, 0, 0}}).Evaluate(-5), 7);
    EXPECT_FLOAT_EQ(AnimationCurve({{2, 7, 0, 0}}).Evaluate(5), 7);

    // NaN time reads the first value instead of walking off the key array.
    EXPECT_FLOAT_EQ(ButtonScale().Evaluate(std::numeric_limits<float>::quiet_NaN()), 1);

    // Keys given out of order are sorted.
    const AnimationCurve shuffled({{1, 10, 10, 10}, {0, 0, 10, 10}});
    EXPECT_NEAR(shuffled.Evaluate(0.5f), 5, kTol);

    // Two keys at one time: an instant jump.
    const AnimationCurve jump({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
    EXPECT_FLOAT_EQ(jump.Evaluate(0.99f), 0);
    EXPECT_FLOAT_EQ(jump.Evaluate(1.01f), 5);

    // An infinite slope holds the value up to the next key.
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0, 1, 0, inf}, {1, 3, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.999f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 3);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndReplacesSameTime) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey({1, 1, 0, 0}), 0);
    EXPECT_EQ(c.AddKey({0, 0, 0, 0}), 0);
    EXPECT_EQ(c.AddKey({2, 2, 0, 0}), 2);
    EXPECT_EQ(c.AddKey({1, 9, 0, 0}), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[1].value, 9);
}

TEST(AnimationCurveJson, ReadsEveryKeyForm) {
    const char* forms[] = {
        R"({"keys": [[0, 1, 1, 1], [0.1, 1.2], [1, 1, -0.5, -0.5]]})",
        R"([[0, 1, 1, 1], [0.1, 1.2, 0, 0], [1, 1, -0.5, -0.5]])",
        R"({"keys": [{"time": 0, "value": 1, "inTangent": 1, "outTangent": 1},
                     {"time": 0.1, "value": 1.2},
                     {"time": 1, "value": 1, "inTangent": -0.5, "outTangent": -0.5}]})",
    };
    for (const char* text : forms) {
        SCOPED_TRACE(text);
        std::string error;
        auto curve = AnimationCurve::FromJson(json::parse(text), &error);
        ASSERT_TRUE(curve) << error;
        EXPECT_EQ(*curve, ButtonScale());
    }
}

TEST(AnimationCurveJson, RoundTripsIncludingSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve original({{0, 1, 0, inf}, {0.5f, 2, -inf, 0.25f}, {1, 0, 0, 0}});
    const json written = original.ToJson();
    auto back = AnimationCurve::FromJson(json::parse(written.dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
}

TEST(AnimationCurveJson, RejectsMalformedCurvesWithAReason) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"keys": [[0]]})", "keys/0"},
        {R"({"keys": [[0, 1, 2]]})", "keys/0"},
        {R"({"keys": [[0, "one"]]})", "finite"},
        {R"({"keys": [[0, 1], [1, 2, "up", 0]]})", "keys/1"},
        {R"({"keys": [{"time": 0}]})", "value"},
        {R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})", "slope"},
        {R"({"keys": [[0, 1]], "wrap": "loop"})", "wrap"},
        {R"({"points": []})", "points"},
        {R"("linear")", "array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        json doc = json::parse(c.text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        EXPECT_FALSE(AnimationCurve::FromJson(doc, &error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace
