// Pieces of the post-processing that take the place of a body.
#include "representation/postprocess/ps_postprocesspieces.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/postprocess/ps_postprocesschecks.h"
#include "representation/postprocess/ps_postprocessparts.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil.h"

namespace {

// The share of a wire's length its pieces may lose in the gaps at the cuts.
constexpr double kLengthLost = 1e-3;

}  // namespace

int Ps_PostprocessPieces::TypeOf(int body) {
  int type = -1;
  if (body == 0 || PS_KERNEL_CALL(ZILKMILBodyGetType, body, &type) != zilkmil::kResultOk) return -1;
  return type;
}

bool Ps_PostprocessPieces::HasOneLoop(int body) {
  Ps_KernelArray<int> loops;
  return PS_KERNEL_CALL(ZILKMILBodyGetLoops, body, loops.count(), loops.out()) ==
             zilkmil::kResultOk &&
         loops.Count() == 1;
}

bool Ps_PostprocessPieces::FaultCodes(int body, std::set<int>& codes) {
  Ps_KernelFaults faults;
  if (!Ps_PostprocessChecks::Run(body, Ps_PostprocessChecks::Default(), faults)) return false;
  for (int i = 0; i < faults.Count(); ++i) codes.insert(faults[i].code);
  return true;
}

bool Ps_PostprocessPieces::Holds(const BodyList& bodies, int body) {
  for (const std::int64_t b : bodies)
    if (b == body) return true;
  return false;
}

double Ps_PostprocessPieces::WireLength(int body) {
  double total = 0.0;
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, body, edges.count(), edges.out()) != zilkmil::kResultOk)
    return -1.0;
  for (int i = 0; i < edges.Count(); ++i) {
    int curve = 0;
    ZILKMILDomain interval;
    double length = 0.0;
    if (Ps_EdgeCurveAndInterval(edges[i], curve, interval) != zilkmil::kResultOk || curve == 0 ||
        PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, interval, &length) != zilkmil::kResultOk)
      return -1.0;
    total += length;
  }
  return total;
}

bool Ps_PostprocessPieces::Accept(int body, const std::set<int>& bodyCodes,
                                  const BodyList& pieces) {
  bool sound = pieces.Count() > 0 && !Holds(pieces, body);
  // Pieces of a wire cover it but for the gaps left at the cuts: a piece that was not made shows
  // as length lost.
  const bool wire = TypeOf(body) == zilkmil::kBodyTypeWire;
  const double length = wire ? WireLength(body) : 0.0;
  double piecesLength = 0.0;
  for (const std::int64_t entry : pieces) {
    if (!sound) break;
    const int piece = static_cast<int>(entry);
    std::set<int> codes;
    sound = piece != 0 && Ps_IsAlive(piece) && FaultCodes(piece, codes);
    for (const int code : codes) sound = sound && bodyCodes.count(code) > 0;
    if (wire && sound) {
      const double pieceLength = WireLength(piece);
      sound = pieceLength >= 0.0;
      piecesLength += pieceLength;
    }
    sound = sound && Ps_AttribTransfer::CopyAttributes(body, piece);
  }
  if (wire) sound = sound && length >= 0.0 && piecesLength >= (1.0 - kLengthLost) * length;
  if (sound) return true;
  Discard(pieces, body);
  return false;
}

bool Ps_PostprocessPieces::TakePlace(int body, const BodyList& pieces) {
  // A body an assembly places keeps its places: its pieces would leave them on a deleted body.
  if (Ps_PostprocessParts::DeleteIfUnplaced(body)) return true;
  Discard(pieces, body);
  return false;
}

void Ps_PostprocessPieces::Discard(const BodyList& pieces, int body) {
  for (const std::int64_t entry : pieces)
    if (entry != body) Ps_DeleteIfAlive(static_cast<int>(entry));
}
