#pragma once

#include <cstddef>

// Element-wise helpers over double arrays with the operand order and strides of the
// vector library the signal path was first written against. Note vDSP_vsubD: the
// result is the SECOND operand minus the FIRST (c = b - a); the delta signal relies on it.
namespace vqx::dsp
{
namespace vector_detail
{
template <typename Op>
inline void apply (const double* a, std::ptrdiff_t strideA, const double* b, std::ptrdiff_t strideB, double* c,
                   std::ptrdiff_t strideC, std::size_t n, Op op) noexcept
{
    if (strideA == 1 && strideB == 1 && strideC == 1)
    {
        for (std::size_t i = 0; i < n; ++i)
            c[i] = op (a[i], b[i]);
        return;
    }
    for (std::size_t i = 0; i < n; ++i, a += strideA, b += strideB, c += strideC)
        *c = op (*a, *b);
}
} // namespace vector_detail

// c[i] = a[i] + b[i]
inline void vDSP_vaddD (const double* a, std::ptrdiff_t strideA, const double* b, std::ptrdiff_t strideB,
                        double* c, std::ptrdiff_t strideC, std::size_t n) noexcept
{
    vector_detail::apply (a, strideA, b, strideB, c, strideC, n, [] (double x, double y) { return x + y; });
}

// c[i] = b[i] - a[i]  (first operand subtracted from the second)
inline void vDSP_vsubD (const double* a, std::ptrdiff_t strideA, const double* b, std::ptrdiff_t strideB,
                        double* c, std::ptrdiff_t strideC, std::size_t n) noexcept
{
    vector_detail::apply (a, strideA, b, strideB, c, strideC, n, [] (double x, double y) { return y - x; });
}

// c[i] = a[i] * b[i]
inline void vDSP_vmulD (const double* a, std::ptrdiff_t strideA, const double* b, std::ptrdiff_t strideB,
                        double* c, std::ptrdiff_t strideC, std::size_t n) noexcept
{
    vector_detail::apply (a, strideA, b, strideB, c, strideC, n, [] (double x, double y) { return x * y; });
}

// c[i] = a[i] * (*scalar)
inline void vDSP_vsmulD (const double* a, std::ptrdiff_t strideA, const double* scalar, double* c,
                         std::ptrdiff_t strideC, std::size_t n) noexcept
{
    const double s = *scalar;
    if (strideA == 1 && strideC == 1)
    {
        for (std::size_t i = 0; i < n; ++i)
            c[i] = a[i] * s;
        return;
    }
    for (std::size_t i = 0; i < n; ++i, a += strideA, c += strideC)
        *c = *a * s;
}
} // namespace vqx::dsp
