// The hook through which geometry entities (curves, surfaces, pcurves) go into and come out of
// native files. Topology, points and transforms are written by the part writer; the geometry
// records are the geometry side's to fill, through the same versioned record writer: one record
// of kind kGeometry per entity, its first value the entity class, then a layout of the geometry
// side's choosing (raise the kind's record version in record_kinds.cpp when it changes).
//
// Intersection curves and SP-curves are written with the file ids of their surfaces and their
// exact curve; pcurves, elementary surfaces, hyperbolas, parabolas and offset curves in the
// engine's own forms, so that a body read back has the parametrisations it was saved with.
// A pcurve whose 2D curve writes the very values an earlier pcurve's of the file wrote refers to
// that record instead (copies of a body side by side share every pcurve), and reads back as the
// same immutable curve.
// Geometry with no exact record form would answer kResultNotImplemented on writing, so that a
// body holding it is not saved without it. Reading refuses any record the geometry side cannot
// rebuild (132) or whose values lie outside the modelling size (47); nothing is loaded.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "files/record_codec.h"
#include "store/store.h"

namespace zilkmil::files {

// Maps a tag of the saved entities to its file id (0 when the entity is not in the file).
class FileIds {
 public:
  virtual ~FileIds() = default;
  virtual int IdOf(int tag) const = 0;
};

// The 2D curves of the pcurves written so far in one file, by the values they were written as,
// with the file id of the first record that wrote them.
class WrittenPCurves {
 public:
  // The file id of the first pcurve written with these values; 0 (and `id` remembered as that
  // record) when none was.
  int FirstWith(std::string_view values, int id);

 private:
  std::unordered_map<std::string, int> first_;
};

// Writes the values of the geometry record of `tag` (the record is begun and ended by the
// caller, which has written the entity class already). `pcurves` holds the file's pcurves
// written before.
[[nodiscard]] ZILKMILResult WriteGeometryValues(const store::Store& store, int tag,
                                                const FileIds& ids, WrittenPCurves& pcurves,
                                                RecordWriter& writer);

// The records of the file read so far, by file id (null for an id not read yet).
class ReadRecords {
 public:
  virtual ~ReadRecords() = default;
  virtual const store::Entity* Find(int id) const = 0;
};

// Reads the values of a geometry record of the class into a new, unattached record (its
// references to other file records, such as a pcurve's surface, stay file ids until the commit
// maps them). Must leave nothing in the store.
[[nodiscard]] ZILKMILResult ReadGeometryValues(int entity_class, int record_version,
                                               RecordReader& reader, const ReadRecords& earlier,
                                               std::unique_ptr<store::Entity>* record);

}  // namespace zilkmil::files
