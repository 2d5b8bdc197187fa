/*
 * Makes the label component known to reflection: two constants register the alignment names and
 * the component while statics initialise, so no call is needed, and Reflect lists the fields on
 * top of those of Graphic.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& type) {
  // Member pointers reach the private fields directly, bypassing the setters; renaming a member
  // leaves its quoted name unchanged.
  type.Base<Graphic>()
      .Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize_)
      .Field("alignment", &Text::alignment_);
}

namespace {
// The pairs are written by hand, so a new TextAnchor enumerator needs its own entry here.
const EnumRegistration<TextAnchor> anchorRegistration{"TextAnchor",
                                                      {{"UpperLeft", TextAnchor::UpperLeft},
                                                       {"UpperCenter", TextAnchor::UpperCenter},
                                                       {"UpperRight", TextAnchor::UpperRight},
                                                       {"MiddleLeft", TextAnchor::MiddleLeft},
                                                       {"MiddleCenter", TextAnchor::MiddleCenter},
                                                       {"MiddleRight", TextAnchor::MiddleRight},
                                                       {"LowerLeft", TextAnchor::LowerLeft},
                                                       {"LowerCenter", TextAnchor::LowerCenter},
                                                       {"LowerRight", TextAnchor::LowerRight}}};
const ComponentRegistration<Text> registration{"Text"};
}  // namespace

}  // namespace engine
