// Gk_Def: the geometry kernel's tolerances and constants; Gk_Func: fuzzy comparisons built on them.
#pragma once

#include "gk/gk_export.h"

class GK_API Gk_Def {
 public:
  // Two reals closer than this are the same number (absolute).
  static constexpr double FuzzReal = 1.0e-12;
  // Two knot or parameter values closer than this are the same knot.
  static constexpr double FuzzKnot = 1.0e-10;
  // Two positions closer than this (model units) are the same point.
  static constexpr double FuzzPos = 1.0e-8;
  // Snapping distance for parameter-space points and pcurve fitting.
  static constexpr double FuzzSnap = 1.0e-6;
  // A bound whose magnitude reaches this is unbounded (see Gk_Domain::isFinite).
  static constexpr double Infinity = 1.0e20;
  static constexpr double ZILKPI = 3.14159265358979323846;
};

class GK_API Gk_Func {
 public:
  // |a - b| <= tol.
  static bool equal(double a, double b, double tol = Gk_Def::FuzzReal);
  // a <= b + tol.
  static bool lesseq(double a, double b, double tol = Gk_Def::FuzzReal);
  // a < b - tol.
  static bool less(double a, double b, double tol = Gk_Def::FuzzReal);
  // |a| <= tol.
  static bool isZero(double a, double tol = Gk_Def::FuzzReal);
  // The angle of (x, y) in (-pi, pi]; 0 for (0, 0).
  static double atan2(double y, double x);
};
