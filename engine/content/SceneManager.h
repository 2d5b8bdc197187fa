#pragma once

#include <string>
#include <string_view>
#include <vector>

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

  // Whether the last scene load of this engine failed on bad content: a headless run stops on
  // it rather than play on in the scene before, the windowed game shows the line. A later load
  // that works clears it.
  static bool loadFailed();
  // The content error line of that failed load; empty when the last load worked.
  static const std::string& loadError();

  // Files under the content folder changed on disk (paths relative to it): forgets what was
  // kept of them and loads again the scene whose load failed last, else the active scene, at
  // the end of the frame. A broken edit keeps the running scene and logs its line.
  static void ContentChanged(const std::vector<std::string>& files);

  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
};

}  // namespace engine
