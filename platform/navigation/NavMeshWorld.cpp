/*
 * Turns marked colliders into a Detour mesh with Recast, answers path queries on it and walks the
 * agents with a Detour crowd. Build makes the mesh, query and crowd together, and without them
 * queries find nothing and agents stand still. Agents and crowd are tied by crowdIndex_, which is
 * valid only for the current crowd and is -1 otherwise. Each navigation step first takes in
 * outside moves and new orders, then updates the crowd once, then writes positions back to the
 * transforms. The flags destinationSent_, stopSent_ and arrived_ record what the crowd has been
 * told, so that orders are not repeated every frame.
 */
#include "platform/navigation/NavMeshWorld.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavMeshWorldImpl.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace platform {

using namespace navdetail;

namespace {

// The crowd is created for this largest radius, so SetAgentLimits clamps bigger agents to it.
constexpr float kMaxAgentRadius = 2;
// How far from the mesh a destination or a new agent may lie and still be snapped onto it.
const float kSnapExtents[3] = {2, 4, 2};
// Cells of a one-tile mesh; bigger levels get coarser cells.
constexpr long long kMaxCells = 4'000'000;

// What is left of the walk when the agent's next corners reach the end of its path; -1 when the
// end lies beyond them.
float DistanceLeft(const dtCrowdAgent& ag) {
  // Only a corner flagged as the end makes the sum meaningful. With the agent at (0,0,0) and
  // corners (3,0,0) and (3,0,4), the last being the end, the result is 3 + 4 = 7.
  if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1;
  float left = Distance(FromDt(ag.npos), FromDt(ag.cornerVerts));
  for (int i = 1; i < ag.ncorners; ++i) left += Distance(FromDt(ag.cornerVerts + 3 * (i - 1)), FromDt(ag.cornerVerts + 3 * i));
  return left;
}

// The agent's size and limits as the crowd takes them, at the given top speed.
void SetAgentLimits(const NavMeshAgent& agent, float speed, dtCrowdAgentParams& params) {
  params.radius = std::clamp(agent.radius, 0.01f, kMaxAgentRadius);
  params.height = std::max(0.01f, agent.height);
  params.maxAcceleration = std::max(0.0f, agent.acceleration);
  params.maxSpeed = speed;
  // Both ranges follow from the clamped radius, so they change only when it does: radius 0.5 gives
  // 6 and 15.
  params.collisionQueryRange = params.radius * 12;
  params.pathOptimizationRange = params.radius * 30;
}

}  // namespace

bool NavMeshWorld::Impl::Nearest(Vec3 p, const float* extents, dtPolyRef& ref, Vec3& nearest) const {
  if (!query) return false;
  float out[3];
  ref = 0;
  // Detour reports success even when no polygon lies in the box and leaves the reference at 0, so
  // both are checked. Passing &p.x relies on Vec3 being three floats in a row.
  if (dtStatusFailed(query->findNearestPoly(&p.x, extents, &filter, &ref, out)) || !ref) return false;
  nearest = FromDt(out);
  return true;
}

// Finds the polygons to cross first, then pulls a straight line through them to get the corners.
// It uses the query unchecked, so callers must have had a successful Nearest or hold a live crowd.
std::vector<Vec3> NavMeshWorld::Impl::Corners(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end) const {
  std::vector<Vec3> out;
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  if (dtStatusFailed(query->findPath(startRef, endRef, &start.x, &end.x, &filter, path, &count, kMaxPathPolys)) ||
      count == 0)
    return out;
  // A partial path ends at the polygon nearest the goal: clamp the end onto it.
  Vec3 goal = end;
  // A route cut off at kMaxPathPolys polygons also ends short of endRef and is handled here, so
  // the corners then lead only part of the way.
  if (path[count - 1] != endRef) {
    float clamped[3];
    query->closestPointOnPoly(path[count - 1], &end.x, clamped, nullptr);
    goal = FromDt(clamped);
  }
  float straight[kMaxPathPolys * 3];
  int corners = 0;
  query->findStraightPath(&start.x, &goal.x, path, count, straight, nullptr, nullptr, &corners, kMaxPathPolys);
  for (int i = 0; i < corners; ++i) out.push_back(FromDt(straight + 3 * i));
  return out;
}

