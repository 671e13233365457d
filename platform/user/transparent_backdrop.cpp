#include "transparent_backdrop.h"

#include <cstring>

#include "update_regions.h"
#include "window_dc.h"
#include "window_tree.h"
#include "win/window_styles.h"

namespace quorla {
namespace {

bool IsTransparentChild(const WindowRecord& window) {
  return window.parent && window.alive && (window.style & WS_VISIBLE) && (window.exStyle & WS_EX_TRANSPARENT);
}

// Copies rectangles of pixels between two 32-bit images; `shift` takes a
// point of `from` to the same pixel of `to`.
void Copy(const WindowImage& from, WindowImage& to, const QRegion& fromArea, QPoint shift) {
  for (const QRect& r : fromArea) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      std::memcpy(to.pixels.data() + static_cast<size_t>(y + shift.y()) * to.width + (r.left() + shift.x()),
                  from.pixels.data() + static_cast<size_t>(y) * from.width + r.left(),
                  static_cast<size_t>(r.width()) * 4);
    }
  }
}

// The child's backdrop for its current place and size, made anew (empty)
// when it has none or it was kept for another place.
Backdrop& CurrentBackdropLocked(WindowRecord& child, QPoint offset) {
  const QSize size = SizeOf(child);
  auto& kept = child.ui.backdrop;
  if (!kept || kept->offsetInTopLevel != offset || kept->pixels.width != size.width() ||
      kept->pixels.height != size.height())
    kept = std::make_shared<Backdrop>(offset, size);
  return *kept;
}

}  // namespace

void KeepBackdrops(HWND painter, const QRegion& drawn) {
  if (drawn.isEmpty()) return;
  std::lock_guard<std::mutex> guard(WindowTableLock());
  auto window = FindWindowRecordLocked(painter);
  if (!window) return;
  auto top = TopLevelLocked(window);
  auto image = ImageOfTopLevelLocked(*top);
  if (!image) return;
  const QRegion drawnInImage = drawn.translated(OffsetInTopLevelLocked(*window));
  ForEachWindowLocked([&](const WindowPtr& child) {
    if (!IsTransparentChild(*child) || child == window) return;
    const QPoint offset = OffsetInTopLevelLocked(*child);
    const QRect inImage(offset, SizeOf(*child));
    if (!drawnInImage.intersects(inImage) || TopLevelLocked(child) != top || !PaintsBeforeLocked(window, child))
      return;
    const QRegion area = (drawnInImage & inImage & QRect(0, 0, image->width, image->height)).translated(-offset);
    if (area.isEmpty()) return;
    Backdrop& kept = CurrentBackdropLocked(*child, offset);
    Copy(*image, kept.pixels, area.translated(offset), -offset);
    kept.area += area;
    // Painted over: the child paints there again (the loop gives it its
    // turn after the windows beneath it).
    child->ui.update += area;
  });
}

void LayBackdrop(HWND child, const QRegion& area) {
  QRegion ask;  // the child's client coordinates
  QPoint origin;
  {
    std::lock_guard<std::mutex> guard(WindowTableLock());
    auto window = FindWindowRecordLocked(child);
    if (!window || !IsTransparentChild(*window)) return;
    auto image = ImageOfTopLevelLocked(*TopLevelLocked(window));
    if (!image) return;
    const QPoint offset = OffsetInTopLevelLocked(*window);
    Backdrop& kept = CurrentBackdropLocked(*window, offset);
    const QRegion wanted = area & VisibleRegionLocked(window) & QRect(-offset, QSize(image->width, image->height));
    Copy(kept.pixels, *image, wanted & kept.area, offset);
    ask = wanted - kept.area - kept.asked;
    kept.asked += ask;
    origin = RectOf(*window).topLeft();
  }
  // The parent's repaint there brings this child's own repaint after it.
  if (!ask.isEmpty()) InvalidateBeneath(child, ask.translated(origin));
}

}  // namespace quorla
