// ZILKPeerXcafModel: the tables read once from an XCAF document.
#include "xcaf/peer_xcaf_model.h"

std::shared_ptr<ZILKPeerXcafModel> ZILKPeerXcafModel::Make(const Handle(TDocStd_Document) &
                                                           document) {
  auto model = std::make_shared<ZILKPeerXcafModel>();
  model->document = document;
  model->attributes.Read(document);
  model->assembly.Read(document);
  return model;
}
