// Gk_Observable: a named progress-and-message channel; Gk_Observer: what listens to one.
// An observer detaches itself from every observable when it is destroyed, and an observable
// detaches its observers when it goes, so neither is left pointing at the other.
#pragma once

#include <string>
#include <vector>

#include "gk/gk_export.h"

class Gk_Observable;

class GK_API Gk_Observer {
 public:
  // Kinds of observable, as registered: messages carry text, progress carries counts.
  enum Type : int { kNone = 0, kMessage = 2, kProgress = 3 };
  // What changed on the observable.
  enum class Event { kMax, kDone, kOver, kText };

  Gk_Observer() = default;
  Gk_Observer(const Gk_Observer&) = delete;
  Gk_Observer& operator=(const Gk_Observer&) = delete;
  virtual ~Gk_Observer();

  // Called after the observable's state changed; read the new state from it.
  virtual void update(const Gk_Observable& source, Event event) = 0;

 private:
  friend class Gk_Observable;
  std::vector<Gk_Observable*> watched_;
};

class GK_API Gk_Observable {
 public:
  Gk_Observable(std::wstring name, int type) : name_(std::move(name)), type_(type) {}
  Gk_Observable(const Gk_Observable&) = delete;
  Gk_Observable& operator=(const Gk_Observable&) = delete;
  ~Gk_Observable();

  const std::wstring& name() const { return name_; }
  int type() const { return type_; }

  // A phase starts with its maximum (-1 when open-ended): done goes back to 0, over to false.
  void setMax(int max);
  void setDone(int done);
  void setOver();
  void setString(const std::wstring& text);

  int max() const { return max_; }
  int done() const { return done_; }
  bool isOver() const { return over_; }
  const std::wstring& text() const { return text_; }

  // Attaching twice has no further effect; null is ignored.
  void attach(Gk_Observer* observer);
  void detach(Gk_Observer* observer);
  int observerCount() const { return static_cast<int>(observers_.size()); }

 private:
  void Notify(Gk_Observer::Event event);

  std::wstring name_;
  int type_;
  int max_ = 0;
  int done_ = 0;
  bool over_ = false;
  std::wstring text_;
  std::vector<Gk_Observer*> observers_;
};
