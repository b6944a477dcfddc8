// Working memory of an evaluation: on the stack for the usual sizes, on the heap beyond.
#pragma once

#include <cstddef>
#include <vector>

namespace gk_detail {

template <std::size_t N>
class Scratch {
 public:
  explicit Scratch(std::size_t n) {
    if (n > N) {
      heap_.resize(n);
      data_ = heap_.data();
    }
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  double* data() { return data_; }

 private:
  double local_[N];
  std::vector<double> heap_;
  double* data_ = local_;
};

}  // namespace gk_detail
