// Phase-sum kernel shared by every instruction set. Included by one source per
// instruction set, after that source has defined `Vec` (width, zero, set1,
// load, store, add, mulAdd) inside its target region; never included elsewhere.
//
// Each output keeps two accumulators, one for the even and one for the odd tap
// pairs, added at the end: the same order for every output, so an output's value
// does not depend on which group of vectors or which block computed it.
template <int W>
void phaseSums (const double* x, const double* halfTaps, int halfCount, int n, int count, double* sums) noexcept
{
    constexpr int perVector = Vec::width / W;
    constexpr int step = Vec::width;
    const int last = n - 1;
    const int pairs = halfCount & ~1;
    int j = 0;
    // Four vectors side by side while the fourth still holds an output.
    for (; j + 3 * perVector < count; j += 4 * perVector)
    {
        auto e0 = Vec::zero(), e1 = Vec::zero(), e2 = Vec::zero(), e3 = Vec::zero();
        auto o0 = Vec::zero(), o1 = Vec::zero(), o2 = Vec::zero(), o3 = Vec::zero();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        int k = 0;
        for (; k < pairs; k += 2, lo += 2 * W, hi -= 2 * W)
        {
            const auto t = Vec::set1 (halfTaps[k]);
            const auto u = Vec::set1 (halfTaps[k + 1]);
            e0 = Vec::mulAdd (t, Vec::add (Vec::load (lo), Vec::load (hi)), e0);
            e1 = Vec::mulAdd (t, Vec::add (Vec::load (lo + step), Vec::load (hi + step)), e1);
            e2 = Vec::mulAdd (t, Vec::add (Vec::load (lo + 2 * step), Vec::load (hi + 2 * step)), e2);
            e3 = Vec::mulAdd (t, Vec::add (Vec::load (lo + 3 * step), Vec::load (hi + 3 * step)), e3);
            o0 = Vec::mulAdd (u, Vec::add (Vec::load (lo + W), Vec::load (hi - W)), o0);
            o1 = Vec::mulAdd (u, Vec::add (Vec::load (lo + W + step), Vec::load (hi - W + step)), o1);
            o2 = Vec::mulAdd (u, Vec::add (Vec::load (lo + W + 2 * step), Vec::load (hi - W + 2 * step)), o2);
            o3 = Vec::mulAdd (u, Vec::add (Vec::load (lo + W + 3 * step), Vec::load (hi - W + 3 * step)), o3);
        }
        if (k < halfCount)
        {
            const auto t = Vec::set1 (halfTaps[k]);
            e0 = Vec::mulAdd (t, Vec::add (Vec::load (lo), Vec::load (hi)), e0);
            e1 = Vec::mulAdd (t, Vec::add (Vec::load (lo + step), Vec::load (hi + step)), e1);
            e2 = Vec::mulAdd (t, Vec::add (Vec::load (lo + 2 * step), Vec::load (hi + 2 * step)), e2);
            e3 = Vec::mulAdd (t, Vec::add (Vec::load (lo + 3 * step), Vec::load (hi + 3 * step)), e3);
        }
        Vec::store (sums + j * W, Vec::add (e0, o0));
        Vec::store (sums + j * W + step, Vec::add (e1, o1));
        Vec::store (sums + j * W + 2 * step, Vec::add (e2, o2));
        Vec::store (sums + j * W + 3 * step, Vec::add (e3, o3));
    }
    for (; j < count; j += perVector)
    {
        auto e0 = Vec::zero(), o0 = Vec::zero();
        const double* lo = x + j * W;
        const double* hi = x + (j + last) * W;
        int k = 0;
        for (; k < pairs; k += 2, lo += 2 * W, hi -= 2 * W)
        {
            e0 = Vec::mulAdd (Vec::set1 (halfTaps[k]), Vec::add (Vec::load (lo), Vec::load (hi)), e0);
            o0 = Vec::mulAdd (Vec::set1 (halfTaps[k + 1]), Vec::add (Vec::load (lo + W), Vec::load (hi - W)), o0);
        }
        if (k < halfCount)
            e0 = Vec::mulAdd (Vec::set1 (halfTaps[k]), Vec::add (Vec::load (lo), Vec::load (hi)), e0);
        Vec::store (sums + j * W, Vec::add (e0, o0));
    }
}

void stereoSums (const double* x, const double* t, int h, int n, int count, double* sums) noexcept
{
    phaseSums<2> (x, t, h, n, count, sums);
}

void monoSums (const double* x, const double* t, int h, int n, int count, double* sums) noexcept
{
    phaseSums<1> (x, t, h, n, count, sums);
}
