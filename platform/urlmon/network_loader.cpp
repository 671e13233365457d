// Loads the network library from the layer's own directory the first time a
// network is asked for. It stays loaded: its threads and the HTTP library's
// global state outlive any one network.
#include <dlfcn.h>

#include <string>

#include "network.h"

namespace quorla {
namespace {

constexpr char kNetworkLibrary[] = "libquorla-network.so";

QuorlaNetworkFactory LoadFactory() {
  Dl_info layer{};
  if (!dladdr(reinterpret_cast<void*>(&NewNetwork), &layer) || !layer.dli_fname) return nullptr;
  std::string path = layer.dli_fname;
  const std::size_t slash = path.rfind('/');
  path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kNetworkLibrary;
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  return reinterpret_cast<QuorlaNetworkFactory>(::dlsym(library, kQuorlaNetworkFactoryName));
}

}  // namespace

std::shared_ptr<Network> NewNetwork() {
  static const QuorlaNetworkFactory factory = LoadFactory();  // once, by whichever thread comes first
  if (!factory) return nullptr;
  return std::shared_ptr<Network>(factory());
}

}  // namespace quorla
