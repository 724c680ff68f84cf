#pragma once
// The name a player reads for a boss: its identifier's words, upper-cased ("PainlessRinho" is
// "PAINLESS RINHO"). The HUD's bar and the title cards show it.
#include <string>

#include "game/flow/Identifiers.h"

namespace game {

std::string BossTitle(FinalBossId id);

}  // namespace game
