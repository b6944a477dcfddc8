// The last words of an import: the summary line on the output, and for a partial import the line
// on the error output that names what was lost.
#pragma once

#include <string>

#include "imported_contents.h"

struct ImportReport {
  std::string in;
  std::string out;
  ImportedContents contents;
  int sourceFaces = 0;  // faces of what the source read
  // What the reader could not read of a truncated or damaged source ("it is truncated: ..."),
  // empty for one read whole: the import is partial whatever the translation answered.
  std::string sourceDamage;
  int unhealed = 0;  // bodies the import reported as not valid after its repairs
  int warnings = 0;
  double seconds = 0.0;

  // The source's faces that have no face in the part file (none when healing added faces, or
  // when the file holds wires only: the faces were asked for as wires), and the part file's faces
  // that have no surface (the import said so only in its messages).
  int FacesNotTranslated() const;
  // True when the part file holds faces without a surface: the import is partial whatever the
  // translation answered.
  bool LostFaces() const;
  // True when the source was read in part (LostFaces, or a damaged source).
  bool Partial() const { return LostFaces() || !sourceDamage.empty(); }
  // "xgeneric-translate: IN -> OUT: 1 Solid Body, 63 faces, 121 edges, 0 bodies unhealed,
  // 0 faces not translated, 0 warnings, 0.12 s"
  std::string SummaryLine() const;
  // What a partial import lost, for its line on the error output.
  std::string LostWords() const;
};
