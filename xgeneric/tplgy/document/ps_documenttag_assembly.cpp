// Building kernel assemblies for the importers: a part document placed in the root assembly,
// assemblies made of groups of bodies and of sub-assemblies, and sheets of selected faces.
#include <cstdio>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_def.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/document/ps_documentutilities.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_morph.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The kernel's answer to an instance whose transform it cannot carry.
constexpr ZILKMILResult kRefusedTransform = 61;
// Linear-part elements this small are written as exact zeros in component transforms.
constexpr double kSnapThreshold = 1.0e-8;

// The selection code of a kernel surface class (0: none). Not the export kinds of the surface
// tags: the importers' selections number torus, spun and swept surfaces their own way.
int SelectionCode(int surfaceClass) {
  switch (surfaceClass) {
    case zilkmil::kClassPlane:
      return 1;
    case zilkmil::kClassCylinder:
      return 2;
    case zilkmil::kClassCone:
      return 3;
    case zilkmil::kClassSphere:
      return 4;
    case zilkmil::kClassTorus:
      return 5;
    case zilkmil::kClassSpunSurface:
      return 6;
    case zilkmil::kClassSweptSurface:
      return 7;
    case zilkmil::kClassOffsetSurface:
      return 8;
    case zilkmil::kClassBlendSurface:
      return 9;
    case zilkmil::kClassBSplineSurface:
      return 10;
    default:
      return 0;
  }
}

bool IsMirroring(const ZILKMorph3D& morph) {
  return Gk_Func::equal(morph.affine().Determinant(), -1.0, Gk_Def::FuzzReal);
}

// The linear part with every element of magnitude up to threshold set to exactly 0.
ZILKAffine3D Snapped(const ZILKAffine3D& linear, double threshold) {
  ZILKAffine3D snapped = linear;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const double value = linear.GetElement(row, column);
      if (Gk_Func::lesseq(value < 0.0 ? -value : value, threshold, Gk_Def::FuzzReal)) {
        snapped.SetElement(row, column, 0.0);
      }
    }
  }
  return snapped;
}

ZILKPoint3D Scaled(const ZILKPoint3D& point, double factor) {
  return ZILKPoint3D(point.x() * factor, point.y() * factor, point.z() * factor);
}

// A kernel transform of (linear, translation) with scale 1; 0 when none was made.
int MakeTransform(const ZILKAffine3D& linear, const ZILKPoint3D& translation) {
  const ZILKMILMorphDef definition = Ps_Morph(ZILKMorph3D(linear, translation, 1.0));
  int transform = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateTransform, &definition, &transform) != zilkmil::kResultOk) {
    return 0;
  }
  return transform;
}

struct Placed {
  int instance = 0;
  ZILKMILResult result = zilkmil::kResultOk;
};

// Instances the part in the assembly; a transform the kernel did not take is deleted again.
Placed Instance(int part, int transform, int assembly) {
  ZILKMILInstanceDef definition;
  definition.part = part;
  definition.transform = transform;
  definition.assembly = assembly;
  Placed placed;
  placed.result = PS_KERNEL_CALL(ZILKMILInstanceCreate, &definition, &placed.instance);
  if (placed.result != zilkmil::kResultOk) placed.instance = 0;
  if (placed.instance == 0 && transform != 0) {
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &transform);
  }
  return placed;
}

// The second try after a refused transform: the placement made orthonormal, or, when it is
// already a rotation, its linear part with the tiny elements removed.
Placed Retry(int part, const ZILKMorph3D& placement, double translationScale, int assembly) {
  ZILKMorph3D normal;
  int transform = 0;
  if (OrthonormalizePlacement(placement, normal)) {
    transform = MakeTransform(normal.affine(), Scaled(normal.translation(), translationScale));
  } else {
    transform = MakeTransform(Snapped(placement.affine(), 0.0),
                              Scaled(placement.translation(), translationScale));
  }
  return Instance(part, transform, assembly);
}

