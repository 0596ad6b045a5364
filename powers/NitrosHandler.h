#pragma once
// NitrosHandler: the race's power controls (stock, wheel, nitro). For now it carries the race
// music, which the lap counter lowers at the finish; the power controls are added to this class
// with the powers.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

namespace game {

class NitrosHandler : public platform::Component {
 public:
  platform::Ref<platform::AudioSource> mainBgSnd;  // race music
  // The invisible hit sphere a charging car leaves on the cars it rams.
  platform::TemplateRef invisibleSphere;
};

}  // namespace game
