// The stage-1 healer's object: construction on a body, independent copies and the result list
// handed to the caller.
#include "tplgy/healing/stage1/ps_healer.h"

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_topology.h"

Ps_Healer::Ps_Healer(int body) : Body(body) {
  // A failing query is reported by the guard; the type keeps what the call left, 2 if nothing.
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, Body, &BodyType);
  ReattachedFaces = ZILKHashList<int>();
}

Ps_Healer::Ps_Healer(const Ps_Healer& other)
    : Body(other.Body),
      ReplacementBody(other.ReplacementBody),
      ResultBodies(Ps_CopyArray(other.ResultBodies)),
      MaxVertexTolerance(other.MaxVertexTolerance),
      MaxEdgeTolerance(other.MaxEdgeTolerance),
      MinTolerance(other.MinTolerance),
      NoFacesLeft(other.NoFacesLeft),
      BodyType(other.BodyType),
      ReattachedFaces(other.ReattachedFaces),
      NestingDepth(other.NestingDepth),
      Outcome(other.Outcome) {}

Ps_Healer& Ps_Healer::operator=(const Ps_Healer& other) {
  if (this == &other) return *this;
  Body = other.Body;
  ReplacementBody = other.ReplacementBody;
  ResultBodies = Ps_CopyArray(other.ResultBodies);
  MaxVertexTolerance = other.MaxVertexTolerance;
  MaxEdgeTolerance = other.MaxEdgeTolerance;
  MinTolerance = other.MinTolerance;
  NoFacesLeft = other.NoFacesLeft;
  BodyType = other.BodyType;
  ReattachedFaces = other.ReattachedFaces;
  NestingDepth = other.NestingDepth;
  Outcome = other.Outcome;
  return *this;
}

ZILKDynamicArray<int> Ps_Healer::GetResultBodies() const {
  return Ps_CopyArray(ResultBodies);
}
