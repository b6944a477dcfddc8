// What replaces a body once a healer has taken some of its faces out: the faces it kept, made into
// one sheet body (sewn on its own when asked for), or one sheet a face when the kernel makes no
// sheet of them all. Both healers end that way.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_codes.h"

// The body's faces that are not in `takenOut`, in the body's order. The kernel's answer when the
// body's faces cannot be read (then `kept` is left empty).
[[nodiscard]] ZILKMILResult Ps_KeptFaces(int body, const ZILKDynamicArray<int>& takenOut,
                                         ZILKDynamicArray<int>& kept);

// Adds to `results` what the kept faces (not empty) make: one sheet of them all, sewn alone when
// `sew` (the sewn body when the sewing gives exactly one, else the unsewn sheet; a sewing that took
// the sheet with it leaves the bodies it kept), or, when no such sheet is made, a sheet of each
// face that makes one. `lastCall`, when given, gets 0 when the sheet of all was made, else the
// answer of the last single-face call.
void Ps_MakeKeptFaceSheets(const ZILKDynamicArray<int>& kept, bool sew,
                           ZILKDynamicArray<int>& results, ZILKMILResult* lastCall = nullptr);
