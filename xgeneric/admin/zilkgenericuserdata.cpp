// The 8-byte value cell of the public interface.
#include "xgeneric/zilkgenericuserdata.h"

#include <cstring>

static_assert(sizeof(void*) <= 8, "a pointer must fit the 8-byte cell");

// A fresh cell read as a pointer must be null, not whatever the upper bytes held.
ZILKGenericUserData::ZILKGenericUserData() {
  std::memset(cell_, 0, sizeof(cell_));
}

ZILKGenericUserData& ZILKGenericUserData::operator=(const ZILKGenericUserData& other) {
  std::memcpy(cell_, other.cell_, sizeof(cell_));
  return *this;
}

void ZILKGenericUserData::SetValue(int value) {
  std::memcpy(cell_, &value, sizeof(value));
}

void ZILKGenericUserData::SetValue(void* value) {
  std::memcpy(cell_, &value, sizeof(value));
}

void ZILKGenericUserData::GetValue(int& value) const {
  std::memcpy(&value, cell_, sizeof(value));
}

void ZILKGenericUserData::GetValue(void*& value) const {
  std::memcpy(&value, cell_, sizeof(value));
}