// Places the part under the transform made by make (no transform when the placement is the
// identity), with the one retry of a refused transform.
template <class Make>
Placed PlaceWithRetry(int part, bool identity, Make make, const ZILKMorph3D& placement,
                      double translationScale, int assembly) {
  const int transform = identity ? 0 : make();
  Placed placed = Instance(part, transform, assembly);
  if (placed.instance == 0 && placed.result == kRefusedTransform) {
    placed = Retry(part, placement, translationScale, assembly);
  }
  return placed;
}

void RecordScale(int instance, double factor) {
  if (instance != 0 && factor != 1.0 && factor != 0.0) SetInstanceScaleFactor(instance, factor);
}

// The warning for a body or sub-assembly that no instance could place.
void WarnLeftOut(int part) {
  const bool assembly = ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(part);
  char head[96];
  std::snprintf(head, sizeof head, "The %s %d could not be placed in the assembly and was left out",
                assembly ? "sub-assembly" : "body", part);
  ZILKString text(head);
  ZILKString name;
  if (ZILKGenericAssemblyComponentDefinition::GetNameOf(part, name).IsSuccess() &&
      !name.IsEmpty()) {
    text += ZILKString(": ") + name;
  }
  ZILKWarningEvent::Fire(text);
}

}  // namespace

ZILKDynamicArray<int> Ps_DocumentTag::AddAssemblyComponent(
    Ps_DocumentTag* part, const ZILKAssemblyComponentTransform& transform,
    const ZILKRGBColor* colour, ZILKString name, double scale) {
  static_cast<void>(colour);  // the parts keep their own colours
  ZILKDynamicArray<int> named;
  if (part == nullptr) return named;

  int target = Ps_TagValue(GetRootAssembly());
  if (assemblies_.IsEmpty()) {
    if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &target) != zilkmil::kResultOk || target == 0) {
      return named;
    }
    assemblies_.Add(Ps_TagPointer<Ps_AssemblyTag>(target));
  }

  ZILKDynamicArray<int> items;
  for (Ps_BodyTag* body : part->GetSolids()) items.Add(Ps_TagValue(body));
  const int bodies = items.Count();
  for (Ps_AssemblyTag* assembly : part->GetAssemblies()) items.Add(Ps_TagValue(assembly));

  const Ps_Morph morph(transform);
  const ZILKAffine3D& linear = morph.affine();
  const ZILKPoint3D translation = Scaled(morph.translation(), scale);
  const double factor = morph.scaleFactor();
  const bool mirroring = IsMirroring(morph);
  const bool identity = transform.IsIdentityTransform();
  const ZILKMorph3D applied(linear, translation, 1.0);

  for (int i = 0; i < items.Count(); ++i) {
    const int item = items[i];
    if (item == 0) continue;
    int instance = 0;
    bool tried = false;
    if (mirroring && i < bodies) {
      // A mirror cannot be an instance transform: the transformed copy is placed instead.
      Ps_BodyTag* copy = Ps_TagPointer<Ps_BodyTag>(item)->Copy();
      if (copy != nullptr) {
        ZILPResult repair;
        if (copy->Apply(applied, &repair).IsSuccess()) {
          instance = Instance(Ps_TagValue(copy), 0, target).instance;
        }
        if (instance == 0) copy->Remove();
      }
    } else if (mirroring) {
      Ps_AssemblyTag* copy = Ps_TagPointer<Ps_AssemblyTag>(item)->ApplyReflection(&applied);
      if (copy != nullptr) {
        instance = Instance(Ps_TagValue(copy), 0, target).instance;
        if (instance == 0) {
          // Only the reflected tree itself goes: its part bodies are its own copies.
          // A clean-up: a copy that stays is listed nowhere and goes with the partition.
          static_cast<void>(Ps_AssemblyTag::DeleteTree(Ps_TagValue(copy)));
        }
      }
      tried = true;
    }
    if (instance == 0 && !tried) {
      instance = PlaceWithRetry(
                     item, identity,
                     [&linear, &translation] {
                       return MakeTransform(Snapped(linear, kSnapThreshold), translation);
                     },
                     morph, scale, target)
                     .instance;
    }
    if (instance == 0) {
      WarnLeftOut(item);
      continue;
    }
    RecordScale(instance, factor);
    if (!name.IsEmpty()) {
      // The instance stands without its name; the name lost is said.
      if (!Ps_AttribTransfer::SetAttName(instance, name))
        ZILKWarningEvent::Fire(ZILKString("The name of a placed component could not be kept: ") +
                               name);
      named.Add(instance);
    }
  }
  return named;
}

