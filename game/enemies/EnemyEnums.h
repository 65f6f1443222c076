// The enemy enumerations shared by the level data and the enemy code. Their numbers are stored
// in level templates and enemy templates, so they never change.
#pragma once

#include "engine/content/EnumNames.h"

namespace quiverfall {

enum class EnemyStates { Idle = 0, Patrol = 1, Chase = 2, Attack = 3, Death = 4, Hit = 5 };
// Kind of a ranged or melee enemy.
enum class EnemyName {
    Goblin = 0,
    Valkiyer = 1,
    Minitaur = 2,
    Wizard = 3,
    Hercules = 4,
    Golem = 5,
    Cyclops = 6,
    Satrys = 7
};
// Kind tag of a level's enemy entry and of an enemy description.
enum class Enemy {
    Goblin = 0,
    Valkyr = 1,
    Herculus = 2,
    Jontar = 3,
    Minataur = 4,
    Wizard = 5,
    Satyrs = 6,
    Cyclops = 7
};
enum class EnemyAlertType { None = 0, stationery = 1, Ranged = 2, Tactical = 3, PointToPoint = 4 };
enum class EnemyBehaviour { None = 0, stationery = 1, Ranged = 2, MoveAttack = 3, PointToPoint = 4 };
enum class Attack { Melee = 0, Projectile = 1 };
enum class PlatformRange { SinglePlatform = 0, MultiplePlatform = 1 };
enum class ProjectileType { Orbs = 0, Arrow = 1, Stone = 2, FireBall = 3 };
enum class AttackingType { MeleeAttack = 0, ThrowingAttack = 1 };
enum class EnemiesType { Melee = 0, Ranged = 1, Patroling = 2, Hyperactive = 3, Teleporter = 4 };
enum class ChasingState { FollowCurrentLevel = 0, FollowAcrossLevel = 1, Stationary = 2 };
enum class EnemyType { none = 0, Stationary = 1, FollowAcrossLevel = 2, FollowCurrentLevel = 3 };

QF_ENUM_NAMES(EnemyStates, Idle, Patrol, Chase, Attack, Death, Hit)
QF_ENUM_NAMES(EnemyName, Goblin, Valkiyer, Minitaur, Wizard, Hercules, Golem, Cyclops, Satrys)
QF_ENUM_NAMES(Enemy, Goblin, Valkyr, Herculus, Jontar, Minataur, Wizard, Satyrs, Cyclops)
QF_ENUM_NAMES(EnemyAlertType, None, stationery, Ranged, Tactical, PointToPoint)
QF_ENUM_NAMES(EnemyBehaviour, None, stationery, Ranged, MoveAttack, PointToPoint)
QF_ENUM_NAMES(Attack, Melee, Projectile)
QF_ENUM_NAMES(PlatformRange, SinglePlatform, MultiplePlatform)
QF_ENUM_NAMES(ProjectileType, Orbs, Arrow, Stone, FireBall)
QF_ENUM_NAMES(AttackingType, MeleeAttack, ThrowingAttack)
QF_ENUM_NAMES(EnemiesType, Melee, Ranged, Patroling, Hyperactive, Teleporter)
QF_ENUM_NAMES(ChasingState, FollowCurrentLevel, FollowAcrossLevel, Stationary)
QF_ENUM_NAMES(EnemyType, none, Stationary, FollowAcrossLevel, FollowCurrentLevel)

}  // namespace quiverfall
