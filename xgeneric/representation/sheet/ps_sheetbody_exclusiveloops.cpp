// Ps_SheetBody: a face of several loops whose sheet crosses itself is made again loop by loop:
// one sheet per loop, the inner ones subtracted from the outer one, the result split into
// manifold pieces and taken when it checks no worse than the sheet it replaces. Every body made
// on the way that is not kept is deleted exactly once; the entry sheet comes back on every
// failure.
#include <algorithm>
#include <functional>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_generaltplgyguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_brep_exporter.h"
#include "geom/ps_curveoption.h"
#include "representation/sheet/ps_sheetbody.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

// Named, so that the file's helpers keep to themselves in a unity batch.
namespace ps_exclusiveloops {
namespace {

// The body check the split judges by.
constexpr int kFaultLimit = 100;
// A single piece keeps at least one loop for every this many loops of the face.
constexpr int kLoopsPerKeptLoop = 9;

// The result of a body check: whether it ran, its fault count and its first fault code.
struct Verdict {
  bool ran = false;
  int faults = 0;
  int first = 0;
  bool selfIntersecting = false;
  bool Clean() const { return ran && faults == 0; }
};

Verdict Check(int body) {
  const Ps_BodyCheckOptions options = Ps_BodyCheckOptions().Limit(kFaultLimit);
  Ps_KernelFaults faults;
  Verdict verdict;
  verdict.ran = PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(),
                               faults.out()) == zilkmil::kResultOk;
  verdict.faults = faults.Count();
  verdict.first = faults.IsEmpty() ? 0 : faults[0].code;
  verdict.selfIntersecting = faults.Has(zilkmil::kFaultFaceSelfIntersects);
  return verdict;
}

int LoopCount(int body) {
  return static_cast<int>(PS_KERNEL_LIST(ZILKMILBodyGetLoops, body).size());
}

// The bodies made on the way, each deleted once, whatever the kernel did with them (a subtraction
// absorbs its tools and keeps its target, a manifold split keeps the body as its first piece, a
// rollback brings back what the failed call had taken).
class MadeBodies {
 public:
  void Add(int body) {
    if (body != 0 && std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end())
      bodies_.push_back(body);
  }
  void Add(const Ps_KernelArray<int>& bodies) {
    for (int i = 0; i < bodies.Count(); ++i) Add(bodies[i]);
  }
  // Keeps the body: it is not deleted.
  void Keep(int body) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
  }
  void DeleteAll() {
    for (const int body : bodies_) Ps_DeleteIfAlive(body);
    bodies_.clear();
  }

 private:
  std::vector<int> bodies_;
};

}  // namespace
}  // namespace ps_exclusiveloops

bool Ps_SheetBody::SplitExclusiveLoops(const ZILKIdentifier& face, ZILKBRepExporter* exporter) {
  if (exporter == nullptr) return false;
  int loops = 0;
  // Asked only when a split is wanted: a face whose loops cannot be counted is not split.
  auto countLoops = [&]() { return exporter->GetNumberOfLoopsFromFace(face, loops).IsSuccess(); };
  if (Ps_NoHealing() || m_loopCount <= 1 || m_sheet == nullptr || !countLoops()) return false;
  return SplitExclusive(loops, [&](int i) {
    ZILKIdentifier loop;
    int index = i;
    // Every loop must come through: a hole left out would be lost from the face in silence.
    return exporter->GetLoopFromFaceAt(face, index, loop).IsSuccess() && ImportLoop(loop, exporter);
  });
}

