// The record writer and the bounded record reader of the native file.
#include "files/record_codec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/file_header.h"
#include "files/native_file.h"

namespace zilkmil::files {

namespace {

// Appends record values as bytes to a caller's string and reads them back from a caller's buffer,
// checking the space left before each read. A record is written as Begin, its values, then End,
// and must be read with the same sequence of calls, because binary values carry no type tag. The
// writer's Begin reserves room for the binary payload length and End fills it in; the reader's
// Begin turns that length into record_end_, which bounds the binary values after it. Both sides
// track last_id_, so compact records decode only in the order they were written.
constexpr int kVarintMaxBytes = 10;

// Seven bits a byte, low bits first, the top bit set on every byte but the last; answers the
// number of bytes written.
int EncodeVarint(uint64_t value, char* bytes) {
  // The body runs before the test, so 0 still takes one byte. 300 becomes 0xac 0x02: its low seven
  // bits 0x2c with the top bit set, then 2.
  int n = 0;
  do {
    const unsigned char low = value & 0x7f;
    value >>= 7;
    bytes[n++] = static_cast<char>(value ? low | 0x80 : low);
  } while (value);
  return n;
}
constexpr char kHex[] = "0123456789abcdef";

// Little-endian whatever the host: the bytes are gathered first and appended in one go (a
// large body writes tens of millions of them).
void Put(std::string* out, uint64_t v, int bytes) {
  char buffer[8];
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(buffer, &v, 8);  // the host's order is the file's
#else
  for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<char>((v >> (8 * i)) & 0xff);
#endif
  out->append(buffer, static_cast<size_t>(bytes));
}
// The shifts give the same result on any host and need no alignment; callers check first that the
// bytes are there. Without the unsigned char cast a byte of 0x80 or more could sign-extend over
// the higher bits.
uint64_t Get(const char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}
// Moves the sign into the lowest bit so small negatives stay short: 0, -1, 1, -2 map to 0, 1, 2,
// 3. Unmapped, -1 would need ten varint bytes.
uint64_t Zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
int64_t Unzigzag(uint64_t u) {
  // The low bit selects the mask: for 5, the half is 2 and the mask -1, and 2 ^ -1 gives -3.
  return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
}
// Takes only the lower-case digits that kHex writes; callers must test for -1 before combining
// digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

// ---- Writer ----

RecordWriter::RecordWriter(int format, std::string* out, ByteSink* sink)
    : text_(IsTextFormat(format)), hex_strings_(format == kFormatNeutral), out_(out), sink_(sink) {}

// Before Finish, this is the only place that hands on and clears the buffer, so payload_at_ stays
// valid until the record's End. A record larger than kFlushBytes therefore stays whole in memory.
void RecordWriter::Begin(RecordKind kind, int id) {
  // Between records nothing is left to patch: the buffer may go to the sink and be reused.
  if (sink_ && out_->size() >= kFlushBytes) {
    // A refusal is only remembered: writing goes on, the buffer is still cleared, and Finish
    // reports the failure.
    if (!sink_->Take(out_->data(), out_->size())) sink_failed_ = true;
    out_->clear();
  }
  ++records_;
  if (text_) {
    *out_ += FindKind(static_cast<int>(kind))->name;
    *out_ += ' ';
    *out_ += std::to_string(id);
    return;
  }
  if (compact_) {
    out_->push_back(static_cast<char>(kind));
    // Stores the step from the previous compact record: id 5 after id 8 is -3, written as 5. The
    // subtraction is done in 64 bits so that it cannot overflow.
    Varint(Zigzag(static_cast<int64_t>(id) - last_id_));
    last_id_ = id;
    payload_at_ = out_->size();
    out_->push_back(0);  // the length, widened in End when the payload needs more
    return;
  }
  Put(out_, static_cast<uint16_t>(kind), 2);
  Put(out_, static_cast<uint32_t>(id), 4);
  payload_at_ = out_->size();
  // Four placeholder bytes, overwritten by End once the payload size is known.
  Put(out_, 0, 4);
}

void RecordWriter::Varint(uint64_t value) {
  char buffer[kVarintMaxBytes];
  out_->append(buffer, static_cast<size_t>(EncodeVarint(value, buffer)));
}

void RecordWriter::Int(int32_t value) {
  if (text_) {
    *out_ += ' ';
    *out_ += std::to_string(value);
  } else if (compact_) {
    Varint(Zigzag(value));
  } else {
    Put(out_, static_cast<uint32_t>(value), 4);
  }
}

void RecordWriter::Double(double value) {
  if (text_) {
    // Shortest form that reads back to the same bits, whatever locale the host has set.
    char buffer[40];
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    *out_ += ' ';
    out_->append(buffer, r.ptr);
  } else {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    Put(out_, bits, 8);
  }
}

void RecordWriter::Bytes(const std::string& value) {
  if (!text_) {
    if (compact_)
      Varint(value.size());
    else
      Put(out_, value.size(), 4);
    *out_ += value;
    return;
  }
  *out_ += ' ';
  *out_ += std::to_string(value.size());
  // The count in front lets raw bytes contain blanks or newlines. "hi" is written as 2:hi here and
  // as 2x6869 in the neutral form.
  if (!hex_strings_) {
    *out_ += ':';
    *out_ += value;
    return;
  }
  *out_ += 'x';
  for (unsigned char c : value) {
    *out_ += kHex[c >> 4];
    *out_ += kHex[c & 15];
  }
}

void RecordWriter::Text16(const std::u16string& value) {
  if (!text_) {
    if (compact_)
      Varint(value.size());
    else
      Put(out_, value.size(), 4);
    // The length counts UTF-16 units, so a surrogate pair counts as two.
    for (char16_t c : value) Put(out_, c, 2);
    return;
  }
  *out_ += ' ';
  *out_ += std::to_string(value.size());
  *out_ += 'u';
  for (char16_t c : value)
    for (int shift = 12; shift >= 0; shift -= 4) *out_ += kHex[(c >> shift) & 15];
}

void RecordWriter::End() {
  if (text_) {
    *out_ += '\n';
    return;
  }
  if (compact_) {
    char bytes[kVarintMaxBytes];
    // The length is taken before the insert shifts anything, and the -1 leaves out the placeholder
    // byte. A payload of 200 bytes needs the two length bytes 0xc8 0x01, so it moves up by one; up
    // to 127 bytes nothing moves.
    const int n = EncodeVarint(out_->size() - payload_at_ - 1, bytes);
    // The byte kept for the length holds short payloads' whole; longer ones move up.
    if (n > 1) out_->insert(payload_at_ + 1, static_cast<size_t>(n - 1), '\0');
    std::memcpy(&(*out_)[payload_at_], bytes, static_cast<size_t>(n));
    return;
  }
  // Leaves out the four length bytes themselves, so a record without values gets 0.
  const uint64_t length = out_->size() - payload_at_ - 4;
  for (int i = 0; i < 4; ++i)
    (*out_)[payload_at_ + i] = static_cast<char>((length >> (8 * i)) & 0xff);
}

// Call it after the last End, as no further Begin will flush that record. Without a sink the bytes
// stay in *out_ and the answer is true.
bool RecordWriter::Finish() {
  if (sink_ && !out_->empty()) {
    if (!sink_->Take(out_->data(), out_->size())) sink_failed_ = true;
    out_->clear();
  }
  return !sink_failed_;
}

// ---- Reader ----

RecordReader::RecordReader(int format, const char* data, size_t size)
    : text_(IsTextFormat(format)), data_(data), size_(size) {}

// A variable-length integer of at most `max` before `limit`; overlong forms are refused.
bool RecordReader::Varint(uint64_t* value, uint64_t max, size_t limit) {
  uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (pos_ >= limit) return false;
    const unsigned char byte = static_cast<unsigned char>(data_[pos_++]);
    v |= static_cast<uint64_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) {
      // A final zero byte adds nothing: 0x80 0x00 would be a second spelling of 0.
      if (byte == 0 && shift > 0) return false;  // overlong
      if (v > max) return false;
      *value = v;
      return true;
    }
  }
  return false;
}

