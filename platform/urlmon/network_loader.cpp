// Loads the network library from the layer's own directory when a network
// is asked for, and unloads it again on CoFreeUnusedLibraries once every
// network it made has gone, so that a program that downloads now and then
// (a price check every half hour) does not keep libcurl and its TLS and
// authentication libraries between times. Those that pin themselves
// (OpenSSL's) stay mapped all the same.
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "network.h"
#include "win/com.h"

namespace quorla {
namespace {

constexpr char kNetworkLibrary[] = "libquorla-network.so";

struct NetworkLibrary {
  std::mutex lock;
  void* handle = nullptr;
  QuorlaNetworkFactory factory = nullptr;
  QuorlaNetworkCleanup cleanup = nullptr;
  long live = 0;  // networks made and not yet destroyed
};

NetworkLibrary& Library() {
  static auto* library = new NetworkLibrary;  // never destroyed: networks may end while the process exits
  return *library;
}

std::string LibraryPath() {
  Dl_info layer{};
  if (!dladdr(reinterpret_cast<void*>(&NewNetwork), &layer) || !layer.dli_fname) return {};
  std::string path = layer.dli_fname;
  const std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kNetworkLibrary;
}

// Under the library's lock.
bool LoadLocked(NetworkLibrary& library) {
  if (library.handle) return true;
  const std::string path = LibraryPath();
  void* handle = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  auto factory = reinterpret_cast<QuorlaNetworkFactory>(::dlsym(handle, kQuorlaNetworkFactoryName));
  auto cleanup = reinterpret_cast<QuorlaNetworkCleanup>(::dlsym(handle, kQuorlaNetworkCleanupName));
  if (!factory || !cleanup) {
    ::dlclose(handle);
    return false;
  }
  library.handle = handle;
  library.factory = factory;
  library.cleanup = cleanup;
  return true;
}

}  // namespace

std::shared_ptr<Network> NewNetwork() {
  NetworkLibrary& library = Library();
  std::lock_guard<std::mutex> guard(library.lock);
  if (!LoadLocked(library)) return nullptr;
  Network* network = library.factory();
  if (!network) return nullptr;
  ++library.live;
  try {
    return std::shared_ptr<Network>(network, [](Network* made) {
      delete made;  // its code is the library's, which stays loaded until live drops
      NetworkLibrary& owner = Library();
      std::lock_guard<std::mutex> guard(owner.lock);
      --owner.live;
    });
  } catch (...) {
    delete network;
    --library.live;
    return nullptr;
  }
}

}  // namespace quorla

void CoFreeUnusedLibraries() {
  quorla::NetworkLibrary& library = quorla::Library();
  std::lock_guard<std::mutex> guard(library.lock);
  if (!library.handle || library.live > 0) return;
  library.cleanup();
  ::dlclose(library.handle);
  library.handle = nullptr;
  library.factory = nullptr;
  library.cleanup = nullptr;
}
