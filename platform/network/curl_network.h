#pragma once
// One network thread over a libcurl multi handle, running any number of URL
// transfers side by side: it only moves bytes into the transfers, ends them
// (stall and size limits, aborts) and tells them (UrlTransfer::Notify).
// Whoever owns it decides how the transfers' readers learn of news: the URL
// download through its binding thread's hidden window, the internet
// functions by waiting on the transfer itself. With no transfer running the
// thread sleeps until it is given one. Built into the network library only.
#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "network.h"
#include "url_transfer.h"

namespace quorla {

void InitCurlOnce();

class CurlNetwork final : public Network {
 public:
  CurlNetwork();
  ~CurlNetwork() override;

  void Shutdown() override;
  bool Ok() const { return multi_ != nullptr; }
  void Add(std::shared_ptr<UrlTransfer> transfer) override;
  void Wake() override;

  struct Running;

 private:
  using RunningMap = std::map<CURL*, std::unique_ptr<Running>>;
  void Run();
  void Begin(std::shared_ptr<UrlTransfer> transfer);
  void End(RunningMap::iterator it, HRESULT result);

  std::mutex lock_;  // guards incoming_, stop_ and multi_ for wake-ups
  CURLM* multi_;
  bool stop_ = false;
  std::vector<std::shared_ptr<UrlTransfer>> incoming_;
  RunningMap running_;  // network thread only
  std::thread thread_;
};

}  // namespace quorla
