#pragma once
// Sprites the source pack lacks, drawn by code so the result is as reproducible as the
// imported ones: the key, the spike plate (hidden, rising, shown) and blood splats on the ground.
#include "sheet_writer.h"

Sheet DrawKeySheet();
Sheet DrawSpikesSheet();
Sheet DrawBloodSplatSheet();
