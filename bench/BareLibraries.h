#pragma once

// What the benchmarks that step a world straight on Bullet and DetourCrowd share: the Bullet
// world the platform's physics makes, and a crowd agent set as the platform's navigation sets it.

#include "platform/core/Math.h"

#include <DetourCrowd.h>
#include <btBulletDynamicsCommon.h>

inline btVector3 Bt(platform::Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(platform::Quat q) { return {q.x, q.y, q.z, q.w}; }

struct BareDynamics {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
};

inline dtCrowdAgentParams BareAgentParams(float radius, float height, float acceleration, float speed) {
  dtCrowdAgentParams p{};
  p.radius = radius;
  p.height = height;
  p.maxAcceleration = acceleration;
  p.maxSpeed = speed;
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 3;
  p.separationWeight = 2;
  return p;
}
