// The document's utilities: manifold pieces, face numbering, placement normalisation, the
// attributes carried between instances, the placed bodies of a tree and instance scales.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "gk/gk_def.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/document/ps_documentutilities.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_instancetag.h"
#include "util/attributes/ps_attent.h"
#include "util/attributes/ps_attpstag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

ZILKPoint3D Column(const ZILKAffine3D& linear, int column) {
  return ZILKPoint3D(linear.GetElement(0, column), linear.GetElement(1, column),
                     linear.GetElement(2, column));
}

double Dot(const ZILKPoint3D& a, const ZILKPoint3D& b) {
  return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}

ZILKPoint3D Cross(const ZILKPoint3D& a, const ZILKPoint3D& b) {
  return ZILKPoint3D(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(),
                     a.x() * b.y() - a.y() * b.x());
}

// The vector scaled to length 1; false for a vector of length 0.
bool Normalised(ZILKPoint3D& v) {
  const double length = std::sqrt(Dot(v, v));
  if (length == 0.0) return false;
  v = ZILKPoint3D(v.x() / length, v.y() / length, v.z() / length);
  return true;
}

}  // namespace

ZILKDynamicArray<int> Ps_DocumentTag::GetManifoldBodies(int body) {
  ZILKDynamicArray<int> pieces;
  if (body == 0) return pieces;
  int type = zilkmil::kBodyTypeEmpty;
  if (ZILKMILBodyGetType(body, &type) != zilkmil::kResultOk) return pieces;
  if (type != zilkmil::kBodyTypeGeneral) {
    pieces.Add(body);
    return pieces;
  }
  Ps_KernelArray<int> split;
  if (ZILKMILBodyExtractManifoldBodies(body, split.count(), split.out()) == zilkmil::kResultOk) {
    for (int i = 0; i < split.Count(); ++i) {
      if (split[i] != 0) pieces.Add(split[i]);
    }
  }
  if (pieces.IsEmpty()) pieces.Add(body);
  return pieces;
}

void Ps_DocumentTag::AssignFaceIds(bool continueCounter) {
  int counter = 0;
  const auto number = [&counter, continueCounter](Ps_BodyTag* body) {
    if (!continueCounter) counter = 0;
    if (body == nullptr) return;
    // A face that refuses its number keeps its place in the count; nothing more is to be done.
    (void)body->AssignFaceIds(&counter);
  };
  for (Ps_BodyTag* body : bodies_) number(body);
  for (Ps_AssemblyTag* assembly : assemblies_) {
    ZILKDynamicArray<Ps_BodyTag*> placed;
    CollectPlacedSolids(assembly, placed);
    for (Ps_BodyTag* body : placed) number(body);
  }
}

bool OrthonormalizePlacement(const ZILKMorph3D& in, ZILKMorph3D& out) {
  const ZILKAffine3D& linear = in.affine();
  out = in;
  if (Gk_Func::equal(linear.Determinant(), 1.0, Gk_Def::FuzzReal / 10.0)) return false;
  ZILKPoint3D x = Column(linear, 0);
  ZILKPoint3D y = Column(linear, 1);
  if (!Normalised(x) || !Normalised(y)) return false;
  ZILKPoint3D z = Cross(x, y);
  if (!Gk_Func::equal(Dot(x, y), 0.0, Gk_Def::FuzzReal)) {
    // Columns that lean on each other: keep x, rebuild y square to it in the same plane. The
    // cross product is then shorter than 1 and is brought back to length 1.
    if (!Normalised(z)) return false;
    y = Cross(z, x);
  }
  if (!Normalised(z)) return false;
  const double m[9] = {x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()};
  out = ZILKMorph3D(ZILKAffine3D(m), in.translation(), 1.0);
  return true;
}

bool CopyEntityAttributes(int source, int target) {
  if (source == 0 || target == 0) return false;
  bool result = true;
  int flag = 0;
  if (Ps_AttribTransfer::GetAttShow(source, flag)) {
    result = Ps_AttribTransfer::SetAttShow(target, flag);
  }
  if (Ps_AttribTransfer::GetAttSuppressed(source, flag)) {
    result = Ps_AttribTransfer::SetAttSuppressed(target, flag);
  }
  ZILKString name;
  if (Ps_AttribTransfer::GetAttName(source, name)) {
    result = Ps_AttribTransfer::SetAttName(target, name);
  }
  int tag = 0;
  if (Ps_AttPsTag::Instance().Get(source, tag)) result = Ps_AttPsTag::Instance().Set(target, tag);
  return result;
}

void CollectPlacedSolids(Ps_AssemblyTag* assembly, ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  if (assembly == nullptr) return;
  for (Ps_InstanceTag* placement : assembly->GetPlacements()) {
    if (placement == nullptr) continue;
    Ps_BodyTag* body = placement->GetSolid();
    bool held = false;
    for (Ps_BodyTag* known : bodies) held = held || known == body;
    if (!held) bodies.Add(body);
  }
  for (Ps_InstanceTag* reference : assembly->GetSubReferences()) {
    if (reference != nullptr) CollectPlacedSolids(reference->GetSubAssembly(), bodies);
  }
}

void SetInstanceScaleFactor(int entity, double factor) {
  ZILKDynamicArray<double> values;
  values.Add(factor);
  // An instance that cannot carry the record keeps its placement; there is nothing to fall back
  // to.
  static_cast<void>(Ps_AttEnt::SetDoubles(entity, values));
}
