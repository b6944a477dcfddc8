// Gk_Partition: the knot partition of a B-spline: a degree, strictly increasing distinct knot
// values and their multiplicities, and the fuzz within which two knots are one.
#pragma once

#include <vector>

#include "gk/gk_def.h"
#include "gk/gk_export.h"

class GK_API Gk_Partition {
 public:
  explicit Gk_Partition(int degree = 0, double fuzz = Gk_Def::FuzzKnot);
  // From distinct knot values and their multiplicities (nKnots values, nMults multiplicities;
  // the shorter count is used, and null arrays give an empty partition). With merge true,
  // consecutive values within fuzz become one knot whose multiplicity is the sum; with false
  // the values are kept as given.
  Gk_Partition(int degree, const double* knots, int nKnots, const int* mults, int nMults,
               bool merge, double fuzz = Gk_Def::FuzzKnot);

  int degree() const { return degree_; }
  void setDegree(int degree) { degree_ = degree; }
  double fuzz() const { return fuzz_; }
  int numKnots() const { return static_cast<int>(values_.size()); }  // distinct knots
  double knot(int i) const;                                          // 0 out of range
  int multiplicity(int i) const;                                     // 0 out of range
  // Sum of the multiplicities: the length of the expanded knot vector.
  int totalKnots() const;

  // Inserts a knot of multiplicity mult (at least 1); a knot within fuzz of an existing one adds
  // to its multiplicity. Answers false, and changes nothing, for a non-finite value or mult < 1.
  bool insert(double value, int mult = 1);
  // The knot values, each repeated by its multiplicity when withRepetition is true.
  std::vector<double> knotList(bool withRepetition = true) const;
  // Distinct values and multiplicities.
  void breakMultList(std::vector<double>& values, std::vector<int>& mults) const;
  // Degree at least 1, at least two knots, strictly increasing values, every multiplicity
  // between 1 and degree + 1.
  bool isValid() const;

 private:
  int degree_;
  double fuzz_;
  std::vector<double> values_;
  std::vector<int> mults_;
};
