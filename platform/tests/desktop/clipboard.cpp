/*
 * Reads the clipboard the way an X client pastes it. It opens its own connection and creates a
 * hidden 1x1 window, then asks the CLIPBOARD owner to convert the selection to UTF8_STRING into a
 * property on that window. It then polls events until a SelectionNotify arrives or the timeout
 * passes, and reads and returns the property. The connection closes through the unique_ptr deleter
 * on every return.
 */
#include "clipboard.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace quorla_desktop {
namespace {

// only_if_exists is 0, so a missing atom is created; a failed reply gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

std::optional<std::string> ClipboardText(const std::string& display, std::chrono::milliseconds timeout) {
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(xcb_connect(display.c_str(), nullptr),
                                                                            xcb_disconnect);
  xcb_connection_t* c = connection.get();
  // xcb_connect returns a connection object even on failure, so its error state has to be checked
  // as well.
  if (!c || xcb_connection_has_error(c)) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  const xcb_atom_t clipboard = Atom(c, "CLIPBOARD");
  const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
  const xcb_atom_t property = Atom(c, "QUORLA_CLIPBOARD");
  xcb_convert_selection(c, window, clipboard, utf8, property, XCB_CURRENT_TIME);
  xcb_flush(c);
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::optional<std::string> text;
  bool answered = false;
  while (!answered && std::chrono::steady_clock::now() < end) {
    xcb_generic_event_t* event = xcb_poll_for_event(c);
    if (!event) {
      if (xcb_connection_has_error(c)) break;
      // Polls without blocking and sleeps 10 ms between polls, so the deadline keeps being
      // checked.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // The mask removes the bit that marks events sent by another client, which is how selection
    // owners deliver SelectionNotify.
    if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
      answered = true;
      const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
      // A property of None means the owner refused the conversion, and the result stays nullopt.
      if (notify->property != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 22), nullptr);
        if (reply) {
          text.emplace(static_cast<const char*>(xcb_get_property_value(reply)),
                       static_cast<size_t>(xcb_get_property_value_length(reply)));
          std::free(reply);
        }
      }
    }
    std::free(event);
  }
  xcb_destroy_window(c, window);
  xcb_flush(c);
  return text;
}

}  // namespace quorla_desktop
