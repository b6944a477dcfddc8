// The versioned record writer and reader shared by every record kind (topology, assemblies,
// attributes now; geometry through the geometry hook). One record is a kind, a file-local id
// and a sequence of values: 32-bit integers, doubles, byte strings and UTF-16 strings.
//
//   text forms:   one line per record: the kind's name, the id, then each value after one blank:
//                 integers in decimal, doubles with 17 digits, byte strings as "N:" and the N
//                 bytes (the neutral form writes "Nx" and 2N hex digits), UTF-16 strings as "Nu"
//                 and 4N hex digits; "\n" ends the record.
//   binary forms: the kind (16 bits), the id (32 bits), the payload length (32 bits), then the
//                 values: integers 32 bits, doubles 64 bits, strings a 32-bit length and the
//                 units; all little-endian.
//   compact binary (the records after the schema of a file whose schema names the compact
//                 codec): the kind (8 bits), the id less the id of the record before (the schema
//                 counts as 0) and the payload length, then the values; integers (and lengths)
//                 as variable-length integers of 7 bits a byte, low bits first, signed ones
//                 zigzag-mapped; doubles 64 bits; strings a length and the units. Ids and small
//                 counts, most of a file's integers, take one or two bytes instead of four.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/record_kinds.h"

namespace zilkmil::files {

class ByteSink;

class RecordWriter {
 public:
  // format: 0 text, 1 binary, 2 neutral text, 3 application binary. With a sink, whole records
  // are handed on from *out whenever it holds kFlushBytes or more, so a large file is never held
  // whole in memory; Finish hands on the rest.
  RecordWriter(int format, std::string* out, ByteSink* sink = nullptr);
  static constexpr size_t kFlushBytes = size_t{1} << 20;
  void Begin(RecordKind kind, int id);
  void Int(int32_t value);
  void Double(double value);
  void Bytes(const std::string& value);
  void Text16(const std::u16string& value);
  // Where the next value goes, the values written since such a mark, and a return to it (values
  // written since are dropped): between Begin and End only, while no record is handed on.
  size_t Mark() const { return out_->size(); }
  std::string_view Since(size_t mark) const { return std::string_view(*out_).substr(mark); }
  void Truncate(size_t mark) { out_->resize(mark); }
  void End();
  // Hands what is left to the sink; false when the sink refused any of it.
  [[nodiscard]] bool Finish();
  int records() const { return records_; }
  // The records from the next one on take the compact binary layout (binary forms only).
  void UseCompact() { compact_ = !text_; }

 private:
  void Varint(uint64_t value);
  bool text_;
  bool compact_ = false;
  int last_id_ = 0;
  bool hex_strings_;
  std::string* out_;
  ByteSink* sink_ = nullptr;
  bool sink_failed_ = false;
  size_t payload_at_ = 0;  // where the binary payload length goes
  int records_ = 0;
};

// Reads records from a buffer that the reader never trusts: every read is bounded by the
// buffer, and a false answer means the file is malformed.
class RecordReader {
 public:
  RecordReader(int format, const char* data, size_t size);
  bool AtEnd() const { return pos_ >= size_; }
  bool Begin(int* kind, int* id);
  bool Int(int32_t* value);
  bool Double(double* value);
  bool Bytes(std::string* value);
  bool Text16(std::u16string* value);
  bool End();
  // Reads a count of items of `values_each` values and checks it against what the rest of the
  // record (binary) or of the file (text) can hold, before anything is allocated for it.
  bool Count(int32_t* n, size_t values_each);
  // The smallest number of bytes one record takes, in any layout of the form (bounds the record
  // count of a header).
  size_t MinRecordBytes() const { return text_ ? 4 : 3; }
  size_t Remaining() const { return size_ - pos_; }
  // The records from the next one on are read in the compact binary layout (binary forms only).
  void UseCompact() { compact_ = !text_; }

 private:
  bool Varint(uint64_t* value, uint64_t max, size_t limit);
  bool TakeSeparator();
  bool Number(int64_t* value, int max_digits);
  size_t Limit() const { return text_ ? size_ : record_end_; }

  bool text_;
  bool compact_ = false;
  int last_id_ = 0;
  const char* data_;
  size_t size_;
  size_t pos_ = 0;
  size_t record_end_ = 0;
};

}  // namespace zilkmil::files
