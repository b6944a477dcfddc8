// Ps_ShellTag: the view of a kernel shell: its region, its distinct faces in ascending tag order
// (from the shell cache when the document filled one), its cached wire edges, and the lifting of
// its faces into a body of their own.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"

class Ps_LumpTag;
class Ps_FaceTag;
class Ps_EdgeTag;

class Ps_ShellTag {
 public:
  Ps_ShellTag() = delete;

  int GetTag() const;
  Ps_LumpTag* GetLump() const;
  // The distinct faces, ascending by tag; the caller owns the list.
  ZILKDynamicArray<Ps_FaceTag*> GetFaces() const;
  int GetNumberOfFaces() const;
  Ps_FaceTag* GetFaceAt(int index) const;
  // Wire edges are known only from the shell cache: 0 and null without one.
  int GetNumberOfWireEdges() const;
  Ps_EdgeTag* GetWireEdgeAt(int index) const;
  // Lifts the shell's faces out into bodies of their own and answers the first body made of
  // the rest, or 0 when nothing was lifted, the kernel failed or a local check failed.
  int UnhookFacesToBody();

  // True when no local-check state is 1.
  static bool AllLocalChecksPass(const int* states, int count);
};
