/*
 * Turns anchors, pivot, position and size into corner offsets and a pixel rectangle. Nothing is
 * cached: each query walks up the parents again, so a change higher up shows at once.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace trackway {

Vector2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }

// With the defaults, offsetMin.x is -50 and offsetMax.x is 50. Setting x to -70 gives a delta of
// -20: the size grows to 120 and the position moves by -20 * 0.5 to -10, so the right corner stays
// at -10 + 60 = 50.
void RectTransform::setOffsetMin(const Vector2& v) {
  Vector2 delta = v - offsetMin();
  sizeDelta = sizeDelta - delta;
  anchoredPosition = anchoredPosition + delta * (Vector2(1.0f, 1.0f) - pivot);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition + sizeDelta * (Vector2(1.0f, 1.0f) - pivot);
}

void RectTransform::setOffsetMax(const Vector2& v) {
  Vector2 delta = v - offsetMax();
  sizeDelta = sizeDelta + delta;
  anchoredPosition = anchoredPosition + delta * pivot;
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

Rect RectTransform::screenRect() const {
  // A canvas's own element covers the canvas.
  if (const Canvas* own = GetComponent<Canvas>())
    return Rect(0.0f, 0.0f, own->pixelSize().x, own->pixelSize().y);
  // The parent's rectangle: the nearest parent element's, else the canvas's.
  Rect parentRect;
  const RectTransform* parentElement = nullptr;
  // Parents without a RectTransform are skipped, not treated as the end of the chain.
  for (Transform* t = transform()->parent(); t && !parentElement; t = t->parent())
    parentElement = t->GetComponent<RectTransform>();
  if (parentElement)
    parentRect = parentElement->screenRect();
  else if (const Canvas* c = canvas())
    parentRect = Rect(0.0f, 0.0f, c->pixelSize().x, c->pixelSize().y);
  const Vector2 parentMin(parentRect.x, parentRect.y);
  const Vector2 parentSize(parentRect.width, parentRect.height);
  // In a parent 800 wide at 0, the default element spans 400 - 50 = 350 to 400 + 50 = 450. Anchors
  // 0 and 1 with a zero sizeDelta fill the parent.
  const Vector2 lo = parentMin + parentSize * anchorMin + offsetMin();
  const Vector2 hi = parentMin + parentSize * anchorMax + offsetMax();
  return Rect(lo, hi - lo);
}

void RectTransform::Reflect(Fields& f) {
  Super::Reflect(f);
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("anchoredPosition", anchoredPosition);
  f("sizeDelta", sizeDelta);
  f("pivot", pivot);
}

}  // namespace trackway
