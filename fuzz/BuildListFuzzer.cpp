// The build list, content/build.json, read as the scene manager reads it at start-up.
#include <cstdlib>

#include "engine/content/BuildList.h"
#include "fuzz/support/ContentSandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ContentSandbox sandbox({"build.json"});
  sandbox.Write("build.json", fuzz::Bytes(data, size));
  const engine::BuildList list = engine::BuildList::Read(sandbox.root());
  if (list.count() == 0) {
    // An empty list of scenes is refused like any other bad list.
    fuzz::ExpectOneContentErrorLine(sandbox.TakeErrors());
    return 0;
  }
  fuzz::ExpectNoErrorLine(sandbox.TakeErrors());
  for (int i = 0; i < list.count(); ++i) {
    if (list.IndexOf(list.name(i)) > i) std::abort();
  }
  return 0;
}
