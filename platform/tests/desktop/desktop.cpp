/*
 * Gives a test its own X desktop. Start makes a temporary folder with config, runtime and log
 * folders, launches Xvfb, which reports its display number through a pipe, and holds that display
 * with a DisplayOwner connection. With options_.tray it then starts a trayer panel, retrying
 * server and panel together up to kFixtureAttempts times. Programs and tools run with
 * Environment(), which drops the inherited session variables and points them at this display and
 * folders. Input, window lookup and screenshots run xdotool and ImageMagick's import as commands.
 */
#include "desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "wait_until.h"

extern char** environ;

namespace quorla_desktop {
namespace {

// Variables the programs must not inherit from the test's own session.
bool Replaced(const std::string& entry) {
  // An entry matches only as "NAME=...": "DISPLAY=:0" matches, while "DISPLAYS=x" does not.
  static const char* const kNames[] = {"DISPLAY",         "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                                       "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XAUTHORITY",      "SESSION_MANAGER",
                                       "NO_AT_BRIDGE"};
  for (const char* name : kNames) {
    size_t n = std::strlen(name);
    if (entry.compare(0, n, name) == 0 && entry.size() > n && entry[n] == '=') return true;
  }
  return false;
}

// Expects one decimal id per line. Lines with trailing text, and ids of 0, are skipped, so
// "4194305" is kept and "Defaulting to search window name" is not.
std::vector<WindowId> ParseWindowList(const std::string& text) {
  std::vector<WindowId> ids;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    char* end = nullptr;
    unsigned long id = std::strtoul(line.c_str(), &end, 10);
    if (end && *end == '\0' && id) ids.push_back(id);
  }
  return ids;
}

// How many times the fixture tries to bring up its server, and its panel.
constexpr int kFixtureAttempts = 3;
// What a test that cannot have its desktop says first: the failure is not
// the tested program's.
constexpr char kFixtureFailure[] = "desktop fixture failure, not the tested program's: ";

std::string Trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// Example: 60 ms becomes "0.06", the seconds form xdotool's sleep takes.
std::string Seconds(std::chrono::milliseconds ms) {
  std::ostringstream s;
  s << ms.count() / 1000.0;
  return s.str();
}

}  // namespace

Desktop::Desktop(DesktopOptions options) : options_(options) {}

Desktop::~Desktop() {
  // The panel, a client of the server, goes before the server does.
  tray_.reset();
  StopServer();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool Desktop::Start(std::string* error) {
  char folder[] = "/tmp/quorla-desktop-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so folder then holds the real path.
  if (!::mkdtemp(folder)) {
    if (error) *error = std::string(kFixtureFailure) + "mkdtemp: " + std::strerror(errno);
    return false;
  }
  folder_ = folder;
  for (const std::string& dir : {configHome(), runtimeDir(), logDir()}) {
    if (::mkdir(dir.c_str(), 0700) != 0) {
      if (error) *error = std::string(kFixtureFailure) + "mkdir " + dir + ": " + std::strerror(errno);
      return false;
    }
  }
  // The server and the panel are the fixture's, not the program's under
  // test: on a busy machine either may fail to come up, and a new server
  // with a new panel is tried before the test is given up.
  std::string reasons;
  for (int attempt = 1; attempt <= kFixtureAttempts; ++attempt) {
    std::string why;
    // The panel is tried only once the server is up and owned.
    if (StartServer(&why) && (!options_.tray || LaunchTray(&why))) return true;
    reasons += "\n  attempt " + std::to_string(attempt) + ": " + Trimmed(why);
    // Whatever a failed attempt left running is stopped before a new server is tried.
    StopTray();
    StopServer();
  }
  if (error)
    *error = std::string(kFixtureFailure) + "no X server" +
             (options_.tray ? " with a tray panel" : "") + " came up in " + std::to_string(kFixtureAttempts) +
             " attempts:" + reasons;
  return false;
}

bool Desktop::StartServer(std::string* error) {
  if (!LaunchServer(error)) return false;
  // The number is the server's only while it holds it: the desktop's own
  // connection, its first client, proves it and keeps it so.
  const std::string number = display_.substr(1);
  owner_ = DisplayOwner::Connect(number, server_->pid(), std::chrono::seconds(60), error);
  if (!owner_ && error) *error += "; the server's errors: " + server_->Errors();
  return owner_ != nullptr;
}

bool Desktop::LaunchServer(std::string* error) {
  // The server writes the display number it took to this pipe once it
  // accepts connections.
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends out of other children; only the write end is placed on
  // descriptor 3, which matches -displayfd 3.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    if (error) *error = "pipe failed";
    return false;
  }
  LaunchOptions server;
  // -noreset: a server resets when its last client goes, and a client that
  // connects meanwhile may be dropped ("cannot open display") or, when
  // another server removed the socket's file, left without an answer. The
  // desktop's own connection keeps the server from ever being without
  // clients; -noreset makes sure.
  server.argv = {"Xvfb", "-displayfd", "3", "-screen", "0",
                 std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x24", "-br", "-nolisten",
                 "tcp", "-noreset"};
  // The server gets the full inherited environment, unfiltered.
  for (char** e = environ; *e; ++e) server.environment.emplace_back(*e);
  // Each attempt logs apart, for example xvfb-1, then xvfb-2.
  server.logPrefix = logDir() + "/xvfb-" + std::to_string(++serverCount_);
  server.descriptors = {{pipeFds[1], 3}};
  server_ = ChildProcess::Launch(server, error);
  ::close(pipeFds[1]);
  if (!server_) {
    ::close(pipeFds[0]);
    return false;
  }

  std::string number;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{pipeFds[0], POLLIN, 0};
    // Each poll waits 200 ms, and a timeout loops back to re-check the 60-second deadline.
    if (::poll(&p, 1, 200) <= 0) continue;
    char c[16];
    ssize_t n = ::read(pipeFds[0], c, sizeof c);
    if (n <= 0) break;
    number.append(c, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  // After the trailing newline and spaces are trimmed, only an all-digit number is accepted.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    if (error) *error = "Xvfb gave no display number: " + server_->Errors();
    return false;
  }
  display_ = ":" + number;
  return true;
}

