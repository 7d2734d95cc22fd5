#pragma once

// A crowd agent's settings straight on DetourCrowd, as the platform's navigation sets its agents.

#include <DetourCrowd.h>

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
