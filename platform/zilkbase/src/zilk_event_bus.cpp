// The event bus: ordered delivery that tolerates (un)subscription from inside a listener.
#include "zilkbase/zilk_event_bus.h"

#include <algorithm>

ZILKEventBus& ZILKEventBus::GetEventBus() {
  static ZILKEventBus bus;
  return bus;
}

int ZILKEventBus::Subscribe(Listener listener) {
  if (!listener) return 0;
  const int id = nextId_++;
  entries_.push_back(Entry{id, std::move(listener), true});
  return id;
}

bool ZILKEventBus::Unsubscribe(int subscription) {
  for (Entry& entry : entries_) {
    if (entry.id == subscription && entry.active) {
      entry.active = false;
      if (sending_ == 0) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return !e.active; }),
                       entries_.end());
      }
      return true;
    }
  }
  return false;
}

int ZILKEventBus::GetSubscriberCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.active; }));
}

void ZILKEventBus::Send(const ZILKEvent& event) {
  // Ends the delivery even when a listener throws: removed entries are swept once the outermost
  // delivery is over.
  struct Delivery {
    ZILKEventBus& bus;
    explicit Delivery(ZILKEventBus& b) : bus(b) { ++bus.sending_; }
    ~Delivery() {
      if (--bus.sending_ == 0) {
        bus.entries_.erase(std::remove_if(bus.entries_.begin(), bus.entries_.end(),
                                          [](const Entry& e) { return !e.active; }),
                           bus.entries_.end());
      }
    }
  } delivery(*this);
  const size_t present = entries_.size();
  for (size_t i = 0; i < present; ++i) {
    if (!entries_[i].active) continue;
    // A copy: the listener may subscribe others, which can move the entries.
    Listener listener = entries_[i].listener;
    listener(event);
  }
}