NavMeshWorld::NavMeshWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

NavMeshWorld::~NavMeshWorld() = default;

NavMeshWorld& NavMeshWorld::Of(World& world) {
  // Creates the system on first use; code that must not create it asks the world with Get instead.
  if (auto* nav = world.Get<NavMeshWorld>()) return *nav;
  return world.AddSystem<NavMeshWorld>(world);
}

bool NavMeshWorld::IsBuilt() const { return impl_->mesh != nullptr; }

bool NavMeshWorld::Build() {
  // Triangles of the marked colliders: walkable ground by its slope, obstacles never.
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  std::vector<unsigned char> areas;
  std::vector<int> walkableTris;
  world_.ForEachObject([&](GameObject& o) {
    // One source decides for the whole object: if it is disabled, none of the object's colliders
    // count, neither as ground nor as obstacles.
    NavMeshSource* source = o.GetComponentInParent<NavMeshSource>();
    if (!source || !source->isActiveAndEnabled()) return;
    for (Collider* c : o.GetComponents<Collider>()) {
      if (!c->isActiveAndEnabled() || c->IsDestroyPending() || c->isTrigger) continue;
      if (dynamic_cast<CharacterMover*>(c)) continue;  // characters are not level geometry
      const size_t first = indices.size();
      c->AppendTriangles(vertices, indices);
      for (size_t i = first; i + 2 < indices.size(); i += 3) {
        if (source->walkable) {
          // Ground counts from either side, whatever the winding of its data.
          Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], d = vertices[indices[i + 2]];
          // Recast takes a triangle as ground only when its normal points up. For a=(0,0,0),
          // b=(1,0,0), d=(0,0,1) the cross product has y = -1; swapping the last two indices makes
          // it +1.
          if (glm::cross(b - a, d - a).y < 0) std::swap(indices[i + 1], indices[i + 2]);
          walkableTris.push_back(static_cast<int>(i / 3));
        }
        // One entry per triangle, obstacles included, keeps areas in step with indices; the slope
        // test below overwrites the entries of walkable ones.
        areas.push_back(RC_NULL_AREA);
      }
    }
  }, false);

  // The old mesh goes before anything can fail, so a failed build leaves none. Crowd and query go
  // first because they point into the mesh. The agents' indices are cleared too: a stale one would
  // make PlaceInCrowd remove whichever agent holds that slot in the new crowd.
  impl_->crowd.reset();
  impl_->query.reset();
  impl_->mesh.reset();
  for (auto& ref : agents_)
    if (NavMeshAgent* a = ref.get()) a->crowdIndex_ = -1;

  if (walkableTris.empty()) {
    Log::Error("NavMeshWorld.Build: no walkable ground (no enabled collider under a NavMeshSource with walkable "
               "set); there is no navigation mesh");
    return false;
  }

  const NavMeshBuildSettings& s = settings_;
  const int nv = static_cast<int>(vertices.size());
  const int nt = static_cast<int>(indices.size() / 3);
  const float* verts = &vertices[0].x;
  rcConfig cfg{};
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  cfg.cs = std::max(0.01f, s.cellSize);
  cfg.ch = std::max(0.01f, s.cellHeight);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Each pass makes cells 1.5 times wider and so cuts their number by about 2.25. A level of 400
  // by 400 units at 0.15 needs 2667 x 2667, about 7.1 million cells; one pass to 0.225 gives 1778
  // x 1778, about 3.2 million. The product is taken in 64 bits because it could overflow an int.
  while (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    cfg.cs *= 1.5f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  }
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes become whole cells, rounded against the agent: height and radius up, climb down. The
  // defaults give 18 cells of height, 4 of climb and 3 of radius (0.4 / 0.15 = 2.67). This must
  // follow the loop above, which may change cfg.cs.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, so coarser cells raise the smallest patch that survives: 64 cells
  // are 1.44 square units at a cell size of 0.15.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  rcContext ctx(false);
  std::vector<unsigned char> walkableAreas(static_cast<size_t>(nt), RC_NULL_AREA);
  {
    std::vector<int> tris;
    for (int t : walkableTris) tris.insert(tris.end(), {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]});
    std::vector<unsigned char> marked(walkableTris.size(), RC_NULL_AREA);
    // Only ground triangles get the slope test, in a compact list, and the results go back by
    // triangle number: with walkableTris {0, 3}, marked[1] lands in areas[3]. Ground that is too
    // steep keeps RC_NULL_AREA, as obstacles do.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), static_cast<int>(walkableTris.size()),
                            marked.data());
    for (size_t i = 0; i < walkableTris.size(); ++i) areas[walkableTris[i]] = marked[i];
  }

  auto fail = [&](const char* stage) {
    Log::Errorf("NavMeshWorld.Build: {} failed; there is no navigation mesh", stage);
    return false;
  };
  Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("the height field");
  // All triangles go in, the unwalkable ones too, since they must take up space to block the
  // ground they cover.
  if (!rcRasterizeTriangles(&ctx, verts, nv, indices.data(), areas.data(), nt, *hf, cfg.walkableClimb))
    return fail("rasterizing");
  // The first filter can make low spans within the climb walkable, while the other two take
  // walkability away at ledges and under low ceilings. They run after it so that they judge its
  // additions as well.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return fail("the compact height field");
  // Pulls the mesh back from walls and edges by the radius in the build settings. That margin is
  // the same for all agents; a component's own radius plays no part in it.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
  // The regions are grown from this distance field, so it has to be built first.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("the regions");
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("the contours");
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("the polygon mesh");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("the detail mesh");
  if (pmesh->npolys == 0) {
    Log::Error("NavMeshWorld.Build: the walkable ground is too small or too steep for the agents; there is no "
               "navigation mesh");
    return false;
  }
  // The query filter accepts only polygons carrying kWalkFlag; without this step no search would
  // find any.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
  std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
  // The polygon vertices are stored in cells, so the sizes actually used must go along, not the
  // ones in the settings, which the loop may have enlarged.
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the navigation mesh data");
  Owned<dtNavMesh, dtFreeNavMesh> mesh(dtAllocNavMesh());
  // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds. On failure it has not taken
  // it, so it is freed here.
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return fail("the navigation mesh");
  }
  Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) return fail("the mesh query");
  Owned<dtCrowd, dtFreeCrowd> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(std::max(1, s.maxAgents), kMaxAgentRadius, mesh.get())) return fail("the crowd");
  // Stored only after all three exist, so impl_ holds a full set or nothing. Moving the owners
  // does not move the objects, and the pointers that query and crowd keep to the mesh stay good.
  impl_->mesh = std::move(mesh);
  impl_->query = std::move(query);
  impl_->crowd = std::move(crowd);

  // Agents are placed in the order they were enabled, so when maxAgents is too small the latest
  // ones go without a slot.
  for (auto& ref : agents_)
    if (NavMeshAgent* a = ref.get()) PlaceInCrowd(*a);
  return true;
}

