// The base of every record in the store: tag, class, partition and the attributes it owns.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace zilkmil::store {

class Store;

// A record of the store. Records are plain data: every change to a live record goes through
// Store::Edit, which keeps the undo image; readers get const pointers from Store::Get.
class Entity {
 public:
  explicit Entity(int entity_class) : class_(entity_class) {}
  virtual ~Entity() = default;

  int tag() const { return tag_; }
  int entity_class() const { return class_; }
  int partition() const { return partition_; }
  // Identifies the record's concrete type (set by EntityOf): lets Store::Get<T> check the type
  // with one comparison instead of a dynamic_cast.
  const void* kind() const { return kind_; }

  // A deep copy of the record, tag and bookkeeping included (the undo image).
  virtual std::unique_ptr<Entity> Clone() const = 0;
  // Writes every field on one line, in a fixed format (store dumps compare these).
  virtual void DumpFields(std::ostream& out) const = 0;

  // Attributes owned by this entity, in the order they were attached (the attribute records
  // themselves are entities of class 335).
  std::vector<int> attribs;

 protected:
  Entity(const Entity&) = default;
  Entity& operator=(const Entity&) = default;

 private:
  friend class Store;
  int tag_ = 0;
  int class_ = 0;
  int partition_ = 0;
  uint64_t image_epoch_ = 0;  // the journal epoch in which the undo image was last taken

 protected:
  const void* kind_ = nullptr;
};

// CRTP helper: Clone through the record's copy constructor.
template <class Derived>
class EntityOf : public Entity {
 public:
  explicit EntityOf(int entity_class) : Entity(entity_class) { kind_ = Kind(); }
  // One address per record type.
  static const void* Kind() {
    static const char kind = 0;
    return &kind;
  }
  std::unique_ptr<Entity> Clone() const override {
    return std::unique_ptr<Entity>(new Derived(static_cast<const Derived&>(*this)));
  }
};

// Writes a list of ints as "[a,b,c]".
void DumpList(std::ostream& out, const std::vector<int>& values);

}  // namespace zilkmil::store