int Ps_DocumentTag::CreateAssembly(ZILKDynamicArray<ZILKMorph3D> groupTransforms,
                                   ZILKDynamicArray<ZILKDynamicArray<Ps_BodyTag*>> groups,
                                   ZILKDynamicArray<ZILKMorph3D> subTransforms,
                                   ZILKDynamicArray<Ps_AssemblyTag*> subAssemblies) {
  int root = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &root) != zilkmil::kResultOk || root == 0) {
    return 0;
  }
  const ZILKMorph3D identityMorph;
  for (int i = 0; i < groups.Count(); ++i) {
    const ZILKMorph3D& placement = i < groupTransforms.Count() ? groupTransforms[i] : identityMorph;
    const bool identity = placement.isIdentity();
    const double factor = identity ? 0.0 : placement.scaleFactor();
    for (Ps_BodyTag* body : groups[i]) {
      if (body == nullptr) continue;
      const int instance =
          PlaceWithRetry(
              Ps_TagValue(body), identity,
              [&placement] { return MakeTransform(placement.affine(), placement.translation()); },
              placement, 1.0, root)
              .instance;
      if (instance == 0) {
        WarnLeftOut(Ps_TagValue(body));
        continue;
      }
      RecordScale(instance, factor);
    }
  }
  for (int i = 0; i < subAssemblies.Count(); ++i) {
    Ps_AssemblyTag* sub = subAssemblies[i];
    if (sub == nullptr) continue;
    const ZILKMorph3D& placement = i < subTransforms.Count() ? subTransforms[i] : identityMorph;
    int instance = 0;
    if (IsMirroring(placement)) {
      Ps_AssemblyTag* copy = sub->ApplyReflection(&placement);
      if (copy != nullptr) {
        instance = Instance(Ps_TagValue(copy), 0, root).instance;
        // A clean-up, as for the components above.
        if (instance == 0) static_cast<void>(Ps_AssemblyTag::DeleteTree(Ps_TagValue(copy)));
      }
    } else {
      const bool identity = placement.isIdentity();
      const int transform =
          identity ? 0 : MakeTransform(placement.affine(), placement.translation());
      instance = Instance(Ps_TagValue(sub), transform, root).instance;
      if (instance != 0) RecordScale(instance, identity ? 0.0 : placement.scaleFactor());
    }
    if (instance == 0) WarnLeftOut(Ps_TagValue(sub));
  }
  return root;
}

bool Ps_DocumentTag::ExtractFacesBySurfaceType(int body, ZILKDynamicArray<int>& sheets,
                                               ZILKHashList<int> codes) {
  if (codes.Contains(0)) {
    sheets.Add(body);
    return true;
  }
  ZILKDynamicArray<int> kept;
  {
    Ps_KernelArray<int> faces;
    if (ZILKMILBodyGetFaces(body, faces.count(), faces.out()) != zilkmil::kResultOk) return false;
    for (int i = 0; i < faces.Count(); ++i) {
      if (FaceHasSurfaceType(codes, faces[i])) kept.Add(faces[i]);
    }
  }
  for (int face : kept) {
    int sheet = 0;
    if (ZILKMILFaceMakeSheetBody(1, &face, &sheet) == zilkmil::kResultOk && sheet != 0) {
      sheets.Add(sheet);
    }
  }
  return !sheets.IsEmpty();
}

bool Ps_DocumentTag::FaceHasSurfaceType(ZILKHashList<int> codes, int face) {
  int surface = 0;
  ZILKMILLogical sense = 0;
  if (ZILKMILFaceGetOrientedSurface(face, &surface, &sense) != zilkmil::kResultOk) return false;
  int surfaceClass = zilkmil::kClassNone;
  if (ZILKMILEntityGetClass(surface, &surfaceClass) != zilkmil::kResultOk) return false;
  const int code = SelectionCode(surfaceClass);
  return code != 0 && codes.Contains(code);
}
