#pragma once

#include <array>
#include <cstdint>

// The eleven compression styles that the CompressorMode parameter selects.
struct CompressorModeRow
{
    double step;
    std::uint8_t dualRelease;
    std::uint8_t saturationOn;
    std::uint8_t feedback;
    std::uint8_t softKnee;
    std::uint8_t phaseRotator;
    double t1;  // seconds
    double pct; // percent
    double t2;  // seconds
};

namespace CompressorModeTable
{
inline constexpr int numModes = 11;

inline constexpr std::array<CompressorModeRow, numModes> rows { {
    { 0.0, 0, 1, 0, 0, 0, 2.0, 0.0, 2.0 },
    { 0.1, 0, 1, 0, 1, 0, 2.0, 0.0, 2.0 },
    { 0.2, 0, 1, 1, 1, 1, 2.0, 0.0, 2.0 },
    { 0.3, 1, 1, 1, 1, 0, 0.28, 9.7, 2.1 },
    { 0.4, 1, 1, 1, 0, 0, 0.6, 12.0, 3.3 },
    { 0.5, 1, 0, 1, 0, 0, 3.8, 16.5, 0.6 },
    { 0.6, 1, 0, 0, 0, 0, 4.0, 10.1, 2.0 },
    { 0.7, 1, 0, 0, 1, 0, 149.0, 0.0, 0.8 },
    { 0.8, 0, 0, 0, 1, 1, 2.0, 0.0, 2.0 },
    { 0.9, 0, 0, 0, 1, 0, 2.0, 0.0, 2.0 },
    { 1.0, 0, 1, 0, 0, 0, 2.0, 0.0, 2.0 },
} };

// Out-of-range indices read the nearest row.
inline const CompressorModeRow& row (int index) noexcept
{
    return rows[static_cast<std::size_t> (index < 0 ? 0 : (index >= numModes ? numModes - 1 : index))];
}

// Attack/release coupling of the style; not a column of the table.
inline constexpr double coupling (int index) noexcept
{
    return (index == 0 || index == 4 || index == 5 || index == 6 || index == 10) ? 1.0 : 0.0;
}
} // namespace CompressorModeTable
