// Dimension-independent point operations.
#include "gk/zilkpoint.h"

#include <cmath>
#include <cstdio>

#include "gk/gk_errmgr.h"

// Implements point arithmetic once for all dimensions, reaching coordinates only through
// GetDimension and the index operator. Points also carry a reference count, and dropping the last
// reference deletes the object, so a counted point must live on the heap and not be used after
// that call.
void ZILKPoint::LowerReference() {
  if (refs_ <= 0) {
    Gk_ErrMgr::doAssert("reference count below zero", __FILE__, __LINE__);
    return;
  }
  if (--refs_ == 0) delete this;
}

double& ZILKPoint::Scratch() {
  static double scratch = 0.0;
  // Clears what an earlier write left, since all callers share this one variable.
  scratch = 0.0;
  return scratch;
}

double ZILKPoint::Length() const {
  double sum = 0.0;
  for (int i = 0; i < GetDimension(); ++i) sum += (*this)[i] * (*this)[i];
  return std::sqrt(sum);
}

void ZILKPoint::Negate() {
  for (int i = 0; i < GetDimension(); ++i) (*this)[i] = -(*this)[i];
}

void ZILKPoint::Multiply(double factor) {
  for (int i = 0; i < GetDimension(); ++i) (*this)[i] *= factor;
}

void ZILKPoint::Divide(double divisor) {
  if (divisor == 0.0) {
    Gk_ErrMgr::doAssert("division of a point by zero", __FILE__, __LINE__);
    // The point keeps its value when the divisor is zero.
    return;
  }
  for (int i = 0; i < GetDimension(); ++i) (*this)[i] /= divisor;
}

void ZILKPoint::Substract(const ZILKPoint& other) {
  // Coordinates the other point lacks count as zero, and extra ones are ignored; the dimension of
  // this point decides.
  for (int i = 0; i < GetDimension(); ++i) (*this)[i] -= i < other.GetDimension() ? other[i] : 0.0;
}

void ZILKPoint::Add(const ZILKPoint& other) {
  for (int i = 0; i < GetDimension(); ++i) (*this)[i] += i < other.GetDimension() ? other[i] : 0.0;
}

void ZILKPoint::CopyIn(const double* values) {
  if (!values) {
    Gk_ErrMgr::doAssert("null coordinates", __FILE__, __LINE__);
    return;
  }
  // The caller must supply at least GetDimension() values.
  for (int i = 0; i < GetDimension(); ++i) (*this)[i] = values[i];
}

std::string ZILKPoint::Dump() const {
  std::string text = "(";
  char buffer[32];
  for (int i = 0; i < GetDimension(); ++i) {
    // Seventeen significant digits are enough to read the same double back.
    std::snprintf(buffer, sizeof buffer, "%.17g", (*this)[i]);
    if (i) text += ", ";
    text += buffer;
  }
  return text + ")";
}

double ZILKPoint::Distance(const ZILKPoint& other) const {
  double sum = 0.0;
  // Unlike Add, this takes the larger dimension: (3, 4) to (0, 0, 12) is 13.
  int n = GetDimension() > other.GetDimension() ? GetDimension() : other.GetDimension();
  for (int i = 0; i < n; ++i) {
    double a = i < GetDimension() ? (*this)[i] : 0.0;
    double b = i < other.GetDimension() ? other[i] : 0.0;
    sum += (a - b) * (a - b);
  }
  return std::sqrt(sum);
}

bool ZILKPoint::IsWithinTolerance(const ZILKPoint& other, double tol) const {
  return Distance(other) <= tol;
}