bool RecordReader::TakeSeparator() {
  if (pos_ >= size_ || data_[pos_] != ' ') return false;
  ++pos_;
  return true;
}

// Callers pass ten digits at most, which an int64_t holds easily, so they can check the range
// afterwards. A lone '-' fails because at least one digit is needed.
bool RecordReader::Number(int64_t* value, int max_digits) {
  bool negative = false;
  if (pos_ < size_ && data_[pos_] == '-') {
    negative = true;
    ++pos_;
  }
  const size_t start = pos_;
  int64_t v = 0;
  while (pos_ < size_ && data_[pos_] >= '0' && data_[pos_] <= '9') {
    if (static_cast<int>(pos_ - start) >= max_digits) return false;
    v = v * 10 + (data_[pos_++] - '0');
  }
  if (pos_ == start) return false;
  *value = negative ? -v : v;
  return true;
}

// A failed read does not rewind pos_, so reading cannot simply be retried after a false answer.
bool RecordReader::Begin(int* kind, int* id) {
  if (text_) {
    const size_t start = pos_;
    while (pos_ < size_ && pos_ - start < 16 && data_[pos_] >= 'a' && data_[pos_] <= 'z') ++pos_;
    const RecordKindInfo* info = FindKindByName(std::string(data_ + start, pos_ - start));
    int64_t v = 0;
    if (!info || !TakeSeparator() || !Number(&v, 10) || v < 0 || v > INT32_MAX) return false;
    *kind = static_cast<int>(info->kind);
    *id = static_cast<int>(v);
    return true;
  }
  if (compact_) {
    if (size_ - pos_ < 3) return false;
    const int k = static_cast<unsigned char>(data_[pos_++]);
    uint64_t delta = 0, length = 0;
    // Bounded by size_ because record_end_ still belongs to the previous record.
    if (!Varint(&delta, UINT32_MAX, size_) || !Varint(&length, UINT32_MAX, size_)) return false;
    const int64_t i = last_id_ + Unzigzag(delta);
    // The id is checked in 64 bits before it is narrowed, and the length against the bytes left
    // before record_end_ is set from it.
    if (length > size_ - pos_ || i < 0 || i > INT32_MAX || !FindKind(k)) return false;
    record_end_ = pos_ + length;
    last_id_ = static_cast<int>(i);
    *kind = k;
    *id = static_cast<int>(i);
    return true;
  }
  if (size_ - pos_ < 10) return false;
  const uint64_t k = Get(data_ + pos_, 2);
  const uint64_t i = Get(data_ + pos_ + 2, 4);
  const uint64_t length = Get(data_ + pos_ + 6, 4);
  pos_ += 10;
  if (length > size_ - pos_ || i > INT32_MAX || !FindKind(static_cast<int>(k))) return false;
  record_end_ = pos_ + length;
  *kind = static_cast<int>(k);
  *id = static_cast<int>(i);
  return true;
}

