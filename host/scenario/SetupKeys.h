#pragma once

#include "host/scenario/Scenario.h"

// Set-up keys that are also steps ({"prefs": ...}, {"device": ...}, {"clock": ...}).
namespace host {

void CheckPrefsShape(const nlohmann::json& prefs, const std::string& path, ScenarioParser& p);
void ApplyPrefsSetup(ScenarioRun& run, const nlohmann::json& prefs);
void CheckDeviceShape(const nlohmann::json& device, const std::string& path, ScenarioParser& p);
void ApplyDeviceSetup(ScenarioRun& run, const nlohmann::json& device);
SetupAction CompileClockSetup(const nlohmann::json& clock, const std::string& path, ScenarioParser& p);

}  // namespace host
