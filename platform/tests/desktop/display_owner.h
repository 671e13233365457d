#pragma once
// The desktop's first client: a connection to its own X server, made as
// soon as the server reported its display number and held until the desktop
// ends. Making it proves that the number is the desktop's: the process at
// the other end is the desktop's server (a number can change hands while
// the servers of other tests start and end at the same moment) and it
// answers a client's greeting. Holding it means the server never runs
// without clients between the test's own, so it never resets.
//
// It connects as the programs' X libraries do first on Linux, through the
// abstract socket of the display, which no other server can take or remove
// while this one lives.
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

namespace quorla_desktop {

class DisplayOwner {
 public:
  // Null with the reason when the display does not answer within the
  // time-out or is not served by the process server.
  static std::unique_ptr<DisplayOwner> Connect(const std::string& number, pid_t server,
                                               std::chrono::milliseconds timeout, std::string* error);
  ~DisplayOwner();
  DisplayOwner(const DisplayOwner&) = delete;
  DisplayOwner& operator=(const DisplayOwner&) = delete;

 private:
  explicit DisplayOwner(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace quorla_desktop