bool RecordReader::Int(int32_t* value) {
  if (text_) {
    int64_t v = 0;
    // Ten digits can exceed 32 bits, as 3000000000 does, so the range is checked before the cast.
    if (!TakeSeparator() || !Number(&v, 10) || v < INT32_MIN || v > INT32_MAX) return false;
    *value = static_cast<int32_t>(v);
    return true;
  }
  if (compact_) {
    uint64_t u = 0;
    // Zigzag maps the 32-bit integers onto 0 to UINT32_MAX, so this bound makes the narrowing
    // below lossless.
    if (!Varint(&u, UINT32_MAX, record_end_)) return false;
    *value = static_cast<int32_t>(Unzigzag(u));
    return true;
  }
  // After a successful Begin, pos_ does not pass record_end_, so this unsigned difference cannot
  // wrap.
  if (record_end_ - pos_ < 4) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(Get(data_ + pos_, 4)));
  pos_ += 4;
  return true;
}

bool RecordReader::Double(double* value) {
  if (text_) {
    if (!TakeSeparator()) return false;
    char buffer[48];
    size_t n = 0;
    while (pos_ < size_ && data_[pos_] != ' ' && data_[pos_] != '\n') {
      if (n + 1 >= sizeof buffer) return false;
      buffer[n++] = data_[pos_++];
    }
    buffer[n] = '\0';
    if (n == 0) return false;
    // Not strtod: a host that sets a locale with a decimal comma must read the same files.
    const std::from_chars_result r = std::from_chars(buffer, buffer + n, *value);
    // The whole token must be used up: 1.5x fails although 1.5 parses.
    return r.ec == std::errc() && r.ptr == buffer + n;
  }
  if (record_end_ - pos_ < 8) return false;
  const uint64_t bits = Get(data_ + pos_, 8);
  std::memcpy(value, &bits, 8);
  pos_ += 8;
  return true;
}

