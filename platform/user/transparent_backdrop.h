#pragma once
// A transparent child (WS_EX_TRANSPARENT) draws over what lies beneath it:
// its parent's pixels and those of the siblings below it. When those paint,
// the child repaints right after and finds their fresh pixels in the image.
// When the child repaints on its own (a link changing state), the image
// under it holds its own last drawing; drawing again over that would leave
// the old text and thicken antialiased edges with every paint. So the pixels
// that the windows beneath last painted under each transparent child are
// kept, and laid back beneath the child as the first step of each of its
// paints, so that it always paints over the current image of what lies
// beneath it. Where nothing is kept (the child is new, moved or resized
// since), the windows beneath are asked once to paint there again, and the
// child paints again after them.
#include <QPoint>
#include <QRegion>
#include <memory>

#include "window_ui.h"

namespace quorla {

// What the windows beneath a transparent child painted under it, in the
// child's client coordinates, valid while the child keeps its place and size.
struct Backdrop {
  Backdrop(QPoint offset, QSize size) : offsetInTopLevel(offset), pixels(size.width(), size.height()) {}
  QPoint offsetInTopLevel;
  WindowImage pixels;
  QRegion area;   // where pixels hold what was painted beneath
  QRegion asked;  // where the windows beneath were asked to paint again
};

// The window's paint or erase DC drew the area (its client coordinates)
// into its top-level window's image: keeps the pixels there beneath the
// transparent windows that are painted after it, which paint there again.
void KeepBackdrops(HWND painter, const QRegion& drawn);
// Lays what lies beneath a transparent child back into the image, inside the
// area (the child's client coordinates) and the child's visible region;
// nothing for other windows. Where nothing is kept, asks the windows beneath
// to paint again (once for each place of the child).
void LayBackdrop(HWND child, const QRegion& area);

}  // namespace quorla
