#pragma once
// Turns a catalogue entry into finished frames: loads the source frames, crops each to its
// visible pixels and gives every frame of a clip the same ground point, so walk cycles do
// not jitter once cropped.
#include "sequence_anchors.h"
#include "sheet_writer.h"
#include "sprite_catalog.h"

#include <filesystem>

Sheet BuildSheet(const SheetSpec& spec, const std::filesystem::path& graphicsRoot, const SequenceAnchors& anchors);
