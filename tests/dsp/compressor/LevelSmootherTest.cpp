#include "dsp/compressor/FilterDesigns.h"
#include "dsp/compressor/LevelSmoother.h"
#include "dsp/compressor/MeterFollower.h"
#include "dsp/compressor/OnePole.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vqx::dsp
{
namespace
{
TEST (OnePole, DesignAndPassThrough)
{
    const auto p = onePole (0.1);
    EXPECT_DOUBLE_EQ (p.b0, 0.24523727525278555);
    EXPECT_EQ (p.b1, p.b0);
    EXPECT_DOUBLE_EQ (p.a1, 0.5095254494944289);

    for (const double f : { 0.5, 0.7 })
    {
        auto q = onePole (f);
        EXPECT_EQ (q.processSample (0.3), 0.3);
        EXPECT_EQ (q.processSample (-2.0), -2.0);
        BiquadSection s;
        s.setCoefficients (butterworth (f));
        EXPECT_EQ (s.processSample (0.3), 0.3);
        EXPECT_EQ (s.processSample (-2.0), -2.0);
    }

    // A design keeps the running state.
    auto r = onePole (0.01);
    r.processSample (1.0);
    const double y = r.y1;
    r.design (0.2);
    EXPECT_EQ (r.y1, y);
    EXPECT_EQ (r.x1, 1.0);
}

TEST (LevelSmoother, BlendWeightIsTheSmoothstepOverItsRange)
{
    const double a[8] = { 6435, -40040, 108108, -163800, 150150, -83160, 25740, -3432 };
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR (LevelSmoother::kBlendCoefficients[k] / (a[k] / std::pow (0.025, k + 8)), 1.0, 1e-14) << k;

    const LevelSmoother s;
    const struct { double v, weight, tolerance; } cases[] = {
        { -1.0, 0.0, 0.0 }, { -1e-12, 0.0, 0.0 }, { 0.0, 0.0, 0.0 }, { 0.0125, 0.5, 1e-10 },
        { 0.025, 1.0, 1e-10 }, { 0.0250001, 1.0, 0.0 }, { 3.0, 1.0, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (s.blendWeight (c.v), c.weight, c.tolerance) << c.v;

    double last = 0.0;
    for (int i = 1; i <= 1000; ++i)
    {
        const double u = i / 1000.0;
        double rule = 0.0;
        for (int k = 7; k >= 0; --k)
            rule = rule * u + a[k];
        rule *= std::pow (u, 8);
        const double w = s.blendWeight (0.025 * u);
        EXPECT_NEAR (w, rule, 1e-9) << u;
        EXPECT_GE (w, last - 1e-9);
        last = w;
    }
    EXPECT_EQ (s.blendWeight (std::nan ("")), 0.0);
}

struct SmootherFixture : ::testing::Test
{
    LevelSmoother s;
    void SetUp() override
    {
        s.riseBranch.design (0.01);
        s.fallBranch.design (0.001);
        s.attackCoefficient = alpha (0.01);
        s.releaseCoefficient = alpha (0.001);
    }
    double run (double x)
    {
        double v = x;
        s.process (&v, 1);
        return v;
    }
};

TEST_F (SmootherFixture, BranchChoiceFollowsTheDirectionOfTheInput)
{
    for (int i = 0; i < 5000; ++i)
        run (1.0);
    ASSERT_NEAR (s.state, 1.0, 1e-9);

    // A rise beyond the blend range uses only the rise branch.
    const double state = s.state;
    const double rise = s.riseBranch.b0 * 2.0 + s.riseBranch.b1 * 1.0 + s.riseBranch.a1 * state;
    EXPECT_EQ (run (2.0), rise);

    // Any fall uses only the fall branch, which continues from the blended output.
    const double fall = s.fallBranch.b0 * 0.2 + s.fallBranch.b1 * 2.0 + s.fallBranch.a1 * rise;
    EXPECT_EQ (run (0.2), fall);

    // A rise of exactly 0 counts as a fall.
    const double at = s.state;
    const double same = s.fallBranch.b0 * at + s.fallBranch.b1 * 0.2 + s.fallBranch.a1 * at;
    EXPECT_EQ (run (at), same);
}

TEST_F (SmootherFixture, FallInputGainSelectsWhereTheFallBranchHeads)
{
    // Without fall input the fall branch decays toward 0 whatever the input: while the
    // level is above the input, inputs 0 and 0.5 give the same path.
    s.fallInputGain = 0.0;
    for (int i = 0; i < 5000; ++i)
        run (1.0);
    LevelSmoother other = s;
    other.copyStateFrom (s);
    int falling = 0;
    for (; s.state > 0.5 + LevelSmoother::kBlendRange; ++falling)
    {
        const double a = run (0.5);
        double b = 0.0;
        other.process (&b, 1);
        ASSERT_EQ (a, b) << falling;
    }
    EXPECT_GT (falling, 50);
    // Once below the input, the rise branch holds the level within the blend range under it.
    double v = 0.0;
    for (int i = 0; i < 20000; ++i)
        v = run (0.5);
    EXPECT_LT (v, 0.5);
    EXPECT_GT (v, 0.5 - LevelSmoother::kBlendRange);

    // With fall input 1 the level follows the input down.
    s.fallInputGain = 1.0;
    for (int i = 0; i < 5000; ++i)
        run (1.0);
    for (int i = 0; i < 20000; ++i)
        v = run (0.5);
    EXPECT_NEAR (v, 0.5, 1e-9);
}

TEST (LevelSmoother, DualStageSteps)
{
    LevelSmoother s;
    s.attackCoefficient = alpha (0.01);
    s.releaseCoefficient = alpha (0.0005);
    s.slowAttackCoefficient = alpha (0.0002);
    s.slowReleaseCoefficient = alpha (0.0001);
    s.fastShare = 0.9;
    s.fallInputGain = 1.0;
    const double k1 = s.releaseCoefficient, c2 = s.slowReleaseCoefficient;

    // The sum of the stages follows a constant target; at rest they hold the shares of
    // the two release targets.
    double out = 0.0;
    for (int i = 0; i < 200000; ++i)
        out = s.dualStageStep (0.5);
    EXPECT_NEAR (out, 0.5, 1e-9);
    EXPECT_NEAR (s.slowState, 0.5 * k1 / (c2 + k1), 1e-6);
    EXPECT_NEAR (s.state, 0.5 * c2 / (c2 + k1), 1e-6);

    // First step of a rise: the slow stage follows t with c1, the fast stage covers the
    // share p of the rest with the attack coefficient.
    LevelSmoother r;
    r.attackCoefficient = 0.3;
    r.slowAttackCoefficient = 0.01;
    r.releaseCoefficient = 0.02;
    r.slowReleaseCoefficient = 0.001;
    r.fastShare = 0.9;
    r.fallInputGain = 1.0;
    const double first = r.dualStageStep (1.0);
    EXPECT_DOUBLE_EQ (r.slowState, 0.01);
    EXPECT_DOUBLE_EQ (r.state, 0.3 * 0.9 - 0.01);
    EXPECT_DOUBLE_EQ (first, 0.3 * 0.9);

    // Releasing toward a lower target: the sum reaches it.
    for (int i = 0; i < 400000; ++i)
        out = s.dualStageStep (0.1);
    EXPECT_NEAR (out, 0.1, 1e-9);

    // Without coupling both stages release toward 0.
    s.fallInputGain = 0.0;
    for (int i = 0; i < 400000; ++i)
        out = s.dualStageStep (0.0);
    EXPECT_NEAR (out, 0.0, 1e-9);
}

TEST (MeterFollower, JumpsUpAndFallsWithItsReleasePole)
{
    MeterFollower m;
    m.release.design (0.001);
    const double up[3] = { 0.2, 0.8, 0.5 };
    m.update (up, 2);
    EXPECT_EQ (m.value(), 0.8);

    m.update (up + 2, 1);
    const double expected = m.release.b0 * 0.5 + m.release.b1 * 0.8 + m.release.a1 * 0.8;
    EXPECT_EQ (m.value(), expected);
    EXPECT_GT (m.value(), 0.5);
    EXPECT_LT (m.value(), 0.8);

    MeterFollower inverted;
    inverted.invert = true;
    const double gain[1] = { 0.25 };
    inverted.update (gain, 1);
    EXPECT_EQ (inverted.value(), 0.75);
}
} // namespace
} // namespace vqx::dsp
