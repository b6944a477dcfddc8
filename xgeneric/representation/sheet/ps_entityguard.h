// Ps_EntityGuard: one kernel entity held for the length of an operation, deleted when the guard
// releases it or goes, unless the guard was told it does not own it.
#pragma once

class Ps_EntityGuard {
 public:
  Ps_EntityGuard(int tag, bool owned);
  ~Ps_EntityGuard();
  Ps_EntityGuard(const Ps_EntityGuard&) = delete;
  Ps_EntityGuard& operator=(const Ps_EntityGuard&) = delete;

  // Whether the guard deletes the entity on release.
  void SetOwned(bool owned);
  // Deletes an owned entity and forgets the tag; an entity not owned is left to its owner.
  void Release();
  int GetTag() const { return m_tag; }

 private:
  int m_tag;
  bool m_owned;
};
