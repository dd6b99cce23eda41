#pragma once

#include <array>
#include <cstddef>

// Which of the product's controls are dimmed (shown at alpha 0.3, never
// disabled) because they have no effect in the current state. Pure; the
// editor's updateControlStates() feeds it once per frame.
namespace ControlDimming
{
constexpr float dimmedAlpha = 0.3f; // stored by the library as transparency 178 of 255

enum Control
{
    scHPButton,
    threshold,
    ratio,
    knee,
    attack,
    release,
    dryMix,
    delta,
    alphaSigma,
    legend,
    stereoType,
    makeup,
    output,
    sideChain,
    scHPSlider,
    numControls
};

struct Inputs
{
    bool bypassButtonOn = false;
    bool hostBypass = false;     // the host runs us bypassed
    bool delta = false;          // DeltaMode on
    bool forcedMono = false;     // a mono main bus while StereoMode is Stereo
    bool sideChainActive = false;
    bool scHPButtonOn = false;
};

// Either bypass counts; the host's is asked only while the button is off.
inline bool isBypassed (const Inputs& in) { return in.bypassButtonOn || in.hostBypass; }

inline std::array<bool, numControls> dimmedControls (const Inputs& in)
{
    const bool bypassed = isBypassed (in);
    std::array<bool, numControls> d {};
    for (auto c : { scHPButton, threshold, ratio, knee, attack, release, dryMix, delta, alphaSigma, legend })
        d[c] = bypassed;
    d[stereoType] = bypassed || in.forcedMono;
    d[makeup] = d[output] = bypassed || in.delta;
    d[sideChain] = ! in.sideChainActive; // also while bypassed
    d[scHPSlider] = bypassed || ! in.scHPButtonOn;
    return d;
}

inline float alphaFor (bool dimmed) { return dimmed ? dimmedAlpha : 1.0f; }
} // namespace ControlDimming