bool RecordReader::Bytes(std::string* value) {
  if (!text_) {
    uint64_t n = 0;
    if (compact_) {
      if (!Varint(&n, UINT32_MAX, record_end_)) return false;
    } else {
      if (record_end_ - pos_ < 4) return false;
      n = Get(data_ + pos_, 4);
      pos_ += 4;
    }
    if (n > record_end_ - pos_) return false;
    value->assign(data_ + pos_, n);
    pos_ += n;
    return true;
  }
  int64_t n = 0;
  if (!TakeSeparator() || !Number(&n, 10) || pos_ >= size_) return false;
  const char style = data_[pos_++];
  // The character after the count selects the style, so both text forms accept either one.
  if (style == ':') {
    // A negative count becomes a huge unsigned number and fails here too.
    if (static_cast<uint64_t>(n) > size_ - pos_) return false;
    value->assign(data_ + pos_, n);
    pos_ += n;
    return true;
  }
  if (style != 'x' || static_cast<uint64_t>(n) > (size_ - pos_) / 2) return false;
  value->resize(n);
  for (int64_t i = 0; i < n; ++i) {
    const int hi = HexValue(data_[pos_]), lo = HexValue(data_[pos_ + 1]);
    if (hi < 0 || lo < 0) return false;
    (*value)[i] = static_cast<char>(hi * 16 + lo);
    pos_ += 2;
  }
  return true;
}

bool RecordReader::Text16(std::u16string* value) {
  uint64_t n = 0;
  if (!text_) {
    if (compact_) {
      if (!Varint(&n, UINT32_MAX, record_end_)) return false;
    } else {
      if (record_end_ - pos_ < 4) return false;
      n = Get(data_ + pos_, 4);
      pos_ += 4;
    }
    if (n > (record_end_ - pos_) / 2) return false;
    value->resize(n);
    for (uint64_t i = 0; i < n; ++i, pos_ += 2)
      (*value)[i] = static_cast<char16_t>(Get(data_ + pos_, 2));
    return true;
  }
  int64_t count = 0;
  if (!TakeSeparator() || !Number(&count, 10) || pos_ >= size_ || data_[pos_++] != 'u')
    return false;
  n = static_cast<uint64_t>(count);
  // Each unit takes four hex digits; checking before the resize keeps a false count from causing a
  // large allocation.
  if (n > (size_ - pos_) / 4) return false;
  value->resize(n);
  for (uint64_t i = 0; i < n; ++i) {
    unsigned unit = 0;
    for (int k = 0; k < 4; ++k) {
      const int h = HexValue(data_[pos_++]);
      if (h < 0) return false;
      unit = unit * 16 + h;
    }
    (*value)[i] = static_cast<char16_t>(unit);
  }
  return true;
}

bool RecordReader::End() {
  if (text_) {
    if (pos_ >= size_ || data_[pos_] != '\n') return false;
    ++pos_;
    return true;
  }
  // Values must fill the payload exactly, so unread bytes make the record malformed.
  return pos_ == record_end_;
}

bool RecordReader::Count(int32_t* n, size_t values_each) {
  if (!Int(n) || *n < 0) return false;
  // Every value takes at least two bytes in the text forms (" 0"), four in the binary ones and
  // one in the compact layout.
  const size_t left = text_      ? (size_ - pos_) / 2
                      : compact_ ? record_end_ - pos_
                                 : (record_end_ - pos_) / 4;
  // With 1000 bytes left in the plain binary layout 250 values fit, so 100 items of 3 values are
  // refused. This is a minimum only, since doubles and strings can take more; later reads still
  // check their own bounds.
  return static_cast<uint64_t>(*n) * values_each <= left;
}

}  // namespace zilkmil::files
