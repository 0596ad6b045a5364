/*
 * Plays a timed conversation as a coroutine that suspends at each wait between showing a bubble,
 * filling it and hiding it. OnEnable clears done_ and Dialogue sets it as its last step. EndIntro
 * does not look at that flag, so its caller decides when to leave.
 */
#include "story/DialogueHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/SceneFader.h"
#include "saves/LocalizationManager.h"

using namespace platform;

namespace game {

namespace {
void Show(const Ref<GameObject>& box, bool shown) {
  if (GameObject* o = box.get()) o->SetActive(shown);
}
}  // namespace

void DialogueHandler::OnEnable() {
  done_ = false;
  StartSequence("Dialogue", Dialogue());
}

void DialogueHandler::Say(const Ref<Text>& text, int line) {
  if (Text* t = text.get()) t->text = LocalizationManager::LocalizeWord("Power Menu", dialogueString[line]);
}

// The waits add up to 16.5 s, the value of kDialogueSeconds; change one and the constant must
// follow.
Sequence DialogueHandler::Dialogue() {
  Show(dialogueBox1, true);
  co_await WaitForSecondsRealtime(0.5);
  Say(dialogueText1, 0);
  co_await WaitForSecondsRealtime(4.0);
  Say(dialogueText1, 1);
  co_await WaitForSecondsRealtime(3.5);
  Show(dialogueBox1, false);
  co_await WaitForSecondsRealtime(1.0);
  Show(dialogueBox2, true);
  co_await WaitForSecondsRealtime(0.5);
  Say(dialogueText2, 2);
  co_await WaitForSecondsRealtime(3.5);
  Show(dialogueBox2, false);
  co_await WaitForSecondsRealtime(1.0);
  if (Text* t = dialogueText1.get()) t->text.clear();
  Show(dialogueBox1, true);
  co_await WaitForSecondsRealtime(0.5);
  Say(dialogueText1, 3);
  co_await WaitForSecondsRealtime(2.0);
  Show(dialogueBox2, false);
  Show(dialogueBox1, false);
  Show(dialogueBox3, false);
  done_ = true;
}

bool DialogueHandler::EndIntro() {
  if (SceneFader::Of(engine()).FadeToScene(kTutorialScene, Vector4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f)) return true;
  log().Warn(std::string("Intro: the scene \"") + kTutorialScene + "\" cannot be loaded; staying in the intro");
  return false;
}

}  // namespace game
