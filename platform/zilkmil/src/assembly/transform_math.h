// 4x4 transform arithmetic on the store's row-by-row matrices (column 3 the translation, row 3
// the perspective terms and the reciprocal of the scale).
#pragma once

namespace zilkmil::assembly {

using Matrix = double[4][4];

// True when every term is finite and the reciprocal scale is not zero.
bool IsUsableTransform(const Matrix& m);
// True when the transform can place a part: a rotation and a translation, no perspective, a
// positive scale (instance transforms carry nothing else).
bool IsRigidMotion(const Matrix& m);
// out = a * b (b is applied first). `out` may alias neither input.
void Multiply(const Matrix& a, const Matrix& b, Matrix& out);
bool IsIdentity(const Matrix& m);

}  // namespace zilkmil::assembly
