// CountFaceLoops: the loop count both healers take for a face, in one definition.
#pragma once

// The face's loops: 0 or 1 as the kernel answers; with more loops, those the kernel cannot
// classify (loop type 7) are not counted.
[[nodiscard]] int CountFaceLoops(const int& face);
