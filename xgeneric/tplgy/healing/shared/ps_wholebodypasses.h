// Whole-body passes that both healers run before their repairs, each in a rollback bracket of its
// own: a refused pass is undone.
#pragma once

// Replaces the body's geometry by analytic or non-rational forms where it can, and says how many
// it replaced (a message event) when it replaced any.
void Ps_SimplifyBodyGeometry(int body);
// Deletes the edges and vertices of the body that separate nothing; undone when it merged faces
// (their names and colours would go with them).
void Ps_DeleteRedundantTopology(int body);
