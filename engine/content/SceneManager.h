#pragma once

#include <string_view>

namespace engine {

class Scene;

// Loads the scenes of content/build.json into the current engine. A load asked for during a
// frame happens at its end, after pending destroys; the file is read and checked in full
// first, so bad content logs one error line and keeps the current scene.
class SceneManager {
 public:
  // False, and nothing queued, for a scene that is not in the build list (the caller says what
  // that means for it). Of several loads asked for in one frame, the last one happens.
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  // Loads at once: for the engine's start-up (the boot scene). False when the index is not in
  // the build list or the file is bad.
  static bool LoadSceneImmediately(int buildIndex);

  // Whether a scene load of this engine failed on bad content (its line is in the log): a
  // headless run stops on it rather than play on in the scene before.
  static bool loadFailed();

  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
};

}  // namespace engine
