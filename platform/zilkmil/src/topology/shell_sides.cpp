// The face-side list of a shell, linked through the faces.
#include "topology/shell_sides.h"

namespace zilkmil::topology {

using namespace store;

namespace {
// Edits a doubly linked list of face sides whose links live in the face records, while the shell
// record holds only the two ends and the count. The index computed here picks the front or back
// pair of links, so both sides of one face can be listed at once. A side with face 0 marks an end.
int Slot(const FaceSide& side) {
  return side.front ? 0 : 1;
}
}  // namespace

std::vector<FaceSide> ShellSides(const Store& store, int shell) {
  std::vector<FaceSide> sides;
  const Shell* s = store.Get<Shell>(shell);
  if (!s) return sides;
  sides.reserve(static_cast<size_t>(s->n_sides));
  // A side whose face is dead is still collected, because the walk calls back before it stops
  // there.
  ForEachSide(store, shell, [&](const FaceSide& side, const Face*) { sides.push_back(side); });
  return sides;
}

void AppendSide(Store& store, int shell, FaceSide side) {
  const FaceSide last = store.Get<Shell>(shell)->last_side;
  {
    Face* f = store.Edit<Face>(side.face);
    f->prev_side[Slot(side)] = last;
    f->next_side[Slot(side)] = FaceSide{0, true};
  }
  // The last side may be the other side of the same face: appending the back of face 5 after its
  // front sets prev_side[1] and next_side[0] of one record.
  if (last.face) store.Edit<Face>(last.face)->next_side[Slot(last)] = side;
  Shell* s = store.Edit<Shell>(shell);
  if (!last.face) s->first_side = side;
  s->last_side = side;
  ++s->n_sides;
}

void RemoveSide(Store& store, int shell, FaceSide side) {
  const Face* f = store.Get<Face>(side.face);
  const Shell* s = store.Get<Shell>(shell);
  if (!f || !s) return;
  const FaceSide prev = f->prev_side[Slot(side)];
  const FaceSide next = f->next_side[Slot(side)];
  // A shell's only side has no neighbours, so the first_side test is what finds it.
  const bool listed = prev.face || next.face || s->first_side == side;
  if (!listed) return;
  if (prev.face) store.Edit<Face>(prev.face)->next_side[Slot(prev)] = next;
  if (next.face) store.Edit<Face>(next.face)->prev_side[Slot(next)] = prev;
  Shell* es = store.Edit<Shell>(shell);
  if (es->first_side == side) es->first_side = next;
  if (es->last_side == side) es->last_side = prev;
  --es->n_sides;
  Face* ef = store.Edit<Face>(side.face);
  // With its links cleared, a second removal of this side finds it unlisted and leaves the count
  // alone.
  ef->prev_side[Slot(side)] = FaceSide{0, true};
  ef->next_side[Slot(side)] = FaceSide{0, true};
}

}  // namespace zilkmil::topology
