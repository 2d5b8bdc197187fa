// The physics settings, content/physics.json, read as the physics world reads them when it
// starts: a bad file is one content error line and the defaults.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/physics/PhysicsSettings.h"
#include "fuzz/support/ContentSandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ContentSandbox sandbox({engine::PhysicsSettings::kFile});
  sandbox.Write(engine::PhysicsSettings::kFile, fuzz::Bytes(data, size));
  const engine::PhysicsSettings settings = engine::PhysicsSettings::Read(sandbox.root());
  const std::vector<std::string> errors = sandbox.TakeErrors();
  if (!errors.empty()) fuzz::ExpectOneContentErrorLine(errors);
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(settings.gravity[axis])) {
      std::fprintf(stderr, "gravity %f on axis %d\n", settings.gravity[axis], axis);
      std::abort();
    }
  }
  return 0;
}
