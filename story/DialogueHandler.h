#pragma once
// DialogueHandler: the children's lines in the story's intro, in three speech bubbles.
//
// The lines play whenever its object becomes active (the cut-scene shows it), all timed in real
// time so that a slowed game does not drag them out; each line is looked up in the "Power Menu"
// table in the player's language:
//   0.0 s   bubble 1 shows           0.5 s  line 0 in bubble 1     4.5 s  line 1 in bubble 1
//   8.0 s   bubble 1 hides           9.0 s  bubble 2 shows         9.5 s  line 2 in bubble 2
//  13.0 s   bubble 2 hides          14.0 s  bubble 1 shows, empty  14.5 s  line 3 in bubble 1
//  16.5 s   every bubble hides: the dialogue is over (dialogueDone).
// Lines 4 and 5 are kept for the story's later scenes and never shown here. EndIntro goes on to
// the tutorial race through the fader.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/Text.h"

namespace game {

class DialogueHandler : public platform::Component {
 public:
  platform::Ref<platform::Text> dialogueText1, dialogueText2, dialogueText3;
  platform::Ref<platform::GameObject> dialogueBox1, dialogueBox2, dialogueBox3;
  std::array<std::string, 6> dialogueString = {
      "AHHH!!! I told you these cars suck. They are slow, old and cheap!!",
      "We should go and play some mobile games",
      "Hey Guys! I have got a new Car race mobile game if you wanna try come with me",
      "A new Car game better than this!! Throw it away and let's go play some racing!",
      "Throw it away and let's go play some racing!",
      "YEAHHH!!!",
  };
  std::array<platform::Ref<platform::GameObject>, 3> cardialogues;  // kept for the story's later scenes

  static constexpr const char* kTutorialScene = "RaceTrack1_Tutorial 1";
  static constexpr double kDialogueSeconds = 16.5;  // s of real time from activation to the last bubble hiding

  // True once the last bubble has hidden.
  bool dialogueDone() const { return done_; }
  // Fades (black, speed 1) to the tutorial race; false when the fader refuses.
  bool EndIntro();

 protected:
  void OnEnable() override;

 private:
  platform::Sequence Dialogue();
  void Say(const platform::Ref<platform::Text>& text, int line);
  bool done_ = false;
};

}  // namespace game