void Desktop::StopServer() {
  owner_.reset();
  if (server_) server_->Terminate(std::chrono::seconds(5));
  server_.reset();
}

bool Desktop::StartTray(std::string* error) {
  std::string reasons;
  for (int attempt = 1; attempt <= kFixtureAttempts; ++attempt) {
    std::string why;
    if (LaunchTray(&why)) return true;
    reasons += "\n  attempt " + std::to_string(attempt) + ": " + Trimmed(why);
    StopTray();
  }
  if (error)
    *error = std::string(kFixtureFailure) + "the tray panel did not come up in " + std::to_string(kFixtureAttempts) +
             " attempts:" + reasons;
  return false;
}

bool Desktop::LaunchTray(std::string* error) {
  StopTray();
  // A 24-pixel panel at the top right, with dock type and partial strut set so that other windows
  // keep clear of it.
  tray_ = Launch({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                  "--transparent", "false", "--tint", "0x808080", "--SetDockType", "true", "--SetPartialStrut",
                  "true", "--expand", "true"},
                 {}, "", error);
  if (!tray_) return false;
  pid_t pid = tray_->pid();
  // Also stops waiting when the panel exits, so a crashed panel does not cost the whole 60
  // seconds.
  if (!WaitUntil([&] { return !WindowsOfProcess(pid).empty() || !tray_->Running(); }, std::chrono::seconds(60))) {
    if (error) *error = "the tray panel did not show a window: " + tray_->Errors();
    return false;
  }
  // Tells a panel that ended apart from one that showed a window.
  if (!tray_->Running()) {
    if (error) *error = "the tray panel ended: " + tray_->Errors();
    return false;
  }
  return true;
}

void Desktop::StopTray() {
  if (tray_) tray_->Terminate(std::chrono::seconds(5));
  tray_.reset();
}

std::vector<std::string> Desktop::Environment(const std::vector<std::string>& extra) const {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!Replaced(*e)) env.emplace_back(*e);
  env.push_back("DISPLAY=" + display_);
  env.push_back("QT_QPA_PLATFORM=xcb");
  // Points programs at a bus path that does not exist.
  env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/quorla-no-bus");
  env.push_back("XDG_CONFIG_HOME=" + configHome());
  env.push_back("XDG_RUNTIME_DIR=" + runtimeDir());
  env.push_back("NO_AT_BRIDGE=1");
  for (const std::string& e : extra) {
    // The name keeps its "=", so "FOO=1" replaces an earlier "FOO=..." but leaves "FOOBAR=..."
    // alone.
    std::string name = e.substr(0, e.find('=') + 1);
    for (auto it = env.begin(); it != env.end();) it = it->compare(0, name.size(), name) == 0 ? env.erase(it) : it + 1;
    env.push_back(e);
  }
  return env;
}

