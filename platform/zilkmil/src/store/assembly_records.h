// Assembly, instance and group records (extension point for the assembly functions).
#pragma once

#include <vector>

#include "store/entity.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::store {

struct Assembly : EntityOf<Assembly> {
  Assembly() : EntityOf(kClassAssembly) {}
  std::vector<int> instances;  // in the order they were made
  std::vector<int> groups;     // groups it owns (they go with it)
  void DumpFields(std::ostream& out) const override;
};

struct Instance : EntityOf<Instance> {
  Instance() : EntityOf(kClassInstance) {}
  int assembly = 0;
  int part = 0;
  int transform = 0;
  void DumpFields(std::ostream& out) const override;
};

struct Group : EntityOf<Group> {
  Group() : EntityOf(kClassGroup) {}
  int owner = 0;
  int group_class = kClassGroupClass;
  std::vector<int> members;
  void DumpFields(std::ostream& out) const override;
};

}  // namespace zilkmil::store
