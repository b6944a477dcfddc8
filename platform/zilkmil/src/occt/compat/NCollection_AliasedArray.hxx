// Stand-in for an engine header that Debian's libocct-foundation-dev 7.6.3 does not ship although
// Poly_ArrayOfNodes.hxx (reached from BRep_Tool.hxx) includes it. The layout (data pointer, stride,
// size, delete flag) is the one the installed libraries were compiled with; the adapter itself
// never uses triangulation node arrays.
#ifndef _NCollection_AliasedArray_HeaderFile
#define _NCollection_AliasedArray_HeaderFile

#include <NCollection_DefineAlloc.hxx>
#include <NCollection_StlIterator.hxx>
#include <Standard.hxx>
#include <Standard_OutOfMemory.hxx>
#include <Standard_OutOfRange.hxx>
#include <Standard_RangeError.hxx>
#include <Standard_TypeMismatch.hxx>
#include <Standard_DimensionMismatch.hxx>

#include <cstring>
#include <utility>

// Holds a run of equally sized elements as raw bytes, the element size (the stride) being chosen
// at run time. Typed access goes through Value and ChangeValue, which compare the stride with
// sizeof(Type_t) and reinterpret the address computed by value or changeValue. The delete flag
// separates owned memory from borrowed memory and decides what Move, Resize and the destructor
// free. Whole arrays are copied with memcpy and freed without running destructors, which suits
// trivially copyable elements only.
template <int MyAlignSize = 16>
class NCollection_AliasedArray {
 public:
  DEFINE_STANDARD_ALLOC
  DEFINE_NCOLLECTION_ALLOC

  NCollection_AliasedArray(Standard_Integer theStride)
      : myData(NULL), myStride(theStride), mySize(0), myDeleteFlag(false) {
    // An array made from a stride alone has null data and no elements until Resize or Move gives
    // it storage.
    if (theStride <= 0) throw Standard_RangeError("NCollection_AliasedArray, stride should be positive");
  }

  NCollection_AliasedArray(Standard_Integer theStride, Standard_Integer theLength)
      : myData(NULL), myStride(theStride), mySize(theLength), myDeleteFlag(true) {
    // Tested before SizeBytes is used, because a negative length cast to size_t would become a
    // huge one. A throw from here does not run the destructor, so the flag already set frees
    // nothing.
    if (theLength <= 0 || myStride <= 0) {
      throw Standard_RangeError("NCollection_AliasedArray, stride and length should be positive");
    }
    myData = (Standard_Byte*)Standard::AllocateAligned(SizeBytes(), MyAlignSize);
    if (myData == NULL) throw Standard_OutOfMemory("NCollection_AliasedArray, allocation failed");
  }

  // The copy owns its memory even when the source only borrows; an empty source gives an empty
  // array of the same stride.
  NCollection_AliasedArray(const NCollection_AliasedArray& theOther)
      : myData(NULL), myStride(theOther.myStride), mySize(theOther.mySize), myDeleteFlag(false) {
    if (mySize != 0) {
      myDeleteFlag = true;
      myData = (Standard_Byte*)Standard::AllocateAligned(SizeBytes(), MyAlignSize);
      if (myData == NULL) throw Standard_OutOfMemory("NCollection_AliasedArray, allocation failed");
      Assign(theOther);
    }
  }

  NCollection_AliasedArray(NCollection_AliasedArray&& theOther)
      : myData(theOther.myData),
        myStride(theOther.myStride),
        mySize(theOther.mySize),
        myDeleteFlag(theOther.myDeleteFlag) {
    // Only ownership leaves the source: it keeps its pointer and size as a view that must not be
    // used after this array frees the block.
    theOther.myDeleteFlag = false;
  }

  // Wraps the caller's elements without copying. The caller must keep them alive, and writes
  // through this array change them, const or not.
  template <typename Type_t>
  NCollection_AliasedArray(const Type_t& theBegin, Standard_Integer theLength)
      : myData((Standard_Byte*)&theBegin),
        myStride((int)sizeof(Type_t)),
        mySize(theLength),
        myDeleteFlag(false) {
    if (theLength <= 0) throw Standard_RangeError("NCollection_AliasedArray, length should be positive");
  }

  Standard_Integer Stride() const { return myStride; }
  Standard_Integer Size() const { return mySize; }
  Standard_Integer Length() const { return mySize; }
  Standard_Boolean IsEmpty() const { return mySize == 0; }
  Standard_Integer Lower() const { return 0; }
  // Gives -1 for an empty array, so a loop from Lower to Upper does not run.
  Standard_Integer Upper() const { return mySize - 1; }
  Standard_Boolean IsDeletable() const { return myDeleteFlag; }
  Standard_Boolean IsAllocated() const { return myDeleteFlag; }
  // Widened before multiplying: 100,000,000 elements of 24 bytes make 2,400,000,000, which
  // overflows a 32-bit int.
  Standard_Size SizeBytes() const { return size_t(myStride) * size_t(mySize); }

  // Copies into the storage already held and never reallocates, so stride and size must match
  // beforehand. On a borrowing array this overwrites the memory it wraps.
  NCollection_AliasedArray& Assign(const NCollection_AliasedArray& theOther) {
    if (&theOther == this) return *this;
    if (myStride != theOther.myStride || mySize != theOther.mySize) {
      throw Standard_DimensionMismatch("NCollection_AliasedArray::Assign(), arrays have different size");
    }
    if (myData != NULL) memcpy(myData, theOther.myData, SizeBytes());
    return *this;
  }