bool NavMeshWorld::SamplePosition(Vec3 position, float radius, Vec3& out) const {
  // Written this way round so that NaN is refused along with zero and negative radii.
  if (!(radius > 0)) return false;
  const float extents[3] = {radius, radius, radius};
  dtPolyRef ref;
  Vec3 nearest;
  // The search box reaches further at its corners than the radius does: with radius 1, a point off
  // by (0.9, 0, 0.9) is inside the box but about 1.27 away, and is turned down.
  if (!impl_->Nearest(position, extents, ref, nearest) || Distance(nearest, position) > radius) return false;
  out = nearest;
  return true;
}

std::vector<Vec3> NavMeshWorld::FindPath(Vec3 from, Vec3 to) const {
  dtPolyRef a, b;
  Vec3 pa, pb;
  // Both ends are snapped to the mesh, so the path starts and ends at the snapped points, not at
  // from and to. Without a mesh Nearest fails and Corners is not reached.
  if (!impl_->Nearest(from, kSnapExtents, a, pa) || !impl_->Nearest(to, kSnapExtents, b, pb)) return {};
  return impl_->Corners(a, pa, b, pb);
}

// ---- Agents ----

void NavMeshWorld::AddAgent(NavMeshAgent& agent) {
  // An agent added twice keeps one entry and is merely placed anew.
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(&agent);
  PlaceInCrowd(agent);
}

