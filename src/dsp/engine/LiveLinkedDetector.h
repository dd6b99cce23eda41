#pragma once

#include "dsp/compressor/TesmarCompressor.h"
#include "dsp/engine/StereoBiquadCascade.h"

namespace vqx::dsp
{
// The Live quality's side chain of a linked pair in one pass: the
// anti-image filter over n zero-stuffed stereo frames, then both detectors, giving
// the mean level of each frame in mean[0 ... n). The same numbers, bit for bit, as
// upFilter.process (stuffed, n) followed by TesmarCompressor::detectLinked; the
// stuffed frames stay as they are.
//
// The stages run skewed, each one frame behind the one before, so that one loop
// advances all of them and their recursions overlap; the filter sections sit in the
// lanes of AVX-512 vectors. Returns false, having changed nothing, where the CPU or
// the filters' shape has no such version; the caller then runs the stages one by one.
bool detectLinkedLive (StereoBiquadCascade& upFilter, TesmarCompressor& left, TesmarCompressor& right,
                       const double* stuffed, double inputGain, double* mean, int n) noexcept;

// Whether this build and CPU have the one-pass version.
bool hasOnePassLiveDetector() noexcept;
} // namespace vqx::dsp
