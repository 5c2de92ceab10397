// The small value types of the advertising SDK: requests, sizes, positions,
// event arguments and the event lists that adverts raise on the main thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// What an advert request carries. The game asks for plain adverts only, so
// the builder has nothing to set: no keywords, targeting or test devices.
struct AdRequest {
  class Builder {
   public:
    AdRequest Build() const { return {}; }
  };
};

// Size in the SDK's density-independent points.
struct AdSize {
  int width = 0, height = 0;
  static const AdSize Banner;  // the standard 320 x 50 banner
};
inline constexpr AdSize AdSize::Banner{320, 50};

enum class AdPosition { Top, Bottom };

struct EventArgs {};

struct AdErrorEventArgs {
  std::string Message;
};

struct Reward {
  std::string Type;
  double Amount = 0;
};

// Handlers subscribed with +=; each gets the advert that raised the event and
// the event's arguments. Raised on the main thread only.
template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(void* sender, const Args& args)>;

  AdEvent& operator+=(Handler handler) {
    handlers_.push_back(std::move(handler));
    return *this;
  }
  bool empty() const { return handlers_.empty(); }

  void Raise(void* sender, const Args& args) const {
    // By index, on a copy: a handler may subscribe more handlers.
    for (size_t i = 0; i < handlers_.size(); ++i) {
      Handler h = handlers_[i];
      h(sender, args);
    }
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace tv
