#pragma once

#include "game/flow/Singleton.h"

namespace game {

// A container object that outlives scene loads. Saved state is written through at each change
// of a value, so saving and loading here have nothing left to do.
class DataContainer : public Singleton<DataContainer> {
 public:
  void Awake() override;
  void SaveData() {}
  void LoadData() {}

  static void Reflect(engine::TypeBuilder<DataContainer>& type);
};

}  // namespace game
