#pragma once

// The one rounding of quantities, prices and amounts, below every layer:
// the toolkit's number edits and formats and the database's writes and
// procedures round the same way.

#include <charconv>
#include <cmath>

namespace numeric {

// Rounds to `scale` decimals, half away from zero, free of binary residue
// (0.1 + 0.2 becomes 0.3; 1.005 at scale 2 becomes 1.01; -2.5 at scale 0
// becomes -3). NaN and infinity stay as they are; -0 becomes 0.
inline double roundScale(double value, int scale)
{
    if (!std::isfinite(value))
        return value;
    const double factor = std::pow(10.0, scale);
    // Fifteen significant digits drop the residue of binary arithmetic before
    // the half-away-from-zero step (the same digits as QString::number(v,
    // 'g', 15), without the detour through a QString: the engine rounds
    // every figure it computes).
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value * factor, std::chars_format::general, 15);
    double scaled = 0;
    std::from_chars(digits, written.ptr, scaled);
    const double rounded = std::round(scaled) / factor;
    return rounded == 0.0 ? 0.0 : rounded;
}

} // namespace numeric
