/*
 * Awake keeps the panel's laid-out position and OnEnable starts each slide from it, not from the
 * current position, so reopening in mid-slide causes no drift; old tweens are cancelled before new
 * ones start.
 */
#include "progression/ScreenTransition.h"

using namespace platform;

namespace game {

void ScreenTransition::Awake() {
  if (RectTransform* p = panel.get()) rest_ = p->anchoredPosition;
}

void ScreenTransition::OnEnable() {
  Tweens* t = tweens.get();
  if (!t) return;
  if (RectTransform* p = panel.get()) {
    t->CancelAll(p->gameObject());
    p->anchoredPosition = rest_ + slideFrom;
    t->Move(*p, rest_, duration).SetEase(Ease::OutCubic);
  }
  if (Image* f = fade.get()) {
    t->CancelAll(f->gameObject());
    Vector4 c = f->color;
    c.w = fadeFrom;
    f->color = c;
    c.w = 0.0f;
    t->Color(*f, c, duration).SetEase(Ease::OutQuad);
  }
}

}  // namespace game
