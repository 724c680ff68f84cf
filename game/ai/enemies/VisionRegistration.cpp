// Template and map names of the vision components.
#include "engine/content/Registry.h"
#include "game/ai/enemies/EnemyFieldVision.h"

using game::EnemyFieldVisionController;
using game::EnemyFieldVisionTriggerCollection;
using VisionProbe = game::AIEnemies::EnemyFieldVision::EnemyFieldVisionController;

// The quoted strings are the names content uses, so changing one cuts off the templates and maps
// that hold it, whatever the C++ class is called. Two classes below are both named
// EnemyFieldVisionController, in different namespaces; the VisionProbe alias and the dotted string
// keep them apart. The probe lists no fields itself and takes its registration from LayerChecker.
ENGINE_REGISTER_COMPONENT(EnemyFieldVisionTriggerCollection, "EnemyFieldVisionTriggerCollection",
                          r.Field("triggerRanges", &EnemyFieldVisionTriggerCollection::triggerRanges);)

ENGINE_REGISTER_COMPONENT(EnemyFieldVisionController, "EnemyFieldVisionController",
                          r.Field("active", &EnemyFieldVisionController::active);
                          r.Field("frontVisionRange", &EnemyFieldVisionController::frontVisionRange);
                          r.Field("backVisionRange", &EnemyFieldVisionController::backVisionRange);
                          r.Field("fieldAngle", &EnemyFieldVisionController::fieldAngle);
                          r.Field("targetLayerMask", &EnemyFieldVisionController::targetLayerMask);
                          r.Field("triggerCollection", &EnemyFieldVisionController::triggerCollection);)

ENGINE_REGISTER_COMPONENT(VisionProbe, "AIEnemies.EnemyFieldVision.EnemyFieldVisionController",
                          r.Base<game::LayerChecker>();)