void NavMeshWorld::RemoveAgent(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  // Entries whose agent no longer exists are swept out on the same pass.
  agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                               [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &agent; }),
                agents_.end());
}

// Gives the agent a fresh slot at its object's position. Clearing the sent flags makes the next
// navigation step repeat its stop or destination, which is how both survive a warp or a new mesh.
void NavMeshWorld::PlaceInCrowd(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.destinationSent_ = agent.stopSent_ = agent.arrived_ = false;
  agent.velocity_ = Vec3(0);
  if (!impl_->crowd) return;
  Transform& t = agent.transform();
  Vec3 feet = t.position() - Vec3(0, agent.baseOffset, 0);
  dtPolyRef ref;
  Vec3 onMesh;
  // The crowd works with the point on the ground, the object with baseOffset added. An object at
  // height 1.2 with offset 1 has its feet at 0.2; snapped to a mesh at 0, it ends up at 1. If no
  // mesh is in reach, the unsnapped point is used.
  if (impl_->Nearest(feet, kSnapExtents, ref, onMesh)) feet = onMesh;
  dtCrowdAgentParams params{};
  SetAgentLimits(agent, std::max(0.0f, agent.speed), params);
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 3;
  params.separationWeight = 2;
  agent.crowdIndex_ = impl_->crowd->addAgent(&feet.x, &params);
  if (agent.crowdIndex_ < 0) {
    Log::Errorf("NavMeshAgent on {}: the crowd is full ({} agents); the agent stands still", agent.gameObject().Path(),
                settings_.maxAgents);
    return;
  }
  t.SetPosition(feet + Vec3(0, agent.baseOffset, 0));
  // Read back from the transform rather than computed, so that rounding there is not taken for an
  // outside move at the next step.
  agent.writtenPosition_ = t.position();
}

// Carries changed fields to the crowd and lowers the top speed near the end of the path. Needs a
// live crowd and a valid crowdIndex_.
void NavMeshWorld::PushParams(NavMeshAgent& agent) {
  const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowdIndex_);
  const dtCrowdAgentParams& was = ag->params;
  float speed = std::max(0.0f, agent.speed);
  // Brakes in time for the end of the path, rather than overshooting it and coming back.
  if (const float left = DistanceLeft(*ag); agent.destinationSent_ && left >= 0) {
    const float braking = std::max(0.0f, left - agent.stoppingDistance);
    // The speed from which the agent can just stop in the distance left is sqrt(2 * acceleration *
    // distance): at acceleration 8 and 0.25 to go, it is 2. The floor of 0.5 keeps it from
    // creeping at the end, and the outer min still lets a lower speed, even 0, win.
    speed = std::min(speed, std::max(0.5f, std::sqrt(2 * std::max(0.0f, agent.acceleration) * braking)));
  }
  // Starts from the crowd's own copy because SetAgentLimits leaves the update flags and avoidance
  // settings alone, and the update replaces the whole set.
  dtCrowdAgentParams params = was;
  SetAgentLimits(agent, speed, params);
  if (params.radius == was.radius && params.maxSpeed == was.maxSpeed && params.maxAcceleration == was.maxAcceleration &&
      params.height == was.height)
    return;
  impl_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavMeshWorld::SendDestination(NavMeshAgent& agent) {
  if (agent.crowdIndex_ < 0 || !impl_->crowd) return;
  // Cleared first, so each early return below leaves the destination marked as unsent and the
  // navigation step tries again.
  agent.destinationSent_ = false;
  agent.arrived_ = false;
  if (!agent.hasDestination_) {
    impl_->crowd->resetMoveTarget(agent.crowdIndex_);
    return;
  }
  if (agent.isStopped) return;  // sent when the agent is let go
  dtPolyRef ref;
  Vec3 target;
  if (!impl_->Nearest(agent.destination_, kSnapExtents, ref, target)) return;
  agent.destinationSent_ = impl_->crowd->requestMoveTarget(agent.crowdIndex_, ref, &target.x);
  // The move target has replaced any standing order for zero velocity, so a later stop must be
  // sent again.
  agent.stopSent_ = false;
}

