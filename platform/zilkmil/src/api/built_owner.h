// The built engine shape of a face's body, kept for read-only questions about single faces: a
// walk over a body's faces builds its shape once instead of once per face.
#pragma once

#include <memory>
#include <unordered_map>

#include "api/api_support.h"
#include "occt/geometry.h"
#include "record/body_data.h"

namespace zilkmil::api {

// A body as the face questions see it: its record, where each face lies in it, and its shape.
struct BuiltOwner {
  record::BodyData body;
  std::unordered_map<int, int> face_index;  // face tag -> index in body.faces
  std::shared_ptr<const occt::BuiltBody> shape;
  record::Status shape_status = record::Status::kOk;  // of the conversion; shape null unless ok
};

// The owner of `face` (a live face; 63 for a dead tag, 41 for another kind), read and built
// when the store changed since it was last built (Store::revision), else the kept one. Only
// read-only questions may use it, and never between an Edit and the change made through it.
[[nodiscard]] ZILKMILResult ReadBuiltOwner(core::Session& s, int face,
                                           std::shared_ptr<const BuiltOwner>& out);

}  // namespace zilkmil::api
