// The trimming utilities' seams into the lower modules: the face surface subsetter of the body
// preparation and the native region builder of the body envelope, installed at connector start.
#pragma once

void Ps_InstallTrimSeams();
void Ps_RemoveTrimSeams();
