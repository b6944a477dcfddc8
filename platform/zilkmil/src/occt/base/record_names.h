// The record's vocabulary inside the adapter: its operations read and write body records and
// answer record statuses, so these names are used here unqualified.
#pragma once

#include "record/body_data.h"
#include "record/body_result.h"
#include "record/check_fault.h"
#include "record/status.h"

namespace zilkmil {
namespace occt {

using record::BodyCounts;
using record::BodyData;
using record::BodyResult;
using record::BodyType;
using record::CoedgeData;
using record::EdgeData;
using record::EntityKind;
using record::FaceData;
using record::Fault;
using record::FaultKind;
using record::LoopData;
using record::Point3;
using record::RegionData;
using record::ShellData;
using record::Status;
using record::TagEvent;
using record::TagEventKind;
using record::ToleranceChange;
using record::VertexData;

}  // namespace occt
}  // namespace zilkmil
