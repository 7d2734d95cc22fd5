#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Assets.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace platform {

// The data forms of the animation assets, as an "assets" section of a scene lists them. On failure
// they return nullptr and set `error` to the reason, led by the key path inside the asset.
//
// AnimationClip: {"length": 2, "loop": false,
//   "events": [{"time": 1.5, "operation": "CutSceneEnd", "argument": 3}],
//   "curves": [{"path": "Door", "property": "localEulerAngles.y", "curve": "DoorSwing"},
//              {"property": "active", "keys": [[0, 1], [1, 0]]}]}
// AnimatorController: {"parameters": [{"name": "isWalk", "type": "bool", "default": false}],
//   "states": [{"name": "Idle", "clip": "CatIdle", "speed": 1}], "defaultState": "Idle",
//   "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "isWalk", "mode": "if"}]},
//                   {"anyState": true, "to": "Hit", "conditions": [{"parameter": "GetHit", "mode": "if"}],
//                    "exitTime": 0.9, "canTransitionToSelf": false}]}
// Clips and curves are named assets loaded earlier in the section.
std::shared_ptr<AnimationClip> ParseAnimationClip(const std::string& name, const nlohmann::json& data,
                                                  const AssetStore& loaded, std::string& error);
std::shared_ptr<AnimatorController> ParseAnimatorController(const std::string& name, const nlohmann::json& data,
                                                            const AssetStore& loaded, std::string& error);

}  // namespace platform
