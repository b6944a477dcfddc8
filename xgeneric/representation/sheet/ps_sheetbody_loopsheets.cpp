// Ps_SheetBody's build, continued: the sheets of a face made loop by loop, and what the build
// gives back when it ends (its trim data, or, when an abort passes through, all it made).
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_sheetbuild.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

bool Ps_SheetBody::MakeLoopSheets(const ps_sheetbuild::BuildState& state) {
  // Each loop's curves go in the order they were taken: the sheet maker may have turned the
  // whole list round (for a face against its surface, or retrying the loops the other way), and
  // each loop's own sheet maker turns them as the face needs. The loop numbers travel with their
  // curves.
  const int count = m_pcurves.Count();
  const bool turned = count >= 2 && static_cast<int>(state.importOrder.size()) == count &&
                      m_pcurves[0] != state.importOrder.front() &&
                      m_pcurves[0] == state.importOrder.back() &&
                      m_pcurves[count - 1] == state.importOrder.front();
  std::vector<int> sheets;
  auto dropSheets = [&sheets]() {
    for (const int sheet : sheets) Ps_DeleteSheetWithGeometry(sheet);
    sheets.clear();
  };
  try {
    for (int loop = 1; loop <= state.loopsTaken; ++loop) {
      // The loop's sheet is made from copies of its curves, which it owns and deletes; the face's
      // own stay listed here.
      Ps_SheetBody piece(m_trimContext.GetImportContext());
      piece.m_surface = m_surface;
      piece.m_sense = m_sense;
      piece.m_trimContext = m_trimContext;
      for (int k = 0; k < count; ++k) {
        const int i = turned ? count - 1 - k : k;
        if (m_loopNumbers[i] != loop) continue;
        int copy = 0;
        if (PS_KERNEL_CALL(ZILKMILCopyEntity, m_pcurves[i], &copy) != zilkmil::kResultOk ||
            copy == 0) {
          // A loop short of a curve would bound the wrong region.
          dropSheets();
          return false;
        }
        piece.m_pcurves.Add(copy);
        piece.m_domains.Add(m_domains[i]);
        piece.m_loopNumbers.Add(1);
        piece.m_setNumbers.Add(1);
      }
      // A loop none of whose coedges gave a curve bounds nothing.
      if (piece.m_pcurves.IsEmpty()) continue;
      if (!piece.MakeSheetFromPCurves() || piece.m_sheet == nullptr) {
        // The face's region of this loop would be lost: the whole sheet stays instead.
        dropSheets();
        return false;
      }
      sheets.push_back(Ps_TagValue(piece.m_sheet));
    }
  } catch (...) {
    dropSheets();
    throw;
  }
  if (sheets.empty()) return false;
  for (const int sheet : sheets) m_bodies.Add(Ps_TagPointer<Ps_BodyTag>(sheet));
  return true;
}

void Ps_SheetBody::ReleaseTrimData() {
  // Plain reads and quiet deletes: this also serves an abort passing through.
  std::vector<int> bases;
  for (const int pcurve : m_pcurves) {
    int pcurveClass = 0;
    ZILKMILPCurveDef def;
    if (ZILKMILEntityGetClass(pcurve, &pcurveClass) != zilkmil::kResultOk ||
        pcurveClass != zilkmil::kClassPCurve ||
        ZILKMILPCurveGetData(pcurve, &def) != zilkmil::kResultOk)
      continue;
    for (const int base : {def.curve_2d, def.surface})
      if (base != 0 && std::find(bases.begin(), bases.end(), base) == bases.end())
        bases.push_back(base);
  }
  for (const int pcurve : m_pcurves) Ps_DeleteIfAlive(pcurve);
  m_pcurves.Clear();
  m_domains.Clear();
  m_loopNumbers.Clear();
  m_setNumbers.Clear();
  if (m_surface != 0 && std::find(bases.begin(), bases.end(), m_surface) == bases.end())
    bases.push_back(m_surface);
  // What something else still uses (a sheet, a curve of the source's own) the kernel refuses.
  Ps_DeleteUnusedGeometry(bases);
  m_surface = 0;
}

void Ps_SheetBody::AbandonBuild(ps_sheetbuild::BuildState& state) {
  std::vector<int> made;
  for (int i = state.bodiesAtEntry; i < m_bodies.Count(); ++i)
    made.push_back(Ps_TagValue(m_bodies[i]));
  if (m_bodies.Count() > state.bodiesAtEntry)
    m_bodies.RemoveLast(m_bodies.Count() - state.bodiesAtEntry);
  for (Ps_BodyTag* sheet : {m_sheet, state.oldSheet})
    if (sheet != nullptr && sheet != state.sheetAtEntry) made.push_back(Ps_TagValue(sheet));
  std::sort(made.begin(), made.end());
  made.erase(std::unique(made.begin(), made.end()), made.end());
  for (const int body : made)
    if (Ps_IsAliveInCleanUp(body)) Ps_DeleteSheetWithGeometry(body);
  m_sheet = state.sheetAtEntry;
  state.oldSheet = nullptr;
  ReleaseTrimData();
}
