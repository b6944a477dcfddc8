// ZILKEventBus: delivers events to their subscribers in the order they subscribed.
#pragma once

#include <functional>
#include <vector>

#include "zilkbase/zilk_event.h"
#include "zilkbase/zilkbase_export.h"

class ZILKBASE_API ZILKEventBus {
 public:
  using Listener = std::function<void(const ZILKEvent&)>;

  ZILKEventBus() = default;
  ZILKEventBus(const ZILKEventBus&) = delete;
  ZILKEventBus& operator=(const ZILKEventBus&) = delete;

  // The process-wide bus on which the toolkit and its connectors fire.
  static ZILKEventBus& GetEventBus();
  // Sends the event on the process-wide bus.
  static void Fire(const ZILKEvent& event) { GetEventBus().Send(event); }

  // Adds a listener after all present ones; returns its subscription number (never 0). An empty
  // listener is refused with 0.
  int Subscribe(Listener listener);
  // Removes a subscription; false when the number is unknown. Safe while an event is delivered:
  // a removed listener receives nothing more.
  bool Unsubscribe(int subscription);
  int GetSubscriberCount() const;

  // Delivers the event to every present listener in subscription order. Listeners added during
  // the delivery start with the next event.
  void Send(const ZILKEvent& event);

 private:
  struct Entry {
    int id;
    Listener listener;
    bool active;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
  int sending_ = 0;
};

// Subscribes for its lifetime.
class ZILKBASE_API ZILKEventSubscription {
 public:
  ZILKEventSubscription(ZILKEventBus& bus, ZILKEventBus::Listener listener)
      : bus_(bus), id_(bus.Subscribe(std::move(listener))) {}
  ZILKEventSubscription(const ZILKEventSubscription&) = delete;
  ZILKEventSubscription& operator=(const ZILKEventSubscription&) = delete;
  ~ZILKEventSubscription() { (void)bus_.Unsubscribe(id_); }
  int GetId() const { return id_; }

 private:
  ZILKEventBus& bus_;
  int id_;
};
