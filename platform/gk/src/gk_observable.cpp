// Observables, their observers and the observable registry.
#include "gk/gk_observable.h"

#include <algorithm>
#include <map>
#include <memory>

#include "gk/gk_observabledoc.h"
#include "gk/gk_obswraper.h"

// State such as a maximum, a done count, an over flag and a text lives in an observable, whose
// setters store the value and then push an event to attached observers. Wrappers forward to it
// when they hold one. Each link is recorded on both sides, in observers_ and watched_, so
// whichever object is destroyed first unhooks itself from the other. Observables are created and
// found by key in one shared map.
Gk_Observer::~Gk_Observer() {
  // Copy: detach edits watched_.
  std::vector<Gk_Observable*> watched = watched_;
  for (Gk_Observable* o : watched) o->detach(this);
}

Gk_Observable::~Gk_Observable() {
  // detach erases from observers_, so looping over the member itself would invalidate the
  // iterators.
  std::vector<Gk_Observer*> observers = observers_;
  for (Gk_Observer* o : observers) detach(o);
}

void Gk_Observable::attach(Gk_Observer* observer) {
  if (!observer) return;
  // A repeated attach changes nothing, so an observer gets one update per event and one detach
  // removes the link completely.
  if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
  observers_.push_back(observer);
  observer->watched_.push_back(this);
}

void Gk_Observable::detach(Gk_Observer* observer) {
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  // Null is never stored by attach, so a null observer leaves here before it is dereferenced
  // below.
  if (it == observers_.end()) return;
  observers_.erase(it);
  auto& w = observer->watched_;
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

void Gk_Observable::Notify(Gk_Observer::Event event) {
  // Copy: an observer may detach itself while being told.
  std::vector<Gk_Observer*> observers = observers_;
  // The membership check skips observers removed since the copy was taken. With A, B and C
  // attached, if A's update destroys B, B's destructor has detached it and the stale pointer is
  // not called.
  for (Gk_Observer* o : observers)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
      o->update(*this, event);
}

void Gk_Observable::setMax(int max) {
  // The done count and over flag are reset before the event goes out, so an observer reading them
  // in update sees the new run; no separate kDone is sent.
  max_ = max;
  done_ = 0;
  over_ = false;
  Notify(Gk_Observer::Event::kMax);
}

void Gk_Observable::setDone(int done) {
  done_ = done;
  Notify(Gk_Observer::Event::kDone);
}

void Gk_Observable::setOver() {
  over_ = true;
  Notify(Gk_Observer::Event::kOver);
}

void Gk_Observable::setString(const std::wstring& text) {
  text_ = text;
  Notify(Gk_Observer::Event::kText);
}

void Gk_ObsWraper::setMax(int max) const {
  if (observable_) observable_->setMax(max);
}

void Gk_ObsWraper::setDone(int done) const {
  if (observable_) observable_->setDone(done);
}

void Gk_ObsWraper::setOver() const {
  if (observable_) observable_->setOver();
}

void Gk_ObsWraper::setString(const Gk_String& text) const {
  if (observable_) observable_->setString(text.toWide());
}

namespace {
std::map<std::wstring, std::unique_ptr<Gk_Observable>>& Observables() {
  static std::map<std::wstring, std::unique_ptr<Gk_Observable>> observables;
  return observables;
}
}  // namespace

Gk_ObsWraper Gk_ObservableDoc::addObservable(const wchar_t* key, int type) {
  if (!key || !*key) return Gk_ObsWraper();
  auto& all = Observables();
  // The first registration of a key wins: a later call with another type gets the existing
  // observable, and the wrapper carries that one's type.
  auto found = all.find(key);
  if (found == all.end())
    found = all.emplace(key, std::make_unique<Gk_Observable>(key, type)).first;
  return Gk_ObsWraper(found->first, found->second->type(), found->second.get());
}

Gk_Observable* Gk_ObservableDoc::fetchObservable(const wchar_t* key) {
  if (!key) return nullptr;
  auto& all = Observables();
  auto found = all.find(key);
  return found == all.end() ? nullptr : found->second.get();
}

bool Gk_ObservableDoc::attachObserver(const wchar_t* key, Gk_Observer* observer) {
  Gk_Observable* observable = fetchObservable(key);
  if (!observable || !observer) return false;
  observable->attach(observer);
  return true;
}