  NCollection_AliasedArray& Move(NCollection_AliasedArray& theOther) {
    if (&theOther == this) return *this;
    // The old block has to go before its pointer is overwritten; borrowed memory is left to its
    // owner.
    if (myDeleteFlag) Standard::FreeAligned(myData);
    myData = theOther.myData;
    myStride = theOther.myStride;
    mySize = theOther.mySize;
    myDeleteFlag = theOther.myDeleteFlag;
    // A borrowing source is emptied, while an owning one keeps its pointer and size as a view of
    // the block this array now owns.
    if (!theOther.myDeleteFlag) {
      theOther.myData = NULL;
      theOther.mySize = 0;
    }
    theOther.myDeleteFlag = false;
    return *this;
  }

  NCollection_AliasedArray& operator=(const NCollection_AliasedArray& theOther) {
    return Assign(theOther);
  }
  NCollection_AliasedArray& operator=(NCollection_AliasedArray&& theOther) { return Move(theOther); }

  // Changes the length by moving to a new block, which the array owns afterwards even if it
  // borrowed before. An unchanged length returns early, leaving a borrowing array borrowing.
  void Resize(Standard_Integer theLength, Standard_Boolean theToCopyData) {
    if (theLength <= 0) throw Standard_RangeError("NCollection_AliasedArray::Resize, length should be positive");
    if (mySize == theLength) return;
    const Standard_Integer anOldLen = mySize;
    const Standard_Byte* anOldData = myData;
    mySize = theLength;
    // With nothing to preserve, the owned block is freed first so that the two blocks never exist
    // together.
    if (!theToCopyData && myDeleteFlag) {
      Standard::FreeAligned(myData);
    }
    myData = (Standard_Byte*)Standard::AllocateAligned(SizeBytes(), MyAlignSize);
    if (myData == NULL) throw Standard_OutOfMemory("NCollection_AliasedArray, allocation failed");
    if (!theToCopyData) {
      myDeleteFlag = true;
      return;
    }
    // Growing from 4 to 10 elements at stride 12 copies 48 bytes and leaves the other 72
    // uninitialised; shrinking copies only what fits the new length.
    const size_t aLenCopy = size_t(Min(anOldLen, theLength)) * size_t(myStride);
    memcpy(myData, anOldData, aLenCopy);
    if (myDeleteFlag) Standard::FreeAligned((Standard_Address)anOldData);
    myDeleteFlag = true;
  }

  ~NCollection_AliasedArray() {
    if (myDeleteFlag) Standard::FreeAligned(myData);
  }

  const Standard_Byte* value(Standard_Integer theIndex) const {
    // The engine's macro can be compiled out by its No_Exception setting, so callers should not
    // rely on it to catch a bad index.
    Standard_OutOfRange_Raise_if(theIndex < 0 || theIndex >= mySize,
                                 "NCollection_AliasedArray::value(), out of range index");
    return myData + size_t(myStride) * size_t(theIndex);
  }

  Standard_Byte* changeValue(Standard_Integer theIndex) {
    Standard_OutOfRange_Raise_if(theIndex < 0 || theIndex >= mySize,
                                 "NCollection_AliasedArray::changeValue(), out of range index");
    return myData + size_t(myStride) * size_t(theIndex);
  }

  template <typename Type_t>
  void Init(const Type_t& theValue) {
    for (Standard_Integer anIter = 0; anIter < mySize; ++anIter) ChangeValue<Type_t>(anIter) = theValue;
  }

  template <typename Type_t>
  const Type_t& Value(Standard_Integer theIndex) const {
    // Only sizes are compared: any 12-byte type passes on a stride of 12, whatever was stored.
    Standard_TypeMismatch_Raise_if(size_t(myStride) != sizeof(Type_t),
                                   "NCollection_AliasedArray::Value(), wrong type");
    return *reinterpret_cast<const Type_t*>(value(theIndex));
  }

  template <typename Type_t>
  void Value(Standard_Integer theIndex, Type_t& theValue) const {
    theValue = Value<Type_t>(theIndex);
  }

  template <typename Type_t>
  Type_t& ChangeValue(Standard_Integer theIndex) {
    Standard_TypeMismatch_Raise_if(size_t(myStride) != sizeof(Type_t),
                                   "NCollection_AliasedArray::ChangeValue(), wrong type");
    return *reinterpret_cast<Type_t*>(changeValue(theIndex));
  }

  template <typename Type_t>
  void SetValue(Standard_Integer theIndex, const Type_t& theItem) {
    ChangeValue<Type_t>(theIndex) = theItem;
  }

  template <typename Type_t>
  const Type_t& First() const { return Value<Type_t>(0); }
  template <typename Type_t>
  Type_t& ChangeFirst() { return ChangeValue<Type_t>(0); }
  // On an empty array the index is -1, which the range check in value rejects when it is compiled
  // in.
  template <typename Type_t>
  const Type_t& Last() const { return Value<Type_t>(mySize - 1); }
  template <typename Type_t>
  Type_t& ChangeLast() { return ChangeValue<Type_t>(mySize - 1); }

 protected:
  // Start of the block, to be freed here only while myDeleteFlag is true.
  Standard_Byte* myData;
  // Bytes from one element to the next.
  Standard_Integer myStride;
  Standard_Integer mySize;
  Standard_Boolean myDeleteFlag;
};

#endif  // _NCollection_AliasedArray_HeaderFile
