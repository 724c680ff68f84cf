#pragma once
// Sprites the source pack lacks, drawn by code so the result is as reproducible as the
// imported ones. The key is the only one so far.
#include "sheet_writer.h"

Sheet DrawKeySheet();
