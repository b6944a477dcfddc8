// ZILKGenericBRepCreator: relation appenders, guarded creation, layer hook and trim fallback.
#include "representation/creators/zilkgenericbrepcreator.h"

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "representation/creators/zilkgenerictrimcreator.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_codes.h"

// Feeds parent-child relations to the base class and has it make the body once an importer is set.
// The cocoon is the shared state: both constructors start a new one, and the trim fallback hands
// it to a trim creator. Layer assignment stands apart and depends on an option and the layer list.
ZILKGenericBRepCreator::ZILKGenericBRepCreator(ZILKDefaultBRepImporter* importer,
                                               Gk_ImportContext* context,
                                               ZILKBRepExporter* exporter,
                                               ZILKGenericLayerImporter* layers)
    : importer_(importer), context_(context), exporter_(exporter), layers_(layers) {
  cocoon_ = Ps_CocoonTagHandle(new Ps_CocoonTag());
}

ZILKGenericBRepCreator::ZILKGenericBRepCreator(Ps_CocoonTag* seed,
                                               ZILKDefaultBRepImporter* importer,
                                               Gk_ImportContext* context,
                                               ZILKBRepExporter* exporter,
                                               ZILKGenericLayerImporter* layers)
    : ZILKGenericBRepCreator(importer, context, exporter, layers) {
  // The delegated constructor has already made the cocoon, so a null seed leaves it empty.
  if (seed == nullptr) return;
  for (Ps_BodyTag* body : seed->FetchBodies()) {
    if (body != nullptr) cocoon_->AddBody(body);
  }
}

void ZILKGenericBRepCreator::AddRelation(int parent, int child) {
  // The overloads of this class hide the base's, so the form that takes a sense needs the
  // qualified name.
  Ps_CreateBody::AddRelation(parent, child, zilkmil::kSenseNone);
}

void ZILKGenericBRepCreator::AddRelation(int parent, int child, bool forward) {
  Ps_CreateBody::AddRelation(parent, child,
                             forward ? zilkmil::kSenseForward : zilkmil::kSenseReversed);
}

bool ZILKGenericBRepCreator::CreateBody() {
  return importer_ != nullptr && Create();
}

void ZILKGenericBRepCreator::AddToLayer(void* source, int tag, ZILKAttributeExporter* attributes) {
  if (layers_ == nullptr || !Ps_OptionIsOn(Ps_OptionDoc::TransferLayer)) return;
  // A layer that cannot be written costs the entity its layer only.
  (void)layers_->AddEntityToLayer(source, tag, attributes);
}

Ps_CocoonTagHandle ZILKGenericBRepCreator::TrimFallback() {
  ZILKGenericTrimCreator trim(cocoon_, exporter_, context_, layers_);
  // The handle is made while the local trim creator still exists; the caller keeps the cocoon
  // through it.
  return Ps_CocoonTagHandle(trim.GetCocoon());
}
