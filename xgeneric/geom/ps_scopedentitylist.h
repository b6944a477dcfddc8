// Ps_ScopedEntityList: temporary kernel entities deleted together when the scope ends.
#pragma once

#include <vector>

class Ps_ScopedEntityList {
 public:
  // Holds b, then a when a differs from b. Tag 0 is never listed.
  Ps_ScopedEntityList(int a, int b);
  Ps_ScopedEntityList(const Ps_ScopedEntityList&) = delete;
  Ps_ScopedEntityList& operator=(const Ps_ScopedEntityList&) = delete;
  // Deletes every listed entity; one the kernel refuses (still in use) stays in the session.
  ~Ps_ScopedEntityList();

  const std::vector<int>& Tags() const { return tags_; }

 private:
  std::vector<int> tags_;
};
