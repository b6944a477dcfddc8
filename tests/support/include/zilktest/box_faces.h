// The box from six faces that tests, benchmarks and fuzz targets build in code: vertex index
// v = x + 2y + 4z (bits 0, 1, 2), each face one cycle of four vertices running anticlockwise
// about its outward normal.
#pragma once

namespace zilktest {

inline constexpr int kBoxFaceCount = 6, kBoxEdgeCount = 12, kBoxVertexCount = 8;

inline constexpr int kBoxFaces[kBoxFaceCount][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                    {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
// Face f's outward normal is coordinate axis kBoxFaceAxis[f] (0 = x) with sign kBoxFaceSign[f].
inline constexpr int kBoxFaceAxis[kBoxFaceCount] = {2, 2, 1, 1, 0, 0};
inline constexpr int kBoxFaceSign[kBoxFaceCount] = {-1, 1, -1, 1, -1, 1};

}  // namespace zilktest
