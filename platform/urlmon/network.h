#pragma once
// The network that moves the bytes of URL transfers: a thread of its own
// running any number of transfers side by side. It lives in a library of the
// layer of its own (libquorla-network.so, beside the layer), loaded when the
// first network is made, so that a process that never downloads never maps
// the HTTP library and its TLS and authentication libraries.
#include <memory>

#include "url_transfer.h"

namespace quorla {

// The name the network thread carries (in /proc/<pid>/task/<tid>/comm).
constexpr char kNetworkThreadName[] = "quorla-network";

class Network : public NetworkWaker {
 public:
  // Ends every running transfer (E_ABORT) and the thread. Transfers may
  // still hold this object as their waker; waking it then does nothing.
  virtual void Shutdown() = 0;
  virtual void Add(std::shared_ptr<UrlTransfer> transfer) = 0;
};

// A new network with its thread running; null when the network library
// cannot be loaded or the network cannot be started. The library stays
// loaded while any network it made lives (CoFreeUnusedLibraries unloads it
// after that).
std::shared_ptr<Network> NewNetwork();

}  // namespace quorla

// The network library's exports: a new network, or null (the caller owns
// it); and the release of the HTTP library's global state, called once no
// network is left, right before the library is unloaded.
extern "C" {
using QuorlaNetworkFactory = quorla::Network* (*)();
using QuorlaNetworkCleanup = void (*)();
}
constexpr char kQuorlaNetworkFactoryName[] = "QuorlaCreateNetwork";
constexpr char kQuorlaNetworkCleanupName[] = "QuorlaCleanUpNetworkLibrary";
