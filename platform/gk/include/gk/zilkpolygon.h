// Point containers of B-spline definitions: ZILKPolygon2D/3D (points), ZILKPolygonWeight2D/3D
// (weighted control polygons), ZILKPolygonNetWeight3D (a control net, rows of weighted polygons)
// and ZILKMatrixOfZILKPoint3D (a u by v matrix of points, such as surface derivatives).
#pragma once

#include <vector>

#include "gk/gk_errmgr.h"
#include "gk/gk_export.h"
#include "gk/zilkpoint2d.h"
#include "gk/zilkpoint3d.h"
#include "gk/zilkweightpoint3d.h"

// A sequence of values of one kind. Access out of range reports an assertion and reaches a
// scratch element instead of memory outside the sequence.
template <class T>
class ZILKPointSequence {
 public:
  ZILKPointSequence() = default;
  explicit ZILKPointSequence(int n) : items_(n > 0 ? static_cast<size_t>(n) : 0) {}

  int size() const { return static_cast<int>(items_.size()); }
  bool isEmpty() const { return items_.empty(); }
  void resize(int n) { items_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  void append(const T& item) { items_.push_back(item); }
  void clear() { items_.clear(); }
  T& operator[](int i);
  const T& operator[](int i) const;
  const T& first() const { return (*this)[0]; }
  const T& last() const { return (*this)[size() - 1]; }

 private:
  T& Scratch() const;
  std::vector<T> items_;
};

using ZILKPolygon3D = ZILKPointSequence<ZILKPoint3D>;
using ZILKPolygon2D = ZILKPointSequence<ZILKPoint2D>;
using ZILKPolygonWeight3D = ZILKPointSequence<ZILKWeightPoint3D>;
using ZILKPolygonWeight2D = ZILKPointSequence<ZILKWeightPoint2D>;

// A control net: rows (u index) of weighted polygons (v index), all rows of one length.
class GK_API ZILKPolygonNetWeight3D {
 public:
  ZILKPolygonNetWeight3D() = default;
  ZILKPolygonNetWeight3D(int uSize, int vSize);
  int uSize() const { return rows_.size(); }
  int vSize() const { return rows_.isEmpty() ? 0 : rows_[0].size(); }
  ZILKPolygonWeight3D& operator[](int u) { return rows_[u]; }
  const ZILKPolygonWeight3D& operator[](int u) const { return rows_[u]; }
  ZILKWeightPoint3D& at(int u, int v) { return rows_[u][v]; }
  const ZILKWeightPoint3D& at(int u, int v) const { return rows_[u][v]; }

 private:
  ZILKPointSequence<ZILKPolygonWeight3D> rows_;
};

// A u by v matrix of 3D points; entry (i, j) for 0 <= i < uSize, 0 <= j < vSize.
class GK_API ZILKMatrixOfZILKPoint3D {
 public:
  ZILKMatrixOfZILKPoint3D() = default;
  ZILKMatrixOfZILKPoint3D(int uSize, int vSize);
  int uSize() const { return u_; }
  int vSize() const { return v_; }
  ZILKPoint3D& operator()(int i, int j);
  const ZILKPoint3D& operator()(int i, int j) const;

 private:
  int u_ = 0;
  int v_ = 0;
  ZILKPolygon3D items_;
};

// ---- template members ----

template <class T>
T& ZILKPointSequence<T>::Scratch() const {
  static T scratch;
  scratch = T();
  return scratch;
}

template <class T>
T& ZILKPointSequence<T>::operator[](int i) {
  if (i < 0 || i >= size()) {
    Gk_ErrMgr::doAssert("index out of range", __FILE__, __LINE__);
    return Scratch();
  }
  return items_[static_cast<size_t>(i)];
}

template <class T>
const T& ZILKPointSequence<T>::operator[](int i) const {
  if (i < 0 || i >= size()) {
    Gk_ErrMgr::doAssert("index out of range", __FILE__, __LINE__);
    return Scratch();
  }
  return items_[static_cast<size_t>(i)];
}
