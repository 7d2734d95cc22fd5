// Scenario files from the fuzzer, read and checked as the runner reads them (nothing runs): a
// file is well formed or refused with a message naming it, never a crash.
#include "host/Run.h"
#include "host/scenario/Scenario.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  host::ScenarioOptions options;
  options.assetsDir = host::DefaultAssetsDir();
  options.checkOnly = true;
  std::ostringstream out;
  int code = host::RunScenarioText(text, "fuzz.json", options, out);
  if (code == 2 ? out.str().rfind("fuzz.json", 0) != 0 : code != 0) std::abort();
  return 0;
}
