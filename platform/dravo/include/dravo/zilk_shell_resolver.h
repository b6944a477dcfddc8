// ZILKShellResolver: groups a list of faces of a source body into shells, two faces falling into
// one shell when they share an edge (directly or through other faces of the list). Faces and
// edges are compared by entity, as identifiers are. The shells come in the order of their first
// face in the list and hold their faces in list order; a face listed more than once is kept at
// its first place only.
#pragma once

#include <vector>

#include "dravo/dravo_export.h"
#include "dravo/zilk_identifier.h"
#include "zilkbase/zilk_dynamic_array.h"

class ZILKBRepExporter;

class DRAVO_API ZILKShellResolver {
 public:
  // Reads the loops, coedges and edges of every face through the exporter once, here. A null
  // exporter gives one shell per distinct face.
  ZILKShellResolver(ZILKBRepExporter* exporter, const ZILKDynamicArray<ZILKIdentifier>& faces);

  int GetNumberOfShells() const { return static_cast<int>(shells_.size()); }
  // The faces of shell i; empty outside the list.
  ZILKDynamicArray<ZILKIdentifier> GetShell(int index) const;

 private:
  std::vector<std::vector<ZILKIdentifier>> shells_;
};
