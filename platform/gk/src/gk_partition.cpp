// Knot partitions.
#include "gk/gk_partition.h"

#include <cmath>

// Holds a knot sequence as two parallel arrays, distinct values and their multiplicities, that
// share one index. The bulk constructor takes values in the caller's order, while insert places a
// new value in ascending order and folds one within the fuzz into an existing knot. Neither
// compares its input with the degree; isValid does that separately, so a partition can exist while
// still invalid.
Gk_Partition::Gk_Partition(int degree, double fuzz) : degree_(degree), fuzz_(fuzz) {}

Gk_Partition::Gk_Partition(int degree, const double* knots, int nKnots, const int* mults,
                           int nMults, bool merge, double fuzz)
    : degree_(degree), fuzz_(fuzz) {
  if (!knots || !mults) return;
  // Entries beyond the shorter array have no partner and are ignored.
  int n = nKnots < nMults ? nKnots : nMults;
  for (int i = 0; i < n; ++i) {
    // The comparison is with the last stored value, not the last input. With fuzz 0.1, knots 0,
    // 0.08, 0.16 give 0 (two entries merged) and 0.16.
    if (merge && !values_.empty() && std::fabs(knots[i] - values_.back()) <= fuzz_) {
      mults_.back() += mults[i];
    } else {
      values_.push_back(knots[i]);
      mults_.push_back(mults[i]);
    }
  }
}

double Gk_Partition::knot(int i) const {
  return i >= 0 && i < numKnots() ? values_[i] : 0.0;
}

int Gk_Partition::multiplicity(int i) const {
  return i >= 0 && i < numKnots() ? mults_[i] : 0;
}

int Gk_Partition::totalKnots() const {
  int total = 0;
  for (int m : mults_) total += m;
  return total;
}

bool Gk_Partition::insert(double value, int mult) {
  if (!std::isfinite(value) || mult < 1) return false;
  size_t i = 0;
  while (i < values_.size() && values_[i] < value - fuzz_) ++i;
  if (i < values_.size() && std::fabs(values_[i] - value) <= fuzz_) {
    mults_[i] += mult;
  } else {
    values_.insert(values_.begin() + static_cast<long>(i), value);
    mults_.insert(mults_.begin() + static_cast<long>(i), mult);
  }
  return true;
}

std::vector<double> Gk_Partition::knotList(bool withRepetition) const {
  if (!withRepetition) return values_;
  std::vector<double> list;
  for (size_t i = 0; i < values_.size(); ++i)
    for (int k = 0; k < mults_[i]; ++k) list.push_back(values_[i]);
  return list;
}

void Gk_Partition::breakMultList(std::vector<double>& values, std::vector<int>& mults) const {
  values = values_;
  mults = mults_;
}

bool Gk_Partition::isValid() const {
  if (degree_ < 1 || values_.size() < 2) return false;
  for (size_t i = 0; i < values_.size(); ++i) {
    // A degree of 3 allows multiplicities 1 to 4.
    if (mults_[i] < 1 || mults_[i] > degree_ + 1) return false;
    // Written as a negation so that a NaN knot fails too.
    if (i > 0 && !(values_[i] > values_[i - 1])) return false;
  }
  return true;
}
