// Deleting a surface no face uses any more. Both healers leave such surfaces behind when a repair
// replaces a face's surface.
#pragma once

// Deletes the surface; when geometry built on it still holds it, that geometry goes instead, as
// far as it is itself unused (an owner that is not geometry is never touched, and the kernel
// refuses to delete what topology or further geometry still uses), and the surface stays.
void Ps_DeleteOrphanSurface(int surface);