std::unique_ptr<ChildProcess> Desktop::Launch(const std::vector<std::string>& argv,
                                              const std::vector<std::string>& extraEnvironment,
                                              const std::string& workingDirectory, std::string* error) {
  // The counter is shared by all Desktop objects and every Launch, so log names stay distinct, for
  // example trayer-1, then app-2.
  static int count = 0;
  LaunchOptions options;
  options.argv = argv;
  options.environment = Environment(extraEnvironment);
  options.workingDirectory = workingDirectory;
  std::string name = argv.empty() ? "program" : std::filesystem::path(argv[0]).filename().string();
  options.logPrefix = logDir() + "/" + name + "-" + std::to_string(++count);
  return ChildProcess::Launch(options, error);
}

CommandResult Desktop::Tool(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) const {
  // Tools get the same environment as programs, so they act on this display.
  return RunCommand(argv, Environment(), timeout);
}

std::vector<WindowId> Desktop::WindowsOfProcess(pid_t pid, bool visibleOnly) const {
  std::vector<std::string> argv = {"xdotool", "search"};
  if (visibleOnly) argv.push_back("--onlyvisible");
  argv.insert(argv.end(), {"--pid", std::to_string(pid)});
  return ParseWindowList(Tool(argv).output);
}

std::optional<WindowGeometry> Desktop::Geometry(WindowId window) const {
  // --shell prints lines such as "X=10" and "WIDTH=200".
  CommandResult r = Tool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
  if (r.exitCode != 0) return std::nullopt;
  WindowGeometry g;
  int found = 0;
  std::istringstream in(r.output);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value, ++found;
    if (key == "Y") g.y = value, ++found;
    if (key == "WIDTH") g.width = value, ++found;
    if (key == "HEIGHT") g.height = value, ++found;
  }
  // All four keys must be present, or there is no geometry.
  if (found != 4) return std::nullopt;
  return g;
}

bool Desktop::MoveMouse(int x, int y) const {
  return Tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}).exitCode == 0;
}

bool Desktop::Press(int button) const { return Tool({"xdotool", "mousedown", std::to_string(button)}).exitCode == 0; }

bool Desktop::Release(int button) const { return Tool({"xdotool", "mouseup", std::to_string(button)}).exitCode == 0; }

bool Desktop::Click(int x, int y, int button, std::chrono::milliseconds hold) const {
  std::string b = std::to_string(button);
  // The whole gesture is one xdotool run, so its pauses are kept: 0.1 s after the move, then the
  // hold between press and release.
  return Tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.1", "mousedown", b,
               "sleep", Seconds(hold), "mouseup", b})
             .exitCode == 0;
}

bool Desktop::DoubleClick(int x, int y, int button) const {
  std::string b = std::to_string(button);
  // Each press is held for 0.04 s, with 0.08 s between the clicks.
  return Tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "sleep", "0.1", "mousedown", b,
               "sleep", "0.04", "mouseup", b, "sleep", "0.08", "mousedown", b, "sleep", "0.04", "mouseup", b})
             .exitCode == 0;
}

bool Desktop::Key(const std::string& keys) const {
  // Puts 60 ms between the keys of a sequence.
  return Tool({"xdotool", "key", "--delay", "60", keys}).exitCode == 0;
}

bool Desktop::SaveScreenshot(const std::string& path) const {
  return Tool({"import", "-window", "root", path}, std::chrono::seconds(60)).exitCode == 0;
}

std::optional<ScreenImage> Desktop::Capture(const std::string& savePath) const {
  if (!savePath.empty()) {
    if (!SaveScreenshot(savePath)) return std::nullopt;
    return ScreenImage::Load(savePath);
  }
  // An 8-bit PPM written to standard output is parsed in memory, so no file is left behind.
  CommandResult r = Tool({"import", "-window", "root", "-depth", "8", "ppm:-"}, std::chrono::seconds(60));
  if (r.exitCode != 0) return std::nullopt;
  return ScreenImage::FromPpm(r.output);
}

// QUORLA_DESKTOP_OUTPUT_DIR is a string fixed when the code is compiled.
std::string OutputPath(const std::string& name) { return std::string(QUORLA_DESKTOP_OUTPUT_DIR) + "/" + name; }

}  // namespace quorla_desktop
