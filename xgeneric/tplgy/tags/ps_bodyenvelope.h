// Ps_BodyEnvelope: one kernel body offered to the toolkit's trimming code as an envelope: the
// native trimming regions of all its faces, grouped by face in the body's face order.
#pragma once

#include "gk/gk_region.h"

class Ps_BodyEnvelope : public Gk_Envelope {
 public:
  explicit Ps_BodyEnvelope(int body) : body_(body) {}
  const char* GetName() const override { return "Ps_BodyEnvelope"; }

  Gk_RegionList GetRegions() const override;
  int GetBody() const { return body_; }

  // A handle over a new envelope of the body.
  static Gk_EnvelopeHandle GetEnvelope(int body);

  // The native regions of one face. The native-region code of the trimming utilities installs
  // its builder; without one a body with faces has no regions to offer, which is reported.
  using RegionBuilder = Gk_RegionList (*)(int face);
  static RegionBuilder SetRegionBuilder(RegionBuilder builder);

 private:
  int body_;
};
