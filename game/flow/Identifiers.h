/*
 * Gives each shared identifier a 32-bit number and a spelled name. The enumerations come first and
 * the ENGINE_ENUM_NAMES tables follow, pairing names with enumerators. Most tables are written out
 * by hand, so a new enumerator needs a second entry below; SceneId takes its table from
 * SceneIdNameTable, which generates the names from the numbers. Being enum classes, the types do
 * not convert to integers by themselves, so adding an identifier to a VariableId base takes
 * explicit casts. Absence is not encoded alike: some types use zero for it, others -1, and some
 * have no such value.
 */
#pragma once
// The identifiers every subsystem exchanges. Their numbers are part of the save format (save
// file names and boxed values), so values, gaps and duplicates are fixed; the names of
// SceneId, SlotId and TagId values are scene names, slot folder names and object tags. Each
// enumeration has a name table, so templates and map properties may name its values.
#include <cstdint>

#include "engine/content/FieldCodec.h"

namespace game {

// Numbering starts at 1, so a zeroed GameState matches no named state. GameManager starts in
// Loading and returns to it in OpeningDoor, so InGame() is false from then until the state is set
// to InGame again.
enum class GameState : int32_t { Loading = 1, InGame = 2, GameOver = 3, WinGame = 4, InStore = 5 };

// MainScreen, then Level01 .. Level63 whose value is their number.
enum class SceneId : int32_t {
  // Zero is both this scene's number and the index of its name in SceneIdNameTable. SceneHelper's
  // sceneToLoad and fromScene also start with it, so MainScreen there can simply mean that no load
  // has been asked for yet.
  MainScreen = 0,
  // Level numbers must stay dense and equal to the digits in the name, because SceneIdNameTable
  // casts each integer up to kLastLevel to a SceneId and formats the name from it: 7 gives
  // Level07. A renumbered level would be paired with another level's name. Level01 is also singled
  // out in SceneHelper::_PortalArrival, which does not close the door behind the hero there.
  Level01 = 1, Level02 = 2, Level03 = 3, Level04 = 4, Level05 = 5, Level06 = 6, Level07 = 7,
  Level08 = 8, Level09 = 9, Level10 = 10, Level11 = 11, Level12 = 12, Level13 = 13, Level14 = 14,
  Level15 = 15, Level16 = 16, Level17 = 17, Level18 = 18, Level19 = 19, Level20 = 20, Level21 = 21,
  Level22 = 22, Level23 = 23, Level24 = 24, Level25 = 25, Level26 = 26, Level27 = 27, Level28 = 28,
  Level29 = 29, Level30 = 30, Level31 = 31, Level32 = 32, Level33 = 33, Level34 = 34, Level35 = 35,
  Level36 = 36, Level37 = 37, Level38 = 38, Level39 = 39, Level40 = 40, Level41 = 41, Level42 = 42,
  Level43 = 43, Level44 = 44, Level45 = 45, Level46 = 46, Level47 = 47, Level48 = 48, Level49 = 49,
  Level50 = 50, Level51 = 51, Level52 = 52, Level53 = 53, Level54 = 54, Level55 = 55, Level56 = 56,
  // A level added after this one needs kLastLevel raised with it, or its name does not enter the
  // table. The two-digit format keeps names the same length up to 99.
  Level57 = 57, Level58 = 58, Level59 = 59, Level60 = 60, Level61 = 61, Level62 = 62, Level63 = 63,
};
// Highest level number, inclusive. It sizes the name array at 63 + 1 = 64 entries, the extra one
// being MainScreen, and ends both loops in SceneIdNameTable. Raised on its own, it would put names
// in the table for numbers that have no enumerator.
inline constexpr int32_t kLastLevel = 63;

// There is no value for an absent slot: a zeroed SlotId is Slot0.
enum class SlotId : int32_t { Slot0 = 0, Slot1 = 1, Slot2 = 2 };

// Decimal and hexadecimal values are mixed, so the reading order is not the numeric order. Plain
// entries stand for one variable each; the entries marked as bases start a range, in which the
// number is the base plus another identifier. A new plain entry must keep clear of those ranges as
// well as of the numbers already taken.
enum class VariableId : int32_t {
  CurrentSceneId = 1,
  Score = 2,
  TimePlaying = 3,
  DeathsNumber = 4,
  Coins = 5,
  EnemiesKilled = 6,
  PlayerPosition = 7,
  // Blaster (1) becomes 0x10001 and Void (12) becomes 0x1000C. DragonId::None is -1 and would land
  // on 0xFFFF, under the base, so it has no place in this range. Dragon numbers must stay below
  // 0x10000, or the sum reaches the UsedKeys base.
  Dragons = 0x10000,  // base: plus the DragonId
  CurrentDragon = 9,
  // This is 16, not 10; the hero entries continue from it as 17 to 20.
  CurrentKey = 0x10,
  // Key01 gives 0x20001 and Key07 gives 0x20007. KeyId::None would give 0x1FFFF, below the base.
  UsedKeys = 0x20000,  // base: plus the KeyId
  HeroHealth = 0x11,
  HeroLevel = 0x12,
  HeroScore = 0x13,
  HeroXpPoints = 0x14,
  // As enumerators this and UsedKeys are one value, so they compare equal and a switch cannot list
  // both.
  ItemStoreData = 0x20000,  // same base as UsedKeys, plus the store identifier
  // Far above both bases: a range starting at 0x20000 would need an offset of 0xFD0001 to reach
  // it. The value still fits a signed 32-bit integer.
  CurrentSlot = 0xFF0001,
};

// Zero is Player, so a zeroed TagId already names the player and not an absent tag.
enum class TagId : int32_t { Player = 0, Enemy = 1 };

// PC is both the zero value and GameManager's initial platformId, so Android takes effect only
// where it is set explicitly.
enum class PlatformId : int32_t { PC = 0, Android = 1 };

// The name table makes its strings from the enumerators themselves through GAME_ANIM, so renaming
// one here also changes the text by which data can name it. Similar names are separate
// identifiers: Dead is 4 and Die is 26, Hide is 21 and IdleHide is 27.
enum class AnimationId : int32_t {
  Idle = 0, Walk = 1, Run = 2, Attack = 3, Dead = 4, Jump = 5, StandAttack = 6, Climb = 7,
  // 13 has no enumerator: CrouchAttack is 12 and StandAttackEmpty is 14. Code that walks the
  // numbers from 0 to 43 meets one value without a name.
  UsePowerUp = 8, Hurt = 9, Fly = 10, Crouch = 11, CrouchAttack = 12, StandAttackEmpty = 14,
  FinishClimb = 15, OpenDoor = 16, CloseDoor = 17, MoveRight = 18, MoveLeft = 19, Rise = 20,
  Hide = 21, UseLever = 22, TurnOn = 23, TurnOff = 24, GiveFeedback = 25, Die = 26, IdleHide = 27,
  IdleRise = 28, WallSliding = 29, Fall = 30, FallOnGround = 31, DoubleJump = 32, ClimbLadder = 33,
  GrabOnWall = 34, Dash = 35, DashAttack = 36, JumpAttack = 37, RunAttack = 38, StopRun = 39,
  // Open holds the highest number, so 44 is the next free one. A new entry must also join the
  // GAME_ANIM list to have a name.
  Awake = 40, Locked = 41, Unlocked = 42, Open = 43,
};

// None is -1 and 0 has no enumerator, so a zeroed KeyId is neither None nor a key; variables of
// this type need None set explicitly.
enum class KeyId : int32_t { None = -1, Key01 = 1, Key02 = 2, Key03 = 3, Key04 = 4, Key05 = 5, Key06 = 6, Key07 = 7 };

// Nothing is zero, so a zeroed DoorId means no door. SceneHelper::LoadScene passes it when the
// caller names no door, which also clears the door remembered from the previous load.
enum class DoorId : int32_t { Nothing = 0, DoorA = 1, DoorB = 2, DoorC = 3, DoorD = 4, DoorE = 5, DoorF = 6, DoorG = 7 };

// As with DoorId, the absent value is zero and the real entries start at 1.
enum class WorldId : int32_t {
  Nothing = 0, CentralTown = 1, AncientForest = 2, SnowyMountains = 3, Marshlands = 4, MagicSpawn = 5,
};

// Absence is -1 here, as in KeyId, and 0 is unnamed. The positive numbers also serve as offsets
// from VariableId::Dragons, so changing one moves that dragon's variable to another number.
enum class DragonId : int32_t {
  None = -1, Blaster = 1, Bubble = 2, Chaos = 3, Drak = 4, Icy = 5, Infernus = 6, Pyro = 7,
  SoulsSteal = 8, Tempest = 9, Venom = 10, WindStorm = 11, Void = 12,
};

namespace CombatSystem2D {
// Both negative values stand apart from the concrete power-ups, which run from 1 to 11; 0 is
// unnamed. A check against None alone still lets Random (-2) through, so code that needs a
// concrete power-up must test for both.
enum class PowerUpId : int32_t {
  Random = -2, None = -1, RedPotion = 1, PurplePotion = 2, BluePotion = 3, FireBall = 4, Thunders = 5,
  Storm = 6, HeavyThunder = 7, Knife = 8, Axe = 9, Ice = 10, Shadow = 11,
};
}  // namespace CombatSystem2D

// None is zero here, unlike KeyId and DragonId, so a zeroed value means no boss.
// IFinalBossReporter passes this identifier when a boss awakes and when it dies, which lets a
// listener tell the bosses apart.
enum class FinalBossId : int32_t {
  None = 0, MecaSpiderBoss = 1, PainlessRinho = 2, HeavyArmor = 3, SoulEater = 4, BlindPunisher = 5,
  MemoryBreaker = 6, SoulExecutor = 7, TwistedPride = 8, GoldenKnight = 9, NightShadow = 10,
};

// Values 1 to 5 equal the number of seconds in their names, but the ends of the range do not
// follow that pattern: -1 is AlwaysAwake and 6 is AwakeByVision, not a delay of six seconds. Code
// that uses the number as a delay must handle those two first.
enum class EnemyAwakeMode : int32_t {
  AlwaysAwake = -1, NormalAwake = 0, AwakeAfterASecond = 1, AwakeAfterTwoSeconds = 2,
  AwakeAfterThreeSeconds = 3, AwakeAfterFourSeconds = 4, AwakeAfterFiveSeconds = 5, AwakeByVision = 6,
};

// SleepAfterFiveSeconds shares the value of SleepAfterFourSeconds (the save data and the
// levels depend on it).
enum class EnemySleepMode : int32_t {
  // The two negative values are special modes rather than delays: -1 is NeverSleep and -2 is
  // DestroyAfterSleep. A test for any negative number would treat them alike.
  DestroyAfterSleep = -2, NeverSleep = -1, NormalSleep = 0, SleepAfterASecond = 1, SleepAfterTwoSeconds = 2,
  // The last two names are one value, so they compare equal, a switch cannot carry both as cases,
  // and a stored 4 does not tell which was chosen. The name table lists both spellings, each
  // paired with 4.
  SleepAfterThreeSeconds = 3, SleepAfterFourSeconds = 4, SleepAfterFiveSeconds = 4,
};

// Ray is zero and there is no value for an absent checker, so a zeroed field selects Ray.
enum class LayerCheckerType : int32_t { Ray = 0, Circle = 1, Square = 2, StaticRayCast = 3, AutomaticRayCast = 4 };

// The 64 scene names in value order, for the SceneId name table.
const std::vector<std::pair<std::string_view, SceneId>>& SceneIdNameTable();


// Name tables, found by argument-dependent lookup.
ENGINE_ENUM_NAMES(game::GameState, {{"Loading", game::GameState::Loading},
                                    {"InGame", game::GameState::InGame},
                                    {"GameOver", game::GameState::GameOver},
                                    {"WinGame", game::GameState::WinGame},
                                    {"InStore", game::GameState::InStore}})

ENGINE_ENUM_NAMES(game::SceneId, game::SceneIdNameTable())

ENGINE_ENUM_NAMES(game::SlotId, {{"Slot0", game::SlotId::Slot0}, {"Slot1", game::SlotId::Slot1}, {"Slot2", game::SlotId::Slot2}})

ENGINE_ENUM_NAMES(game::VariableId, {{"CurrentSceneId", game::VariableId::CurrentSceneId},
                                     {"Score", game::VariableId::Score},
                                     {"TimePlaying", game::VariableId::TimePlaying},
                                     {"DeathsNumber", game::VariableId::DeathsNumber},
                                     {"Coins", game::VariableId::Coins},
                                     {"EnemiesKilled", game::VariableId::EnemiesKilled},
                                     {"PlayerPosition", game::VariableId::PlayerPosition},
                                     {"Dragons", game::VariableId::Dragons},
                                     {"CurrentDragon", game::VariableId::CurrentDragon},
                                     {"CurrentKey", game::VariableId::CurrentKey},
                                     {"UsedKeys", game::VariableId::UsedKeys},
                                     {"HeroHealth", game::VariableId::HeroHealth},
                                     {"HeroLevel", game::VariableId::HeroLevel},
                                     {"HeroScore", game::VariableId::HeroScore},
                                     {"HeroXpPoints", game::VariableId::HeroXpPoints},
                                     {"ItemStoreData", game::VariableId::ItemStoreData},
                                     {"CurrentSlot", game::VariableId::CurrentSlot}})

ENGINE_ENUM_NAMES(game::TagId, {{"Player", game::TagId::Player}, {"Enemy", game::TagId::Enemy}})

ENGINE_ENUM_NAMES(game::PlatformId, {{"PC", game::PlatformId::PC}, {"Android", game::PlatformId::Android}})

#define GAME_ANIM(n) {#n, game::AnimationId::n}
ENGINE_ENUM_NAMES(game::AnimationId,
                  {GAME_ANIM(Idle), GAME_ANIM(Walk), GAME_ANIM(Run), GAME_ANIM(Attack), GAME_ANIM(Dead),
                   GAME_ANIM(Jump), GAME_ANIM(StandAttack), GAME_ANIM(Climb), GAME_ANIM(UsePowerUp),
                   GAME_ANIM(Hurt), GAME_ANIM(Fly), GAME_ANIM(Crouch), GAME_ANIM(CrouchAttack),
                   GAME_ANIM(StandAttackEmpty), GAME_ANIM(FinishClimb), GAME_ANIM(OpenDoor), GAME_ANIM(CloseDoor),
                   GAME_ANIM(MoveRight), GAME_ANIM(MoveLeft), GAME_ANIM(Rise), GAME_ANIM(Hide), GAME_ANIM(UseLever),
                   GAME_ANIM(TurnOn), GAME_ANIM(TurnOff), GAME_ANIM(GiveFeedback), GAME_ANIM(Die),
                   GAME_ANIM(IdleHide), GAME_ANIM(IdleRise), GAME_ANIM(WallSliding), GAME_ANIM(Fall),
                   GAME_ANIM(FallOnGround), GAME_ANIM(DoubleJump), GAME_ANIM(ClimbLadder), GAME_ANIM(GrabOnWall),
                   GAME_ANIM(Dash), GAME_ANIM(DashAttack), GAME_ANIM(JumpAttack), GAME_ANIM(RunAttack),
                   GAME_ANIM(StopRun), GAME_ANIM(Awake), GAME_ANIM(Locked), GAME_ANIM(Unlocked), GAME_ANIM(Open)})
#undef GAME_ANIM

ENGINE_ENUM_NAMES(game::KeyId, {{"None", game::KeyId::None},   {"Key01", game::KeyId::Key01}, {"Key02", game::KeyId::Key02},
                                {"Key03", game::KeyId::Key03}, {"Key04", game::KeyId::Key04}, {"Key05", game::KeyId::Key05},
                                {"Key06", game::KeyId::Key06}, {"Key07", game::KeyId::Key07}})

ENGINE_ENUM_NAMES(game::DoorId, {{"Nothing", game::DoorId::Nothing}, {"DoorA", game::DoorId::DoorA},
                                 {"DoorB", game::DoorId::DoorB},     {"DoorC", game::DoorId::DoorC},
                                 {"DoorD", game::DoorId::DoorD},     {"DoorE", game::DoorId::DoorE},
                                 {"DoorF", game::DoorId::DoorF},     {"DoorG", game::DoorId::DoorG}})

ENGINE_ENUM_NAMES(game::WorldId, {{"Nothing", game::WorldId::Nothing},
                                  {"CentralTown", game::WorldId::CentralTown},
                                  {"AncientForest", game::WorldId::AncientForest},
                                  {"SnowyMountains", game::WorldId::SnowyMountains},
                                  {"Marshlands", game::WorldId::Marshlands},
                                  {"MagicSpawn", game::WorldId::MagicSpawn}})

ENGINE_ENUM_NAMES(game::DragonId, {{"None", game::DragonId::None},           {"Blaster", game::DragonId::Blaster},
                                   {"Bubble", game::DragonId::Bubble},       {"Chaos", game::DragonId::Chaos},
                                   {"Drak", game::DragonId::Drak},           {"Icy", game::DragonId::Icy},
                                   {"Infernus", game::DragonId::Infernus},   {"Pyro", game::DragonId::Pyro},
                                   {"SoulsSteal", game::DragonId::SoulsSteal}, {"Tempest", game::DragonId::Tempest},
                                   {"Venom", game::DragonId::Venom},         {"WindStorm", game::DragonId::WindStorm},
                                   {"Void", game::DragonId::Void}})

ENGINE_ENUM_NAMES(game::FinalBossId, {{"None", game::FinalBossId::None},
                                      {"MecaSpiderBoss", game::FinalBossId::MecaSpiderBoss},
                                      {"PainlessRinho", game::FinalBossId::PainlessRinho},
                                      {"HeavyArmor", game::FinalBossId::HeavyArmor},
                                      {"SoulEater", game::FinalBossId::SoulEater},
                                      {"BlindPunisher", game::FinalBossId::BlindPunisher},
                                      {"MemoryBreaker", game::FinalBossId::MemoryBreaker},
                                      {"SoulExecutor", game::FinalBossId::SoulExecutor},
                                      {"TwistedPride", game::FinalBossId::TwistedPride},
                                      {"GoldenKnight", game::FinalBossId::GoldenKnight},
                                      {"NightShadow", game::FinalBossId::NightShadow}})

ENGINE_ENUM_NAMES(game::EnemyAwakeMode, {{"AlwaysAwake", game::EnemyAwakeMode::AlwaysAwake},
                                         {"NormalAwake", game::EnemyAwakeMode::NormalAwake},
                                         {"AwakeAfterASecond", game::EnemyAwakeMode::AwakeAfterASecond},
                                         {"AwakeAfterTwoSeconds", game::EnemyAwakeMode::AwakeAfterTwoSeconds},
                                         {"AwakeAfterThreeSeconds", game::EnemyAwakeMode::AwakeAfterThreeSeconds},
                                         {"AwakeAfterFourSeconds", game::EnemyAwakeMode::AwakeAfterFourSeconds},
                                         {"AwakeAfterFiveSeconds", game::EnemyAwakeMode::AwakeAfterFiveSeconds},
                                         {"AwakeByVision", game::EnemyAwakeMode::AwakeByVision}})

ENGINE_ENUM_NAMES(game::EnemySleepMode, {{"DestroyAfterSleep", game::EnemySleepMode::DestroyAfterSleep},
                                         {"NeverSleep", game::EnemySleepMode::NeverSleep},
                                         {"NormalSleep", game::EnemySleepMode::NormalSleep},
                                         {"SleepAfterASecond", game::EnemySleepMode::SleepAfterASecond},
                                         {"SleepAfterTwoSeconds", game::EnemySleepMode::SleepAfterTwoSeconds},
                                         {"SleepAfterThreeSeconds", game::EnemySleepMode::SleepAfterThreeSeconds},
                                         {"SleepAfterFourSeconds", game::EnemySleepMode::SleepAfterFourSeconds},
                                         {"SleepAfterFiveSeconds", game::EnemySleepMode::SleepAfterFiveSeconds}})

ENGINE_ENUM_NAMES(game::LayerCheckerType, {{"Ray", game::LayerCheckerType::Ray},
                                           {"Circle", game::LayerCheckerType::Circle},
                                           {"Square", game::LayerCheckerType::Square},
                                           {"StaticRayCast", game::LayerCheckerType::StaticRayCast},
                                           {"AutomaticRayCast", game::LayerCheckerType::AutomaticRayCast}})

namespace CombatSystem2D {
// This table sits in the nested namespace because argument-dependent lookup searches the namespace
// that directly encloses the enumeration. For PowerUpId that is CombatSystem2D, so a table placed
// in game beside the others would not be found that way.
ENGINE_ENUM_NAMES(game::CombatSystem2D::PowerUpId,
                  {{"Random", game::CombatSystem2D::PowerUpId::Random},
                   {"None", game::CombatSystem2D::PowerUpId::None},
                   {"RedPotion", game::CombatSystem2D::PowerUpId::RedPotion},
                   {"PurplePotion", game::CombatSystem2D::PowerUpId::PurplePotion},
                   {"BluePotion", game::CombatSystem2D::PowerUpId::BluePotion},
                   {"FireBall", game::CombatSystem2D::PowerUpId::FireBall},
                   {"Thunders", game::CombatSystem2D::PowerUpId::Thunders},
                   {"Storm", game::CombatSystem2D::PowerUpId::Storm},
                   {"HeavyThunder", game::CombatSystem2D::PowerUpId::HeavyThunder},
                   {"Knife", game::CombatSystem2D::PowerUpId::Knife},
                   {"Axe", game::CombatSystem2D::PowerUpId::Axe},
                   {"Ice", game::CombatSystem2D::PowerUpId::Ice},
                   {"Shadow", game::CombatSystem2D::PowerUpId::Shadow}})
}  // namespace CombatSystem2D

}  // namespace game
