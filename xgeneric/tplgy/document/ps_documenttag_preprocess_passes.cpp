// The pre-processing passes, one per receiving format, and the flattened copies of assemblies
// that three of them list instead of the assembly.
#include <functional>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/document/ps_documenttag_preprocess.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_records.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

constexpr uint32_t kPreNothingListed = 2;
constexpr double kPreTransformTolerance = 1e-8;

// A preparation step that fails leaves the body as it was (the steps roll their own work back):
// the pass lists it all the same, so the step's answer is not needed.
template <class Result>
void GoOnAfter(Result) {}

Ps_BodyTag* BodyTagOf(int tag) {
  return Ps_TagPointer<Ps_BodyTag>(tag);
}

void RemoveRedundantTopology(int body) {
  PS_KERNEL_CALL_DROPPED(ZILKMILDeleteRedundantTplgy, body);
}

// The part bodies of the assembly tree, each once.
ZILKDynamicArray<int> PartBodiesOfTree(int assembly) {
  Ps_AssemblyTag::BodyList parts;
  Ps_AssemblyTag::CollectParts(assembly, parts);
  ZILKDynamicArray<int> tags;
  for (Ps_BodyTag* part : parts) {
    if (part != nullptr) tags.Add(Ps_TagValue(part));
  }
  return tags;
}

// How the copy of a flattened instance's part is placed: each manifold piece transformed on its
// own (a piece dropped when its transform fails), or the whole copy transformed before it is cut
// into pieces (its instance dropped when the transform fails).
enum class PreFlatPlacement { kEachPiece, kWholeCopy };

// Copies, placed by their instances, of the part bodies of the assembly's flattened tree; each
// piece of a copy is handed to treat. The temporary flat assembly and the transforms made for it
// are deleted entity by entity (the parts it places are the tree's own and stay); the assembly
// itself is left as it is.
void ForEachFlattenedPiece(int assembly, PreFlatPlacement placement,
                           const std::function<void(int)>& treat) {
  int flat = 0;
  if (PS_KERNEL_CALL(ZILKMILFlattenAssembly, assembly, &flat) != zilkmil::kResultOk || flat == 0) {
    return;
  }
  ZILKDynamicArray<int> transforms;
  {
    Ps_KernelArray<int> instances;
    if (PS_KERNEL_CALL(ZILKMILAssemblyGetInstances, flat, instances.count(), instances.out()) !=
        zilkmil::kResultOk) {
      instances.Release();
    }
    for (int i = 0; i < instances.Count(); ++i) {
      ZILKMILInstanceDef data;
      if (PS_KERNEL_CALL(ZILKMILInstanceGetData, instances[i], &data) != zilkmil::kResultOk) {
        continue;
      }
      // An instance without a transform places its part where it is.
      if (data.transform != 0) transforms.Add(data.transform);
      int copy = 0;
      if (PS_KERNEL_CALL(ZILKMILCopyEntity, data.part, &copy) != zilkmil::kResultOk || copy == 0) {
        continue;
      }
      if (placement == PreFlatPlacement::kWholeCopy && data.transform != 0 &&
          PS_KERNEL_CALL(ZILKMILBodyTransform, copy, data.transform, kPreTransformTolerance) !=
              zilkmil::kResultOk) {
        // The copy of a part that cannot be placed is nobody's: it goes with its instance.
        PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
        continue;
      }
      for (int piece : Ps_DocumentTag::GetManifoldBodies(copy)) {
        if (placement == PreFlatPlacement::kEachPiece && data.transform != 0 &&
            PS_KERNEL_CALL(ZILKMILBodyTransform, piece, data.transform, kPreTransformTolerance) !=
                zilkmil::kResultOk) {
          // A piece that cannot be placed would sit where the part is: it is dropped, as a whole
          // copy that cannot be placed is.
          PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &piece);
          continue;
        }
        treat(piece);
      }
    }
  }
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &flat);
  for (int transform : transforms) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &transform);
}

