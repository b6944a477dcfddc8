// Field dumps of every record kind (one line each, fixed format).
#include <iomanip>

#include "store/assembly_records.h"
#include "store/attribute_records.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"

namespace zilkmil::store {

// Turns the fields of each record kind into text for the store's dump. Store::Dump writes the tag,
// class and attributes first, then calls the record's DumpFields through the base class and ends
// the line itself, so no override here adds a newline. Lists, doubles and the geometry links go
// through shared helpers, which keeps their form the same in every kind. Dumps are compared as
// text, so changing a label, a separator or the field order changes the result of a comparison.
void DumpList(std::ostream& out, const std::vector<int>& values) {
  out << '[';
  for (size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << values[i];
  out << ']';
}

namespace {
void DumpDouble(std::ostream& out, double value) {
  // Seventeen significant digits tell any two different doubles apart, so 0.1 comes out as
  // 0.10000000000000001. The precision stays set on the stream afterwards.
  out << std::setprecision(17) << value;
}
void DumpUse(std::ostream& out, const GeometryUse& use) {
  out << " users=";
  DumpList(out, use.users);
  out << " dependents=";
  DumpList(out, use.dependents);
  out << " bases=";
  DumpList(out, use.bases);
}
}  // namespace

void Body::DumpFields(std::ostream& out) const {
  out << "body regions=";
  DumpList(out, regions);
  out << " minimum=" << minimum << " groups=";
  DumpList(out, groups);
}

void Region::DumpFields(std::ostream& out) const {
  out << "region body=" << body << " solid=" << solid << " shells=";
  DumpList(out, shells);
}

void Shell::DumpFields(std::ostream& out) const {
  // A side is its face's tag and a sign, + for the front. Only the count and the two end sides are
  // written, as in 3:12+..15-.
  auto side = [&out](const FaceSide& s) { out << s.face << (s.front ? '+' : '-'); };
  out << "shell body=" << body << " region=" << region << " sides=" << n_sides << ':';
  side(first_side);
  out << "..";
  side(last_side);
  out << " wire=";
  DumpList(out, wire_edges);
  out << " acorn=" << acorn_vertex;
}

void Face::DumpFields(std::ostream& out) const {
  out << "face body=" << body << " shells=" << front_shell << '/' << back_shell << " loops=";
  DumpList(out, loops);
  out << " surface=" << surface << " sense=" << sense << " links=";
  // Each pair reads previous<next, such as 7+<9-, and its trailing space also separates the links
  // from approx.
  for (int i = 0; i < 2; ++i)
    out << prev_side[i].face << (prev_side[i].front ? '+' : '-') << '<' << next_side[i].face
        << (next_side[i].front ? '+' : '-') << ' ';
  if (approx) out << "approx=" << approx;
}

void Loop::DumpFields(std::ostream& out) const {
  out << "loop body=" << body << " face=" << face << " coedges=";
  DumpList(out, coedges);
  out << " vertex=" << vertex;
}

void Coedge::DumpFields(std::ostream& out) const {
  out << "coedge body=" << body << " loop=" << loop << " edge=" << edge << " forward=" << forward
      << " curve=" << curve;
  // Without the flag the range is left out, so unset numbers never enter a comparison.
  if (has_range) {
    out << " range=";
    DumpDouble(out, range[0]);
    out << '/';
    DumpDouble(out, range[1]);
  }
}

void Edge::DumpFields(std::ostream& out) const {
  out << "edge body=" << body << " vertices=" << vertices[0] << '/' << vertices[1] << " coedges=";
  DumpList(out, coedges);
  out << " wire_shell=" << wire_shell << " curve=" << curve << " curve_sense=" << curve_sense
      << " tolerance=";
  DumpDouble(out, tolerance);
  if (has_range) {
    out << " range=";
    DumpDouble(out, range[0]);
    out << '/';
    DumpDouble(out, range[1]);
  }
}

void Vertex::DumpFields(std::ostream& out) const {
  out << "vertex body=" << body << " point=" << point << " tolerance=";
  DumpDouble(out, tolerance);
  out << " edges=";
  DumpList(out, edges);
  out << " loop=" << loop << " acorn=" << acorn_shell;
}

void Curve::DumpFields(std::ostream& out) const {
  // The address shows which geometry object is held, not its shape. A clone shares the object and
  // prints the same address, but another run may print a different one.
  out << "curve geom=" << geom.get();
  if (parameter_plane) out << " parameter_plane";
  DumpUse(out, *this);
}

void PCurve::DumpFields(std::ostream& out) const {
  out << "pcurve geom=" << geom.get() << " surface=" << surface;
  DumpUse(out, *this);
}

void Surface::DumpFields(std::ostream& out) const {
  out << "surface geom=" << geom.get();
  DumpUse(out, *this);
}

void Point::DumpFields(std::ostream& out) const {
  out << "point";
  for (double c : position) {
    out << ' ';
    DumpDouble(out, c);
  }
  DumpUse(out, *this);
}

void Transform::DumpFields(std::ostream& out) const {
  out << "transform";
  for (const auto& row : matrix)
    for (double c : row) {
      out << ' ';
      DumpDouble(out, c);
    }
  DumpUse(out, *this);
}

// Both ends of the range count, and the two classes after it are tested by themselves. A pcurve
// passes too although its record type is PCurve, so true alone does not justify a cast to Curve.
bool IsCurveClass(int c) {
  return (c >= kClassCurve && c <= kClassTrimmedCurve) || c == kClassIntersectionCurve ||
         c == kClassPCurve;
}
bool IsSurfaceClass(int c) {
  return c >= kClassSurface && c <= kClassBlendSurface;
}

void Assembly::DumpFields(std::ostream& out) const {
  out << "assembly instances=";
  DumpList(out, instances);
  out << " groups=";
  DumpList(out, groups);
}

void Instance::DumpFields(std::ostream& out) const {
  out << "instance assembly=" << assembly << " part=" << part << " transform=" << transform;
}

void Group::DumpFields(std::ostream& out) const {
  out << "group owner=" << owner << " class=" << group_class << " members=";
  DumpList(out, members);
}

void AttribDef::DumpFields(std::ostream& out) const {
  out << "attdef name=" << name << " class=" << def_class << " owners=";
  DumpList(out, owner_classes);
  out << " fields=";
  DumpList(out, field_types);
}

void Attribute::DumpFields(std::ostream& out) const {
  out << "attrib owner=" << owner << " def=" << def << " fields=" << fields.size();
  // Every list is written whatever the field's type; a field holding just the integer 3 gives {[3]
  // '' u0 p0}.
  for (const AttribField& f : fields) {
    out << " {";
    DumpList(out, f.integers);
    for (double d : f.doubles) {
      out << ' ';
      DumpDouble(out, d);
    }
    // Unicode text appears only as its number of UTF-16 units, and pointers only as their count.
    out << " '" << f.text << "' u" << f.utext.size() << " p" << f.pointers.size() << '}';
  }
}

}  // namespace zilkmil::store
