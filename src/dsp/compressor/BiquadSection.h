#pragma once

namespace vqx::dsp
{
// The six coefficients of a second-order section. a1 and a2 carry the sign with which
// they are added: y = b0*x + b1*x1 + b2*x2 + a1*y1 + a2*y2. a0 is always 1.
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0;
};

// One second-order section, direct form I. Copying a section copies its coefficients
// only: the copy starts from rest.
struct alignas (16) BiquadSection
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

    BiquadSection() noexcept = default;
    BiquadSection (const BiquadSection& other) noexcept { copyCoefficientsFrom (other); }
    BiquadSection& operator= (const BiquadSection& other) noexcept
    {
        copyCoefficientsFrom (other);
        clearState();
        return *this;
    }
    ~BiquadSection() = default;

    // Changes the response, never the state.
    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0 = c.b0; b1 = c.b1; b2 = c.b2; a0 = c.a0; a1 = c.a1; a2 = c.a2;
    }

    BiquadCoefficients getCoefficients() const noexcept { return { b0, b1, b2, a0, a1, a2 }; }

    void copyCoefficientsFrom (const BiquadSection& other) noexcept { setCoefficients (other.getCoefficients()); }

    void copyStateFrom (const BiquadSection& other) noexcept
    {
        x1 = other.x1; x2 = other.x2; y1 = other.y1; y2 = other.y2;
    }

    void clearState() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    double processSample (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 + a1 * y1 + a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // Filters n samples in place; the state carries over to the next call.
    void process (double* samples, int n) noexcept
    {
        double sx1 = x1, sx2 = x2, sy1 = y1, sy2 = y2;
        for (int i = 0; i < n; ++i)
        {
            const double x = samples[i];
            const double y = b0 * x + b1 * sx1 + b2 * sx2 + a1 * sy1 + a2 * sy2;
            sx2 = sx1;
            sx1 = x;
            sy2 = sy1;
            sy1 = y;
            samples[i] = y;
        }
        x1 = sx1; x2 = sx2; y1 = sy1; y2 = sy2;
    }
};

// Output of a section settled on the constant input x, for prefilling a
// cascade; false when there is nothing to settle (x is 0 or a pole sits at DC).
template <typename Section>
inline bool settledOutput (const Section& sec, double x, double& y) noexcept
{
    const double den = 1.0 - sec.a1 - sec.a2;
    if (x == 0.0 || den == 0.0)
        return false;
    y = (sec.b0 + sec.b1 + sec.b2) * x / den;
    return true;
}

} // namespace vqx::dsp
