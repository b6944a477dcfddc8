// Whole-body passes that both healers run before their repairs, each in a rollback bracket of its
// own: a refused pass is undone. The redundant-topology pass also runs over the region a local
// repair touched.
#pragma once

#include <cstddef>
#include <vector>

// Replaces the body's geometry by analytic or non-rational forms where it can, and says how many
// it replaced (a message event) when it replaced any.
void Ps_SimplifyBodyGeometry(int body);
// Deletes the edges and vertices of the body that separate nothing. No face merges away (its name
// and colour would go with it): a pass that merged faces is taken back and run again with those
// faces kept apart; a refused pass is undone.
void Ps_DeleteRedundantTopology(int body);

// The faces a repair at these faces touches: they and every face sharing an edge or a vertex
// with one of them, each once (faces already gone are left out).
[[nodiscard]] std::vector<int> Ps_FacesAround(const std::vector<int>& faces);
// The redundant-topology pass over the body's faces among `region` only: edges and vertices that
// touch a face outside stay, and no face merges away, as over the whole body. For use inside the
// caller's rollback bracket: false when the kernel refused the pass (nothing of it is left), for
// the caller to undo its own work too. A region with none of the body's faces left changes nothing.
[[nodiscard]] bool Ps_RedundantTopologyOfFacesDeleted(int body, const std::vector<int>& region);
