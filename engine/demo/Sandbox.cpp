/*
 * Installs the content on the runtime, then loads the Sandbox scene.
 */
#include "engine/demo/Sandbox.h"

#include "engine/content/Content.h"

namespace engine {

bool LoadSandbox(Runtime& rt, std::string* error) {
  Content::Install(rt);
  return rt.LoadScene("Sandbox", error);
}

}  // namespace engine
