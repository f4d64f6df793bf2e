/*
 * Binds a string name to each level-play behaviour class, so that objects described in data can be
 * given these components. RegisterLevelplayTypes makes one Types::Register call per class, with
 * the class as the template argument and its name as the string, and each of those calls has a
 * matching include for the class definition. Nothing here creates an object.
 */
#include "levelplay/BossHud.h"
#include "levelplay/BossShot.h"
#include "levelplay/BulletBossControl.h"
#include "levelplay/BulletDuoiPlayer.h"
#include "levelplay/BulletEnemy.h"
#include "levelplay/ChickenControl.h"
#include "levelplay/CoinPulse.h"
#include "levelplay/DeathCause.h"
#include "levelplay/DesTroyParticle.h"
#include "levelplay/DrawAbove.h"
#include "levelplay/EditorGrid.h"
#include "levelplay/EffectTNT.h"
#include "levelplay/Feedback.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/HealthBar.h"
#include "levelplay/HitFlash.h"
#include "levelplay/LevelManager.h"
#include "levelplay/MapMove.h"
#include "levelplay/MoveEnemy.h"
#include "levelplay/OnDestroyObj.h"
#include "levelplay/RandomBulletEnemy.h"
#include "levelplay/Rotate.h"
#include "levelplay/SeeThrough.h"
#include "levelplay/ShipVeil.h"
#include "levelplay/SolidDim.h"
#include "levelplay/SpawnChicken.h"
#include "levelplay/StoneLook.h"
#include "levelplay/TextStandIn.h"
#include "levelplay/TrackingSceneController.h"
#include "levelplay/WaitBossBeginGun.h"
#include "platform/core/TypeRegistry.h"

namespace pg {

// The level-play behaviour types the data loader can create.
void RegisterLevelplayTypes() {
    // The string is a literal, separate from the type: renaming a class leaves the name that data
    // uses unchanged, while editing the string breaks the match with data that still holds the old
    // one.
    Types::Register<TrackingSceneController>("TrackingSceneController");
    Types::Register<GameManagerBehavior>("GameManagerBehavior");
    Types::Register<LevelManager>("LevelManager");
    Types::Register<SpawnChicken>("SpawnChicken");
    Types::Register<MoveEnemy>("MoveEnemy");
    Types::Register<BossShot>("BossShot");
    Types::Register<BulletBossControl>("BulletBossControl");
    Types::Register<WaitBossBeginGun>("WaitBossBeginGun");
    Types::Register<HealthBar>("HealthBar");
    Types::Register<ChickenControl>("ChickenControl");
    Types::Register<RandomBulletEnemy>("RandomBulletEnemy");
    Types::Register<BulletEnemy>("BulletEnemy");
    Types::Register<BulletDuoiPlayer>("BulletDuoiPlayer");
    Types::Register<EffectTNT>("EffectTNT");
    Types::Register<DesTroyParticle>("DesTroyParticle");
    Types::Register<OnDestroyObj>("OnDestroyObj");
    Types::Register<MapMove>("MapMove");
    Types::Register<Rotate>("Rotate");
    Types::Register<EditorGrid>("EditorGrid");
    Types::Register<Feedback>("Feedback");
    Types::Register<HitFlash>("HitFlash");
    Types::Register<StoneLook>("StoneLook");
    Types::Register<SeeThrough>("SeeThrough");
    Types::Register<CoinPulse>("CoinPulse");
    Types::Register<DeathCause>("DeathCause");
    Types::Register<BossHud>("BossHud");
    // Data can set only `panel`; the ship handle and the veiled flag are left out of Fields and
    // filled in by Start.
    Types::Register<ShipVeil>("ShipVeil");
    Types::Register<SolidDim>("SolidDim");
    // Only `shown` comes from data. The label it writes into is looked up on its own object in
    // OnEnable, so a Text has to sit beside it.
    Types::Register<TextStandIn>("TextStandIn");
    Types::Register<DrawAbove>("DrawAbove");
}

}  // namespace pg
