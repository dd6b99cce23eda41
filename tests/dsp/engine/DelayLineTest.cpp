/*
 * Tests DelayLine and StereoDelayLine through process, setLength, clear and reserve: every sample
 * written comes back out exactly length samples later, however the input is split into calls. A
 * table-driven suite checks what a resize keeps: the newest entries, still at their distance from
 * the output, with zeros where a longer line has no history. Other cases cover setting the same
 * length, zero length as pass-through, clear, frame-wise stereo delay, and that resizing within a
 * reserved capacity allocates nothing on a thread marked as audio.
 */
#include "dsp/engine/DelayLine.h"
#include "support/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <vector>

using vqx::dsp::DelayLine;
using vqx::dsp::StereoDelayLine;

namespace
{
// Takes the samples by value, so the in-place processing works on a copy that is returned and the
// caller's vector is left as it was.
std::vector<double> run (DelayLine& line, std::vector<double> samples)
{
    line.process (samples.data(), static_cast<int> (samples.size()));
    return samples;
}

// A line of length 3 fed s1, s2, s3 (s3 newest), then resized: the next
// outputs show which entries survived and where they sit.
struct ResizeCase
{
    // newLength is the length set after the three samples; next lists the outputs expected when
    // that many zeros are fed afterwards.
    unsigned newLength;
    std::vector<double> next;
};

class DelayLineResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P (DelayLineResize, KeepsNewestEntriesAtTheirDistance)
{
    // Each warm-up count leaves the write position at a different place when 1, 2, 3 arrive, so a
    // resize must give the same result wherever the newest entry sits in the ring.
    for (unsigned fill : { 0u, 1u, 2u }) // different write positions before the resize
    {
        DelayLine line;
        line.setLength (3);
        std::vector<double> warm (fill, 9.0);
        run (line, warm);
        run (line, { 1.0, 2.0, 3.0 });

        line.setLength (GetParam().newLength);
        const auto& expected = GetParam().next;
        EXPECT_EQ (run (line, std::vector<double> (expected.size(), 0.0)), expected) << "fill " << fill;
    }
}

// Growing 3 to 5 puts two zeros ahead of 1, 2, 3, so each entry keeps its distance from the
// output; shrinking to 2 drops the oldest (1), and to 1 keeps only 3; at 40 the three kept entries
// lie beyond the 37 zeros checked.
INSTANTIATE_TEST_SUITE_P (Table, DelayLineResize,
                          ::testing::Values (ResizeCase { 3, { 1.0, 2.0, 3.0 } },
                                             ResizeCase { 5, { 0.0, 0.0, 1.0, 2.0, 3.0 } },
                                             ResizeCase { 2, { 2.0, 3.0 } },
                                             ResizeCase { 1, { 3.0 } },
                                             ResizeCase { 40, std::vector<double> (37, 0.0) }));

TEST (DelayLine, SameLengthKeepsContentsAndPosition)
{
    DelayLine line;
    line.setLength (4);
    run (line, { 1.0, 2.0 });
    // Setting the length the line already has must change nothing: the position stays, and the
    // four outputs that follow are two zeros, then 1 and 2.
    const auto position = line.getPosition();
    line.setLength (4);
    EXPECT_EQ (line.getPosition(), position);
    EXPECT_EQ (run (line, { 0.0, 0.0, 0.0, 0.0 }), (std::vector<double> { 0.0, 0.0, 1.0, 2.0 }));
}

TEST (DelayLine, ZeroLengthPassesThroughAndShrinkToZeroForgets)
{
    DelayLine line;
    // A default-constructed line has length zero and returns its input unchanged.
    EXPECT_EQ (run (line, { 1.0, 2.0 }), (std::vector<double> { 1.0, 2.0 }));

    line.setLength (2);
    run (line, { 5.0, 6.0 });
    // Shrinking to zero discards 5 and 6, so growing back to 2 yields zeros rather than the old
    // samples.
    line.setLength (0);
    EXPECT_EQ (run (line, { 1.0 }), (std::vector<double> { 1.0 }));
    line.setLength (2);
    EXPECT_EQ (run (line, { 0.0, 0.0 }), (std::vector<double> { 0.0, 0.0 }));
}

TEST (DelayLine, DelaysByLengthWhateverTheChunking)
{
    DelayLine line;
    line.setLength (7);
    std::vector<double> out;
    double next = 1.0;
    // Chunks include 1, a zero-length call and 32, longer than the length 7, so wrap-around within
    // one call and across calls is exercised.
    for (int chunk : { 1, 5, 32, 3, 7, 0, 13 })
    {
        std::vector<double> in;
        for (int i = 0; i < chunk; ++i)
            in.push_back (next++);
        const auto o = run (line, in);
        out.insert (out.end(), o.begin(), o.end());
    }
    // The input counts 1, 2, 3, ..., so output i is zero for the first 7 and i - 6 after; output
    // 7, for example, is input 1.
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ (out[i], i < 7 ? 0.0 : static_cast<double> (i - 6)) << i;
}

TEST (DelayLine, ClearKeepsLength)
{
    DelayLine line;
    line.setLength (3);
    run (line, { 1.0, 2.0 });
    // clear zeroes the stored samples but keeps length 3, so the 4 fed next reappears as the
    // fourth output.
    line.clear();
    EXPECT_EQ (line.getLength(), 3u);
    EXPECT_EQ (run (line, { 4.0, 0.0, 0.0, 0.0 }), (std::vector<double> { 0.0, 0.0, 0.0, 4.0 }));
}

TEST (StereoDelayLine, DelaysFramesAndResizesByFrames)
{
    StereoDelayLine line;
    line.setLength (2);
    std::vector<double> frames { 1.0, -1.0, 2.0, -2.0, 3.0, -3.0 };
    // The count is in frames: 3 interleaved frames through a 2-frame delay let only frame 1 (1,
    // -1) out, after two zero frames.
    line.process (frames.data(), 3);
    EXPECT_EQ (frames, (std::vector<double> { 0.0, 0.0, 0.0, 0.0, 1.0, -1.0 }));

    // Newest frames 2 and 3 stay in order when the line grows.
    line.setLength (4);
    std::vector<double> next (8, 0.0);
    line.process (next.data(), 4);
    EXPECT_EQ (next, (std::vector<double> { 0.0, 0.0, 0.0, 0.0, 2.0, -2.0, 3.0, -3.0 }));
}

TEST (DelayLine, ResizingWithinReserveDoesNotAllocate)
{
    if (! vqx::rt::isAvailable())
        GTEST_SKIP() << "allocation counter unavailable";

    StereoDelayLine line;
    // Reserving 184 frames up front is what lets every later setLength up to that capacity run
    // without touching the heap.
    line.reserve (184);
    std::vector<double> block (64, 0.5);
    vqx::rt::resetCounts();
    {
        vqx::rt::ScopedAudioThread audio;
        // Lengths jump to the capacity, to zero, to small and large values, each followed by a
        // 32-frame block, all inside the scope that marks this thread as audio.
        for (unsigned length : { 184u, 0u, 25u, 171u, 184u, 1u })
        {
            line.setLength (length);
            line.process (block.data(), 32);
        }
    }
    EXPECT_EQ (vqx::rt::getCounts().allocations, 0);
    // The capacity must still be the reserved 184: no setLength grew or reallocated it.
    EXPECT_EQ (line.getCapacity(), 184u);
}
} // namespace
