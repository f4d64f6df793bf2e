/*
 * Ties the behaviour classes of the ship, its guns, bullets, coins and pick-ups to the text names
 * by which data asks for them. The compiler checks no name against its class, so renaming a class
 * must leave its string as the data spells it.
 */
#include "platform/core/TypeRegistry.h"
#include "player/BulletBehavior.h"
#include "player/CoinCollectDestroy.h"
#include "player/CoinController.h"
#include "player/GunShotStype1.h"
#include "player/GunShotStype2.h"
#include "player/GunShotStype3.h"
#include "player/MoveItem.h"
#include "player/MovePlayer.h"
#include "player/Player.h"
#include "player/RecycleAfterParticles.h"
#include "player/ShipGrab.h"
#include "player/SteerHint.h"
#include "player/StopHitBullet.h"

namespace pg {

// The player subsystem's behaviour types the data loader can create.
void RegisterPlayerTypes() {
    Types::Register<Player>("Player");
    Types::Register<SteerHint>("SteerHint");
    Types::Register<ShipGrab>("ShipGrab");
    Types::Register<MovePlayer>("MovePlayer");
    Types::Register<MoveItem>("MoveItem");
    Types::Register<CoinController>("CoinController");
    Types::Register<CoinCollectDestroy>("CoinCollectDestroy");
    Types::Register<RecycleAfterParticles>("RecycleAfterParticles");
    // GunShot has no entry: its pure virtual Shoot, Stype and PrewarmBullets make it abstract, so
    // only concrete styles can be created.
    Types::Register<GunShotStype1>("GunShotStype1");
    Types::Register<GunShotStype2>("GunShotStype2");
    Types::Register<GunShotStype3>("GunShotStype3");
    Types::Register<BulletBehavior>("BulletBehavior");
    Types::Register<StopHitBullet>("StopHitBullet");
}

}  // namespace pg