// The walk every pass shares: the document's entities collected, each body and each assembly
// handed to its treatment in order (other entities dropped). The collection's result.
ZILPResult WalkDocumentEntities(Ps_DocumentTag* document, const std::function<void(int)>& body,
                                const std::function<void(int)>& assembly) {
  ZILKDynamicArray<int> entities;
  const ZILPResult collected = CollectDocumentEntities(document, entities);
  for (int entity : entities) {
    const int entityClass = Ps_ClassOf(entity);
    if (entityClass == zilkmil::kClassBody) {
      body(entity);
    } else if (entityClass == zilkmil::kClassAssembly) {
      assembly(entity);
    }
  }
  return collected;
}

void ForEachPiece(int body, const std::function<void(int)>& treat) {
  for (int piece : Ps_DocumentTag::GetManifoldBodies(body)) {
    if (piece != 0) treat(piece);
  }
}

bool IsUnboundedPlaneBody(int body) {
  bool unbounded = false;
  return Ps_AttribTransfer::GetPlaneUnboundedness(body, unbounded) && unbounded;
}

}  // namespace

ZILPResult PreProcessBodiesXCatia(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kNullArgument;
  const auto prepare = [document](int piece) {
    RemoveRedundantTopology(piece);
    GoOnAfter(BodyTagOf(piece)->SplitPeriodicFaces(true, 2));
    GoOnAfter(BodyTagOf(piece)->ToBSpline(true, false, false));
    document->AppendBody(BodyTagOf(piece));
  };
  return WalkDocumentEntities(
      document, [&prepare](int body) { ForEachPiece(body, prepare); },
      [&prepare](int assembly) {
        ForEachFlattenedPiece(assembly, PreFlatPlacement::kEachPiece, prepare);
      });
}

ZILPResult PreProcessBodiesXCatiaV5(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kNullArgument;
  const bool analytic = Ps_OptionIsOn(Ps_OptionDoc::UseAnalyticInPStoV5);
  const bool flatten = Ps_OptionIsOn(ZILKOptionName::XGeneric_Export_Mode_Assem_true_Flatten);
  // splitAll: the split of the listed bodies and the flattened copies; the part bodies of an
  // assembly kept as a tree are split only where they must be.
  const auto convert = [analytic](int body, bool splitAll) {
    if (analytic) RemoveRedundantTopology(body);
    GoOnAfter(BodyTagOf(body)->SplitPeriodicFaces(splitAll, 2));
    GoOnAfter(BodyTagOf(body)->ToBSpline(true, false, analytic));
    GoOnAfter(BodyTagOf(body)->SplitRingEdges());
  };
  return WalkDocumentEntities(
      document,
      [document, analytic](int body) {
        ForEachPiece(body, [document, analytic](int piece) {
          if (analytic) RemoveRedundantTopology(piece);
          GoOnAfter(BodyTagOf(piece)->SplitPeriodicFaces(true, 2));
          // An unbounded plane stays a plane: the receiving side rebuilds it unbounded.
          if (!IsUnboundedPlaneBody(piece)) {
            GoOnAfter(BodyTagOf(piece)->ToBSpline(true, false, analytic));
            GoOnAfter(BodyTagOf(piece)->SplitRingEdges());
          }
          document->AppendBody(BodyTagOf(piece));
        });
      },
      [document, flatten, &convert](int assembly) {
        if (flatten) {
          ForEachFlattenedPiece(assembly, PreFlatPlacement::kEachPiece,
                                [document, &convert](int piece) {
                                  convert(piece, true);
                                  document->AppendBody(BodyTagOf(piece));
                                });
          return;
        }
        for (int part : PartBodiesOfTree(assembly)) convert(part, false);
        document->AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly));
      });
}

