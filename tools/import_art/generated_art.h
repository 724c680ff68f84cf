#pragma once
// Sprites the source pack lacks, drawn by code so the result is as reproducible as the
// imported ones: the key, the spike plate (hidden, rising, shown), blood splats on the ground
// and the lightning bolt, whose strike clip marks the frame where it lands.
#include "sheet_writer.h"

Sheet DrawKeySheet();
Sheet DrawSpikesSheet();
Sheet DrawBloodSplatSheet();
Sheet DrawLightningSheet();
