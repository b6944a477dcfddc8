// Ps_BaseStitchCntl: the stitch control of the trim route. It collects the sheets made of one
// source body in a cocoon of its own and sews them, when asked, with the stitcher. It also carries
// the import context, the source's B-rep exporter and the callback its subclass registers.
//
// Ownership: the cocoon is shared through its handle (a copy of a controller shares it); the
// kernel bodies it lists belong to the session. Context, exporter and callback are borrowed.
#pragma once

#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "zilkbase/zilp_result.h"

class Gk_ImportContext;
class Ps_CallbackSupport;
class Ps_CocoonTag;
class ZILKBRepExporter;

class Ps_BaseStitchCntl {
 public:
  // With bodies: a new cocoon holding the non-null bodies of the given one, in their order (the
  // given cocoon is neither kept nor changed). Without: no cocoon at all.
  Ps_BaseStitchCntl(Ps_CocoonTag* bodies, Gk_ImportContext* context, ZILKBRepExporter* exporter);
  Ps_BaseStitchCntl(const Ps_BaseStitchCntl& other) = default;
  Ps_BaseStitchCntl& operator=(const Ps_BaseStitchCntl& other) = default;
  ~Ps_BaseStitchCntl() = default;

  // Keeps the callback (not owned); always true.
  bool RegisterCallback(Ps_CallbackSupport* callback);
  // The controller's cocoon; null when it was built without one.
  Ps_CocoonTag* GetCocoon() const { return cocoon_.Get(); }

  // Sews the cocoon's bodies (at least two are needed for any sewing) and answers the stitcher's
  // result: 0, or its sewing failure. Either way the cocoon then lists the bodies the sewing left,
  // which hold every face of the sheets it listed before. Without a cocoon: 0x1000002, nothing
  // sewn.
  [[nodiscard]] ZILPResult Stitch();

 protected:
  Ps_CallbackSupport* GetCallback() const { return callback_; }
  Gk_ImportContext* GetImportContext() const { return context_; }
  ZILKBRepExporter* GetExporter() const { return exporter_; }

 private:
  Ps_CocoonTagHandle cocoon_;
  Ps_CallbackSupport* callback_ = nullptr;
  Gk_ImportContext* context_ = nullptr;
  ZILKBRepExporter* exporter_ = nullptr;
};