ZILPResult PreProcessBodiesXStep(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kNullArgument;
  return WalkDocumentEntities(
      document,
      [document](int body) {
        ForEachPiece(body, [document](int piece) {
          GoOnAfter(BodyTagOf(piece)->SubsetFaceSurfaces());
          document->AppendBody(BodyTagOf(piece));
        });
      },
      [document](int assembly) {
        document->AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly));
      });
}

ZILPResult PreProcessBodiesXVda(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kNullArgument;
  const auto prepare = [document](int piece) {
    GoOnAfter(BodyTagOf(piece)->SplitPeriodicFaces(true, 2));
    GoOnAfter(BodyTagOf(piece)->ToBSpline(true, true, false));
    document->AppendBody(BodyTagOf(piece));
  };
  return WalkDocumentEntities(
      document, [&prepare](int body) { ForEachPiece(body, prepare); },
      [&prepare](int assembly) {
        ForEachFlattenedPiece(assembly, PreFlatPlacement::kWholeCopy, prepare);
      });
}

ZILPResult PreProcessBodiesXIges(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kNullArgument;
  const bool nativeRegion = Ps_OptionIsOn(Ps_OptionDoc::UseNativeRegion);
  const auto subset = [nativeRegion](int body) {
    if (!nativeRegion) return;
    GoOnAfter(BodyTagOf(body)->SplitPeriodicFaces(false, 2));
    GoOnAfter(BodyTagOf(body)->SubsetFaceSurfaces());
  };
  const ZILPResult result = WalkDocumentEntities(
      document,
      [document, &subset](int body) {
        ForEachPiece(body, [document, &subset](int piece) {
          subset(piece);
          document->AppendBody(BodyTagOf(piece));
        });
      },
      [document, nativeRegion, &subset](int assembly) {
        if (nativeRegion) {
          for (int part : PartBodiesOfTree(assembly)) subset(part);
        }
        document->AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly));
      });
  document->SplitPeriodicFaces();
  return result;
}

ZILPResult PreProcessBodiesXIdeas(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kNullArgument;
  const ZILPResult result = WalkDocumentEntities(
      document,
      [document](int body) {
        GoOnAfter(BodyTagOf(body)->ToBSpline(true, false, false));
        document->AppendBody(BodyTagOf(body));
      },
      [document](int assembly) {
        for (int part : PartBodiesOfTree(assembly)) {
          GoOnAfter(BodyTagOf(part)->ToBSpline(true, false, false));
        }
        document->AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly));
      });
  document->SplitPeriodicFaces();
  return result;
}

ZILPResult PreProcessBodiesXOrvo(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kNullArgument;
  if (Ps_OptionIsOn(Ps_OptionDoc::CheckBody)) GoOnAfter(document->ValidateBodies(0));
  if (Ps_OptionIsOn(Ps_OptionDoc::AttachFaceId)) document->AssignFaceIds(false);
  document->SplitPeriodicFaces();
  GoOnAfter(WalkDocumentEntities(
      document,
      [document](int body) {
        ForEachPiece(body, [document](int piece) { document->AppendBody(BodyTagOf(piece)); });
      },
      [document](int assembly) {
        document->AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly));
      }));
  const bool listed = document->GetNumberOfSolids() > 0 || document->GetNumberOfAssemblies() > 0;
  return listed ? ZILPResult(zilk_result::kSuccess) : ZILPResult(kPreNothingListed);
}

ZILPResult PreProcessBodiesDefault(Ps_DocumentTag* document) {
  if (document == nullptr) return zilk_result::kNullArgument;
  if (!Ps_OptionIsOn(Ps_OptionDoc::ConvertToSpline)) return zilk_result::kSuccess;
  return WalkDocumentEntities(
      document,
      [document](int body) {
        GoOnAfter(BodyTagOf(body)->SplitPeriodicFaces(true, 2));
        GoOnAfter(BodyTagOf(body)->ToBSpline(true, false, false));
        document->AppendBody(BodyTagOf(body));
      },
      [document](int assembly) {
        document->AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(assembly));
      });
}
