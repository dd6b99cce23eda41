#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace vqx::dsp
{
// Zeroed, 64-byte aligned array of doubles. The capacity is rounded up to a
// multiple of 8 entries so that vector loops can always run whole groups.
// Allocation happens only in allocate(); nothing here allocates while audio runs.
class AlignedBuffer
{
public:
    AlignedBuffer() noexcept = default;
    explicit AlignedBuffer (std::size_t entries) { allocate (entries); }
    ~AlignedBuffer() { std::free (data); }

    AlignedBuffer (AlignedBuffer&& other) noexcept
        : data (std::exchange (other.data, nullptr)), capacity (std::exchange (other.capacity, 0)) {}

    AlignedBuffer& operator= (AlignedBuffer&& other) noexcept
    {
        if (this != &other)
        {
            std::free (data);
            data = std::exchange (other.data, nullptr);
            capacity = std::exchange (other.capacity, 0);
        }
        return *this;
    }

    AlignedBuffer (const AlignedBuffer&) = delete;
    AlignedBuffer& operator= (const AlignedBuffer&) = delete;

    static constexpr std::size_t roundUp (std::size_t entries) noexcept { return (entries + 7u) & ~std::size_t (7); }

    // Replaces the storage by a zeroed block of at least `entries` doubles.
    // Throws std::bad_alloc on failure and then leaves the old storage in place.
    void allocate (std::size_t entries)
    {
        const auto rounded = roundUp (entries);
        double* fresh = nullptr;
        if (rounded > 0)
        {
            fresh = static_cast<double*> (std::aligned_alloc (64, rounded * sizeof (double)));
            if (fresh == nullptr)
                throw std::bad_alloc();
            std::memset (fresh, 0, rounded * sizeof (double));
        }
        std::free (data);
        data = fresh;
        capacity = rounded;
    }

    void clear() noexcept
    {
        if (data != nullptr)
            std::memset (data, 0, capacity * sizeof (double));
    }

    double* get() noexcept { return data; }
    const double* get() const noexcept { return data; }
    double& operator[] (std::size_t i) noexcept { return data[i]; }
    double operator[] (std::size_t i) const noexcept { return data[i]; }
    std::size_t size() const noexcept { return capacity; }

private:
    double* data = nullptr;
    std::size_t capacity = 0;
};
} // namespace vqx::dsp
