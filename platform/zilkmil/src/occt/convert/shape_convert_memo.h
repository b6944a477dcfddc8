// Results of pure computations on the immutable geometry holders (curves, pcurves, surfaces),
// remembered from one conversion to the next: a body converted again with the same geometry finds
// them instead of working them out again.
//
// An entry watches the holders it was computed from through weak references and is valid only
// while all of them live: a live weak reference keeps its holder's address from being taken by a
// new holder, so a matching address of a watched live holder is that very holder. Entries of dead
// geometry are dropped as the memo grows.
#pragma once

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace zilkmil {
namespace occt {

// Entry: a copyable value with `bool Alive() const` (every watched holder still lives).
template <class Key, class Entry, class Hash>
class ConversionMemo {
 public:
  // The entry for `key` when there is one and `matches` accepts it (all its holders alive).
  template <class Matches>
  std::optional<Entry> Find(const Key& key, Matches&& matches) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.Alive() || !matches(it->second)) return std::nullopt;
    return it->second;
  }

  void Keep(const Key& key, Entry entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.size() >= limit_) Prune();
    entries_.insert_or_assign(key, std::move(entry));
  }

 private:
  // Forgets entries of dead geometry; the limit grows with what stays alive.
  void Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      it = it->second.Alive() ? std::next(it) : entries_.erase(it);
    }
    limit_ = std::max(kMinimumLimit, 2 * entries_.size());
  }

  static constexpr size_t kMinimumLimit = size_t{1} << 14;
  std::mutex mutex_;
  std::unordered_map<Key, Entry, Hash> entries_;
  size_t limit_ = kMinimumLimit;
};

}  // namespace occt
}  // namespace zilkmil
