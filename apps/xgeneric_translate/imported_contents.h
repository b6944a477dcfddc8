// What a written part file holds, as the kernel reads it back: its bodies by kind (free bodies
// and the parts of its assemblies, each body once), its assemblies and the instances they place,
// and the faces and edges of its bodies (each body counted once, however often it is placed), and
// which of those faces have no surface.
#pragma once

#include <string>

struct ImportedContents {
  // By the kernel's body type, in the order and with the words of the import's summary.
  int mixed = 0;
  int solids = 0;
  int sheets = 0;
  int wires = 0;
  int acorns = 0;
  int points = 0;
  int assemblies = 0;
  int instances = 0;
  int faces = 0;
  int edges = 0;
  int bareFaces = 0;  // faces without a surface: the import could not give them theirs
};

// Reads the part file at `path` (`mode` 0 text, 1 binary) into the session, counts it and takes
// what it read out of the session again. False when the file cannot be read back or counted.
bool ReadBackContents(const std::string& path, int mode, ImportedContents& contents);

// "1 Solid Body, 2 Sheet Bodies, 1 assembly, 3 instances, 63 faces, 121 edges": every body kind
// the file holds, assemblies and instances when there are any, faces and edges always.
std::string ImportedContentsText(const ImportedContents& contents);
