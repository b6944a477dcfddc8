// The IGES body branch of the post-processing, shared by the import of bodies and the
// whole-document pass.
#pragma once

class Ps_DocumentTag;

class Ps_PostprocessIges {
 public:
  // Wires repaired by their first check fault, sliver sheets deleted, the other bodies sewn and,
  // where the sewing met problems, cleared of redundant topology; the document's list then holds
  // the other bodies, the wires, the points. `assemblyWires` repairs the wire parts of the
  // document's assemblies too, after the body loop.
  static void Run(Ps_DocumentTag* document, bool assemblyWires);
};
