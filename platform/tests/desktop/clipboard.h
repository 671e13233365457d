#pragma once
// The text a program on a display holds as the clipboard, read the way any
// X client pastes it (the CLIPBOARD selection converted to UTF8_STRING).
#include <chrono>
#include <optional>
#include <string>

namespace quorla_desktop {

// UTF-8; nullopt when the display cannot be reached, nobody holds the
// clipboard, or its owner does not answer within the timeout.
std::optional<std::string> ClipboardText(const std::string& display,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace quorla_desktop