float NavMeshWorld::RemainingDistance(const NavMeshAgent& agent) const {
  const Vec3 from = agent.transform().position() - Vec3(0, agent.baseOffset, 0);
  if (!impl_->crowd || agent.crowdIndex_ < 0) return Distance(from, agent.destination_);
  const dtCrowdAgent* ag = impl_->crowd->getAgent(agent.crowdIndex_);
  dtPolyRef start = ag->corridor.getFirstPoly(), end;
  Vec3 target;
  if (!start || !impl_->Nearest(agent.destination_, kSnapExtents, end, target)) return Distance(from, agent.destination_);
  // Searches a new path on each call, from the crowd's position for the agent. If the destination
  // cannot be reached, the length is that of the partial path.
  std::vector<Vec3> corners = impl_->Corners(start, FromDt(ag->npos), end, target);
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
  return length;
}

void NavMeshWorld::OnNavigation(float dt) {
  dtCrowd* crowd = impl_->crowd.get();
  if (!crowd || dt <= 0) return;
  std::vector<NavMeshAgent*>& active = impl_->active;
  active.clear();
  for (auto& ref : agents_) {
    NavMeshAgent* a = ref.get();
    if (!a || a->crowdIndex_ < 0) continue;
    // Moved from outside since our last write: start over from there. A turn alone is no move
    // (a chaser turns toward its target every frame and must keep its pace).
    if (SqrMagnitude(a->transform().position() - a->writtenPosition_) > 1e-8f) PlaceInCrowd(*a);
    // Placing can leave the agent without a slot, and the crowd calls below need a valid index.
    if (a->crowdIndex_ < 0) continue;
    PushParams(*a);
    if (a->isStopped) {
      if (!a->stopSent_) {
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(a->crowdIndex_, zero);
        a->stopSent_ = true;
        // The zero velocity takes the place of the target in the crowd. Marking the destination as
        // unsent makes the branch below send it again once isStopped is cleared.
        a->destinationSent_ = false;
      }
    } else if (a->hasDestination_ && !a->destinationSent_ && !a->arrived_) {
      // Repeated every step until a mesh lies near the target. The arrived_ test keeps an agent
      // that was stopped after arriving from setting out again.
      SendDestination(*a);
    }
    // Within the stopping distance of the end: brake there.
    const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
    // With a stopping distance of 0 the crowd brings the agent to the end itself, and arrived_
    // stays false.
    if (a->destinationSent_ && !a->arrived_ && a->stoppingDistance > 0) {
      if (const float left = DistanceLeft(*ag); left >= 0 && left <= a->stoppingDistance) {
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(a->crowdIndex_, zero);
        a->arrived_ = true;
      }
    }
    active.push_back(a);
  }
  // Moves all agents together so that they can avoid one another; orders must be in before this
  // call, and positions are read only after it.
  crowd->update(dt, nullptr);
  for (NavMeshAgent* a : active) {
    const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
    if (!ag->active) continue;
    Transform& t = a->transform();
    a->velocity_ = FromDt(ag->vel);
    t.SetPosition(FromDt(ag->npos) + Vec3(0, a->baseOffset, 0));
    Vec3 flat{a->velocity_.x, 0, a->velocity_.z};
    // Only the level part of the velocity turns the object, so slopes do not tilt it. Below a
    // speed of 0.01 the heading is kept, as there is no clear direction. At 120 degrees per second
    // and 60 frames per second it turns at most 2 degrees a frame.
    if (a->updateRotation && SqrMagnitude(flat) > 1e-4f)
      t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat), a->angularSpeed * dt));
    // Must come after the write above, or the next step would take the agent's own walking for an
    // outside move and place it anew.
    a->writtenPosition_ = t.position();
  }
}

}  // namespace platform
