// Constants the tests share, spelled once so that test units can be compiled together.
#pragma once

namespace zilktest {

inline constexpr double kPi = 3.14159265358979323846;

// Two evaluations of the same geometry (before and after a translation) agree within this.
inline constexpr double kAgreement = 1e-9;

// Relative tolerance of measured amounts (volumes, areas) against their closed forms.
inline constexpr double kRelTol = 1e-6;

}  // namespace zilktest
