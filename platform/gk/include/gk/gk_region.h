// Trimming regions: Gk_Arc3 (a piece of a 3D curve over a domain), Gk_Jordon (a boundary arc of a
// region, with its pcurve on the region's surface), Gk_Contour (a closed list of jordons),
// Gk_Region (a surface, its parameter span and its contours, the outer one first) and Gk_Envelope
// (the regions of a body), with their handles.
//
// Lists of handles are std::vector for now; they turn into the base library's dynamic arrays
// when those are in, with the same element order and copy-sharing of the handles.
#pragma once

#include <string>
#include <vector>

#include "gk/gk_domain.h"
#include "gk/gk_export.h"
#include "gk/gk_handle.h"
#include "gk/gk_span.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkcurve2d.h"
#include "gk/zilkcurve3d.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilp_result.h"

// Surfaces are declared here only: regions hold them through handles, which need the type
// complete only where a handle is made from a surface pointer.
class Gk_Surface3;
using Gk_Surface3Handle = Gk_Handle<Gk_Surface3>;

class GK_API Gk_Arc3 : public Gk_ReferenceCount {
 public:
  // The piece of curve over domain (in the curve's parameter), from start to end.
  Gk_Arc3(const ZILKCurve3DHandle& curve, const Gk_Domain& domain, const ZILKPoint3D& start,
          const ZILKPoint3D& end)
      : curve_(curve), domain_(domain), start_(start), end_(end) {}
  const char* GetName() const override { return "Gk_Arc3"; }
  const Gk_Domain& domain() const { return domain_; }
  // May be an empty handle (a boundary known only by its pcurve).
  const ZILKCurve3DHandle& getCurve() const { return curve_; }
  const ZILKPoint3D& startPoint() const { return start_; }
  const ZILKPoint3D& endPoint() const { return end_; }
  // Both ends of the domain within tol.
  bool isDegenerate(double tol) const;

 private:
  ZILKCurve3DHandle curve_;
  Gk_Domain domain_;
  ZILKPoint3D start_;
  ZILKPoint3D end_;
};

class GK_API Gk_Jordon : public Gk_Arc3 {
 public:
  // userData is the caller's own (such as the kernel coedge the arc stands for); the jordon
  // never reads it.
  Gk_Jordon(const ZILKCurve3DHandle& curve, const Gk_Domain& domain, const ZILKPoint3D& start,
            const ZILKPoint3D& end, const Gk_Surface3Handle& surface,
            const ZILKCurve2DHandle& pcurve, void* userData)
      : Gk_Arc3(curve, domain, start, end), surface_(surface), pcurve_(pcurve), user_(userData) {}
  const char* GetName() const override { return "Gk_Jordon"; }
  // May be an empty handle.
  const ZILKCurve2DHandle& getPCurve() const { return pcurve_; }
  const Gk_Surface3Handle& getSurface() const { return surface_; }
  void* getUserData() const { return user_; }

 private:
  Gk_Surface3Handle surface_;
  ZILKCurve2DHandle pcurve_;
  void* user_;
};

using Gk_JordonHandle = Gk_Handle<Gk_Jordon>;
using Gk_JordonList = std::vector<Gk_JordonHandle>;

class GK_API Gk_Contour : public Gk_ReferenceCount {
 public:
  const char* GetName() const override { return "Gk_Contour"; }
  // The boundary arcs in boundary order.
  virtual Gk_JordonList getJordons() const = 0;
  virtual bool isOuter() const = 0;
  // One line per arc (domain, end points) for debugging.
  virtual std::string dump() const;
  // Every arc ends within tol of where the next one starts, the last closing onto the first.
  bool isClosed(double tol) const;
};
using Gk_ContourHandle = Gk_Handle<Gk_Contour>;
using Gk_ContourList = std::vector<Gk_ContourHandle>;

// A contour over a given list of arcs.
class GK_API Gk_JordonContour : public Gk_Contour {
 public:
  Gk_JordonContour(const Gk_JordonList& jordons, bool outer) : jordons_(jordons), outer_(outer) {}
  Gk_JordonList getJordons() const override { return jordons_; }
  bool isOuter() const override { return outer_; }

 private:
  Gk_JordonList jordons_;
  bool outer_;
};

class GK_API Gk_Region : public Gk_ReferenceCount {
 public:
  const char* GetName() const override { return "Gk_Region"; }
  // The contours, the outer one first.
  virtual Gk_ContourList getContours() const = 0;
  // The surface's parameter span the region lies in.
  virtual Gk_Span getDomain() const = 0;
  virtual Gk_Surface3Handle getSurface() const = 0;
  // A second surface of the region (none by default).
  virtual Gk_Surface3Handle getSurface2() const { return Gk_Surface3Handle(); }
  // Which curve of the jordons trims the surface: the owner's choice, kept for it.
  virtual int getTrimCrvPref() const { return trimPref_; }
  virtual void setTrimCrvPref(int pref) { trimPref_ = pref; }
  // The identifier of the entity the region was made from, kept for the owner.
  virtual long getProgenitorId() const { return progenitor_; }
  virtual void setProgenitorId(long id) { progenitor_ = id; }

 private:
  int trimPref_ = 0;
  long progenitor_ = 0;
};
using Gk_RegionHandle = Gk_Handle<Gk_Region>;
using Gk_RegionList = std::vector<Gk_RegionHandle>;

class GK_API Gk_Envelope : public Gk_ReferenceCount {
 public:
  const char* GetName() const override { return "Gk_Envelope"; }
  virtual Gk_RegionList GetRegions() const = 0;
  // The box of the 3D curves of every jordon of every region (over their domains). Jordons
  // without a 3D curve are skipped; kInvalidValue with an empty box when nothing gave a box.
  [[nodiscard]] virtual ZILPResult GetBoundingBox(ZILKBox3D& box) const;
};
using Gk_EnvelopeHandle = Gk_Handle<Gk_Envelope>;
