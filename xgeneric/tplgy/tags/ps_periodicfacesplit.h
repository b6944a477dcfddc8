// Ps_PeriodicFaceSplit: faces whose surface closes on itself across the face (a full cylinder, a
// sphere, a torus band), or that run across their surface's seam, are cut along iso-parametric
// curves: at the seam, then into equal pieces of the parameter range, in u, in v or both. Then
// ring edges are etched and closed B-spline edges re-fitted. The environment variable
// "ZILKDisableSeamEdges" and the option "/XGeneric/SplitPeriodic" switch the step off.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

class Ps_PeriodicFaceSplit {
 public:
  enum Direction { kU = 0, kV = 1 };

  // The entry point, inside a rollback bracket. 0 when the step is switched off or the faces were
  // split; kResultFailure when the work failed or left a body that checked valid before with
  // faults, the body then being rolled back to where it was.
  [[nodiscard]] static ZILKMILResult SplitPeriodicFaces(int body, bool force, int pieces);
  // The per-body worker: every face, then the ring and closed B-spline edges. Returns 0.
  static int SplitPeriodicFacesOfBody(int body, bool force, int pieces);
  // The face filter used with the option XGeneric_Import_Preprocess_Split_PropEdge.
  static bool IsSplitCandidate(int face);
  // Splits one face. 0 after splitting, 157 when nothing is to be done, else the failing query's
  // code. count (optional) receives the number of faces the split produced; faces (optional,
  // with count) a kernel array of them that the caller releases.
  [[nodiscard]] static ZILKMILResult SplitPeriodicFace(int face, bool force, int pieces,
                                                       int* count = nullptr, int** faces = nullptr);
  // The faces of splitting the face at its surface's seam and into pieces in one direction.
  static ZILKDynamicArray<int> SplitFaceInPieces(int face, Direction direction, int pieces);
  // The i-th of n equal divisions of [lo, hi].
  static double DivisionParameter(double lo, double hi, int i, int n);
  // The faces of splitting at one parameter (the face itself last); ok is cleared when no
  // iso-parametric curve could be made.
  static ZILKDynamicArray<int> SplitFaceAtParameter(int face, double parameter, Direction direction,
                                                    unsigned char* ok);
  // The new faces of imprinting the curve over the interval on the face.
  static ZILKDynamicArray<int> ImprintCurve(int face, int curve, ZILKMILDomain interval,
                                            unsigned char* imprinted, bool check);
  // The interval of the iso-parametric curve at the parameter across the face's span.
  static ZILKMILDomain GetIsoCurveDomain(int face, double parameter, Direction direction,
                                         int curve);
  // True when the interval [c, d] runs across a seam of the periodic range [a, b].
  static bool CrossesSeam(double a, double b, double c, double d);
  // True when the surface is handed to the toolkit as a B-spline approximation.
  static bool IsExportedAsApproximation(int surface);
};