bool Ps_SheetBody::SplitExclusive(int loops, const std::function<bool(int)>& importLoop) {
  using namespace ps_exclusiveloops;
  if (Ps_NoHealing() || m_loopCount <= 1 || m_sheet == nullptr) return false;
  const int entrySheet = Ps_TagValue(m_sheet);
  const Verdict entry = Check(entrySheet);
  if (!entry.ran || !entry.selfIntersecting) return false;

  MadeBodies made;
  // Every way out from here gives the entry sheet back unless a result took its place.
  auto giveUp = [&]() {
    made.DeleteAll();
    m_sheet = Ps_TagPointer<Ps_BodyTag>(entrySheet);
    return false;
  };
  auto split = [&]() -> bool {
    ResetTrimCurves();
    m_loopCount = 0;

    int outer = 0;
    std::vector<int> inner;
    for (int i = 0; i < loops; ++i) {
      ++m_loopCount;
      const bool imported = importLoop(i);
      m_sheet = nullptr;
      const bool sheetMade = imported && MakeSheetFromPCurves() && m_sheet != nullptr;
      const int sheet = sheetMade ? Ps_TagValue(m_sheet) : 0;
      made.Add(sheet);
      ResetTrimCurves();
      if (!sheetMade) return giveUp();
      if (outer == 0)
        outer = sheet;
      else
        inner.push_back(sheet);
    }
    if (outer == 0 || inner.empty()) return giveUp();

    // The holes cut out of the outer sheet; the subtraction keeps the outer sheet's tag for its
    // result and absorbs the inner sheets, or leaves them all as they were when it fails.
    ZILKMILResult subtracted = zilkmil::kResultFailure;
    Ps_KernelArray<int> results;
    {
      const Ps_GeneralTplgyGuard generalTopology(true);
      Ps_RollbackBracket bracket;
      bracket.RunLocked([&] {
        subtracted =
            PS_KERNEL_CALL(ZILKMILBodySubtractBodies, outer, static_cast<int>(inner.size()),
                           inner.data(), results.count(), results.out());
      });
      if (bracket.Failed()) subtracted = zilkmil::kResultFailure;
    }
    made.Add(results);
    if (subtracted != zilkmil::kResultOk || results.Count() != 1) return giveUp();
    const int result = results[0];

    ZILKMILResult extracted = zilkmil::kResultFailure;
    Ps_KernelArray<int> pieces;
    {
      Ps_RollbackBracket bracket;
      bracket.RunLocked([&] {
        extracted =
            PS_KERNEL_CALL(ZILKMILBodyExtractManifoldBodies, result, pieces.count(), pieces.out());
      });
      if (bracket.Failed()) extracted = zilkmil::kResultFailure;
    }
    made.Add(pieces);
    if (extracted != zilkmil::kResultOk || pieces.Count() == 0) return giveUp();

    // The pieces are checked in order up to the first with faults.
    std::vector<Verdict> verdicts;
    bool disallowed = false;
    for (int i = 0; i < pieces.Count(); ++i) {
      verdicts.push_back(Check(pieces[i]));
      if (verdicts.back().Clean()) continue;
      // A piece the check could not examine rules a single piece out.
      disallowed = verdicts.back().first == zilkmil::kFaultNotExamined;
      break;
    }
    const bool allClean =
        static_cast<int>(verdicts.size()) == pieces.Count() &&
        std::all_of(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.Clean(); });

    if (pieces.Count() > 1) {
      if (!allClean) return giveUp();
      // The clean pieces replace the entry sheet, which goes.
      for (int i = 0; i < pieces.Count(); ++i) {
        made.Keep(pieces[i]);
        m_bodies.Add(Ps_TagPointer<Ps_BodyTag>(pieces[i]));
      }
      made.DeleteAll();
      Ps_DeleteIfAlive(entrySheet);
      m_sheet = nullptr;
      return true;
    }

    const int piece = pieces[0];
    const Verdict& verdict = verdicts.front();
    const bool accepted = verdict.ran && verdict.faults <= entry.faults && !disallowed &&
                          LoopCount(piece) >= loops / kLoopsPerKeptLoop;
    if (!accepted) return giveUp();
    made.Keep(piece);
    made.DeleteAll();
    Ps_DeleteIfAlive(entrySheet);
    m_sheet = Ps_TagPointer<Ps_BodyTag>(piece);
    return true;
  };
  try {
    return split();
  } catch (...) {
    // An abort passing through: what was made on the way goes, the entry sheet comes back.
    giveUp();
    throw;
  }
}
