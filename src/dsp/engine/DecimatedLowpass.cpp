/*
 * Rebuilds a cascade of four biquad sections as four complex first-order modes in parallel, then
 * steps them F input frames at a time to give one output per step. design() finds one pole per
 * section and the partial-fraction residues. It checks the modal form against the cascade's own
 * impulse response, and only then fills the step, input and output tables and sets factor.
 * process() dispatches to run<F>, which updates state in vector lanes; that state carries over
 * between calls. While factor is 0, process() writes nothing.
 */
#include "dsp/engine/DecimatedLowpass.h"

#include "dsp/compressor/TargetClones.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vqx::dsp
{
namespace
{
using Real = long double;
using Complex = std::complex<Real>;
constexpr int kSections = DecimatedLowpass::kSections;

// Evaluates b0 + b1 z⁻¹ + b2 z⁻² by Horner's rule in u = 1/z.
Complex numeratorAt (const BiquadCoefficients& s, Complex z)
{
    const Complex u = Real (1) / z;
    return Real (s.b0) + u * (Real (s.b1) + u * Real (s.b2));
}

// The a coefficients are added in the recursion, so the denominator is 1 − a1 z⁻¹ − a2 z⁻².
Complex denominatorAt (const BiquadCoefficients& s, Complex z)
{
    const Complex u = Real (1) / z;
    return Real (1) - u * (Real (s.a1) + u * Real (s.a2));
}

// Largest difference between the cascade's and the modes' impulse responses,
// relative to the largest sample: the design's own check.
Real modalError (const BiquadCoefficients (&sections)[kSections], const Complex (&pole)[kSections],
                 const Complex (&residue)[kSections], Real direct)
{
    // The reference cascade is built locally, so it starts from zero state whatever the members
    // hold.
    BiquadSection cascade[kSections];
    for (int k = 0; k < kSections; ++k)
        cascade[k].setCoefficients (sections[k]);
    Complex w[kSections] {};
    Real worst = 0, largest = 0;
    for (int n = 0; n < 512; ++n)
    {
        const double input = n == 0 ? 1.0 : 0.0;
        double u = input;
        for (BiquadSection& section : cascade)
            u = section.processSample (u);
        Real modal = direct * input;
        for (int k = 0; k < kSections; ++k)
        {
            // Each mode runs w = p·w + x. Adding direct·x and 2·Re(r·w) over the modes should
            // reproduce the cascade's output.
            w[k] = pole[k] * w[k] + Real (input);
            modal += 2 * std::real (residue[k] * w[k]);
        }
        worst = std::max (worst, std::abs (modal - u));
        largest = std::max (largest, std::abs (Real (u)));
    }
    // The error is relative to the largest sample. An all-zero response returns 1, which fails the
    // 1e-9 test.
    return largest > 0 ? worst / largest : 1;
}
} // namespace

void DecimatedLowpass::design (const BiquadCoefficients (&sections)[kSections], int newFactor) noexcept
{
    // Clearing factor first means every early return below leaves isReady() false and process()
    // inert.
    factor = 0;
    if (newFactor != 2 && newFactor != 4)
        return;

    // One pole of each section's conjugate pair: z^2 - a1 z - a2 = 0 (a1, a2 are added).
    Complex pole[kSections];
    for (int k = 0; k < kSections; ++k)
    {
        const Real a1 = sections[k].a1, a2 = sections[k].a2;
        // These are the roots of z² − a1 z − a2, so a negative discriminant means a complex pair.
        // For example, a1 = 1 and a2 = −0.5 give −1, and the pole is 0.5 + 0.5i with magnitude
        // about 0.707.
        const Real discriminant = a1 * a1 + 4 * a2;
        if (! (discriminant < 0))
            return;
        pole[k] = Complex (a1 / 2, std::sqrt (-discriminant) / 2);
        // The negated test also rejects NaN as well as poles on or outside the unit circle.
        if (! (std::abs (pole[k]) < 1))
            return;
        // Poles that coincide have no simple partial fraction, so nearly equal ones are refused.
        for (int j = 0; j < k; ++j)
            if (std::abs (pole[k] - pole[j]) < Real (1e-6))
                return;
    }

    // H(z) = direct + sum over all eight poles of r / (1 - p/z); conjugate poles have
    // conjugate residues, so the four upper ones give the output as 2 Re (...).
    Complex residue[kSections];
    Real direct0 = 1;
    for (int k = 0; k < kSections; ++k)
    {
        const Complex p = pole[k];
        // Section k's denominator factors as (1 − p/z)(1 − p̄/z). Removing the first factor leaves
        // 1 − p̄/p at z = p. The residue is therefore section k's numerator over that, times every
        // other section's full response at p.
        Complex r = numeratorAt (sections[k], p) / (Real (1) - std::conj (p) / p);
        for (int j = 0; j < kSections; ++j)
            if (j != k)
                r *= numeratorAt (sections[j], p) / denominatorAt (sections[j], p);
        residue[k] = r;
        direct0 *= sections[k].b0;
    }
    // As z goes to infinity, each r/(1 − p/z) tends to r and the cascade tends to the product of
    // the b0 values. The constant term is that product minus the sum of all eight residues.
    Real d = direct0;
    for (const Complex& r : residue)
        d -= 2 * std::real (r);
    // The negated comparison also rejects a NaN error.
    if (! (modalError (sections, pole, residue, d) < Real (1e-9)))
        return;

    for (int k = 0; k < kSections; ++k)
    {
        const int re = 2 * k, im = re + 1;
        const Complex p = pole[k];
        const Complex stepPole = std::pow (p, newFactor);
        // Multiplying by P = p^F sends (re, im) to (Pr·re − Pi·im, Pr·im + Pi·re). With the
        // swapped lanes holding (im, re), the real lane needs −Pi and the imaginary lane needs
        // +Pi.
        stepReal[re] = stepReal[im] = static_cast<double> (stepPole.real());
        stepImag[re] = static_cast<double> (-stepPole.imag());
        stepImag[im] = static_cast<double> (stepPole.imag());
        for (int j = 0; j < kMaxFactor; ++j)
        {
            // After F frames, frame j has been multiplied by the pole F − 1 − j more times.
            // Columns at or beyond the factor are zero.
            const Complex c = j < newFactor ? std::pow (p, newFactor - 1 - j) : Complex (0);
            inputColumns[j][re] = static_cast<double> (c.real());
            inputColumns[j][im] = static_cast<double> (c.imag());
        }
        // Output at a frame: d x + 2 Re (r (p w + x)) summed over the modes, whose x
        // terms add up to the product of the sections' b0.
        const Complex q = residue[k] * p;
        // 2·Re(q·w) = 2·q.re·w.re − 2·q.im·w.im, hence the sign on the imaginary lane.
        outputRow[re] = static_cast<double> (2 * q.real());
        outputRow[im] = static_cast<double> (-2 * q.imag());
    }
    // The stored direct is the product of the b0 values, not d. The x terms of the residues are
    // folded into it, as the output at the step's first frame needs.
    direct = static_cast<double> (direct0);
    factor = newFactor;
}

void DecimatedLowpass::clearState() noexcept
{
    std::fill (state, state + kLanes, 0.0);
}

template <int Factor>
VQX_ALWAYS_INLINE void DecimatedLowpass::run (const double* x, double* out, int steps) noexcept
{
    // GCC vector extensions give eight double lanes: four modes, each with a real and an imaginary
    // part.
    typedef double V __attribute__ ((vector_size (kLanes * sizeof (double))));
    typedef long long Index __attribute__ ((vector_size (kLanes * sizeof (double))));
    V w, stepRe, stepIm, in0, in1, in2, in3, row;
    __builtin_memcpy (&w, state, sizeof w);
    __builtin_memcpy (&stepRe, stepReal, sizeof w);
    __builtin_memcpy (&stepIm, stepImag, sizeof w);
    __builtin_memcpy (&in0, inputColumns[0], sizeof w);
    __builtin_memcpy (&in1, inputColumns[1], sizeof w);
    __builtin_memcpy (&in2, inputColumns[2], sizeof w);
    __builtin_memcpy (&in3, inputColumns[3], sizeof w);
    __builtin_memcpy (&row, outputRow, sizeof w);
    for (int i = 0; i < steps; ++i)
    {
        const double* xs = x + Factor * i;
        const V o = row * w;
        out[i] = direct * xs[0] + (((o[0] + o[1]) + (o[2] + o[3])) + ((o[4] + o[5]) + (o[6] + o[7])));
        // The inputs' share is off the step-to-step path.
        V inputs;
        if constexpr (Factor == 4)
            inputs = (in0 * xs[0] + in1 * xs[1]) + (in2 * xs[2] + in3 * xs[3]);
        else
            inputs = in0 * xs[0] + in1 * xs[1];
        // Exchanges each mode's real and imaginary lanes for the cross terms of the complex
        // multiply.
        const V swapped = __builtin_shuffle (w, Index { 1, 0, 3, 2, 5, 4, 7, 6 });
        w = (stepRe * w + stepIm * swapped) + inputs;
    }
    __builtin_memcpy (state, &w, sizeof w);
}

VQX_TARGET_CLONES
void DecimatedLowpass::process (const double* x, double* out, int n) noexcept
{
    // Integer division drops trailing frames that do not fill a step. With factor 0, out is left
    // untouched.
    if (factor == 4)
        run<4> (x, out, n / 4);
    else if (factor == 2)
        run<2> (x, out, n / 2);
}
} // namespace vqx::dsp
