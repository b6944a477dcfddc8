// Debug dumps: a kernel surface or face written as a sheet body to a native file in the working
// directory ("sf0.x_t", "sf1.x_t", ... and "fc0.x_t", ...).
#pragma once

void DumpSurfaceAsSheet(int surface);
void DumpFaceAsSheet(int face);
