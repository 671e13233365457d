// Window regions: the shape of a window, for drawing, hit-testing and the
// screen.
#include "region_object.h"
#include "update_regions.h"
#include "window_tree.h"
#include "win/last_error.h"
#include "win/regions.h"
#include "win/window_objects.h"
#include "win/window_state.h"

// Looks up the new region before taking the window lock, so a bad handle fails with
// ERROR_INVALID_HANDLE and changes nothing; a null region clears the shape. On success the window
// takes over the handle and the function returns 1.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  std::optional<QRegion> shape;
  if (region) {
    auto object = quorla::LookUpGdi<quorla::RegionObject>(region);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    shape = object->region;
  }
  // These are filled under the lock and used only after it is released, so the old handle's
  // deletion, the backend call and the invalidation all run without WindowTableLock held.
  HRGN replaced = nullptr;
  std::shared_ptr<quorla::WindowBackend> backend;
  bool visible = false;
  QRegion uncovered;
  {
    std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
    auto window = quorla::FindWindowRecordLocked(hwnd);
    if (!window) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    replaced = window->ui.shapeHandle;
    const QRegion before = quorla::OccupiedAreaLocked(*window);
    window->ui.shapeHandle = region;
    window->ui.shape = shape;
    quorla::NoteLayoutChangedLocked();
    // Only a top-level window's backend gets the shape; a child's backend is left as null here.
    backend = window->parent ? nullptr : window->ui.backend;
    visible = quorla::IsVisibleLocked(*window);
    // The area the window covered before but not now, in its parent's coordinates. For example, a
    // 100x100 window cut to a 50x50 region leaves the other three quarters to be repainted in
    // whatever lies beneath it.
    uncovered = before - quorla::OccupiedAreaLocked(*window);
  }
  // Passing the handle the window already holds does not delete it.
  if (replaced && replaced != region) DeleteObject(replaced);
  if (backend) backend->SetShape(shape);
  if (redraw && visible) {
    quorla::InvalidateWhole(hwnd, true);
    quorla::InvalidateBeneath(hwnd, uncovered);
  }
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
  auto object = quorla::LookUpGdi<quorla::RegionObject>(region);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return ERROR;
  }
  std::lock_guard<std::mutex> guard(quorla::WindowTableLock());
  auto window = quorla::FindWindowRecordLocked(hwnd);
  // A window without a region gives ERROR but leaves the last error untouched. Otherwise the shape
  // is copied in window coordinates into the caller's region object.
  if (!window || !window->ui.shape) return ERROR;
  object->region = *window->ui.shape;
  return quorla::RegionType(object->region);
}
