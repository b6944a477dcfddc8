// Writing and parsing the native file header.
#include "files/file_header.h"

#include <cstdio>
#include <cstring>

namespace zilkmil::files {

namespace {
// Turns a FileHeader into one of two byte forms and back, the format code choosing the form.
// ParseHeader tells them apart by the leading magic, then insists that the format code belongs to
// the form it found. The binary form has a fixed size, while the text form ends at its newline.
constexpr char kTextMagic[] = "ZILKMIL TRANSMIT FILE\n";
constexpr char kBinaryMagic[] = "ZILKMILB";
constexpr size_t kBinaryHeaderBytes = 8 + 8 * 4;

void PutInt32(std::string* out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  // Shifts give the same byte order on every host: 300 (0x012c) goes out as 2c 01 00 00.
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}
int32_t GetInt32(const char* p) {
  uint32_t u = 0;
  // Each byte goes through unsigned char, since a signed char of 0x80 or more would fill the
  // higher bits with ones.
  for (int i = 0; i < 4; ++i)
    u |= static_cast<uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return static_cast<int32_t>(u);
}

// Reads a non-negative decimal of at most 9 digits followed by `end`.
bool TakeNumber(const char*& p, const char* limit, char end, long* value) {
  const char* start = p;
  long v = 0;
  while (p < limit && *p >= '0' && *p <= '9' && p - start < 9) v = v * 10 + (*p++ - '0');
  // Nine digits keep v within 32 bits, enough for any long; a tenth digit is met here in place of
  // the end character and refused.
  if (p == start || p >= limit || *p != end) return false;
  ++p;
  *value = v;
  return true;
}
bool TakeWord(const char*& p, const char* limit, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(limit - p) < n || std::memcmp(p, word, n) != 0) return false;
  p += n;
  return true;
}
}  // namespace

bool IsTextFormat(int format) {
  return format == kFormatText || format == kFormatNeutral;
}
bool IsKnownFormat(int format) {
  return format >= kFormatText && format <= kFormatApplication;
}

void WriteHeader(const FileHeader& h, std::string* out) {
  if (IsTextFormat(h.format)) {
    char line[kMaxHeaderBytes];
    std::snprintf(line, sizeof line, "format %d version %d %d %d %d %d %d records %u\n", h.format,
                  h.version[0], h.version[1], h.version[2], h.version[3], h.version[4],
                  h.version[5], h.records);
    *out += kTextMagic;
    *out += line;
    return;
  }
  // Exactly 8 bytes, without the terminating null the array also holds.
  out->append(kBinaryMagic, 8);
  PutInt32(out, h.format);
  for (int v : h.version) PutInt32(out, v);
  PutInt32(out, static_cast<int32_t>(h.records));
}

ZILKMILResult ParseHeader(const char* data, size_t size, FileHeader* h, size_t* length) {
  if (!data) return kResultFileCorrupt;
  // Binary magic with fewer than 40 bytes falls through to the text path, whose magic differs at
  // the eighth byte and refuses it.
  if (size >= kBinaryHeaderBytes && std::memcmp(data, kBinaryMagic, 8) == 0) {
    const char* p = data + 8;
    h->format = GetInt32(p);
    for (int i = 0; i < 6; ++i) h->version[i] = GetInt32(p + 4 * (i + 1));
    const int32_t records = GetInt32(p + 28);
    // By now *h is partly filled even if this refuses; the text path writes to it only after its
    // last test.
    if (IsTextFormat(h->format) || !IsKnownFormat(h->format) || records < 0)
      return kResultFileCorrupt;
    h->records = static_cast<uint32_t>(records);
    *length = kBinaryHeaderBytes;
    return kResultOk;
  }
  const char* p = data;
  const char* limit = data + (size < kMaxHeaderBytes ? size : kMaxHeaderBytes);
  long format = 0, records = 0, version[6] = {};
  if (!TakeWord(p, limit, kTextMagic) || !TakeWord(p, limit, "format ") ||
      !TakeNumber(p, limit, ' ', &format) || !TakeWord(p, limit, "version "))
    return kResultFileCorrupt;
  for (int i = 0; i < 6; ++i)
    if (!TakeNumber(p, limit, ' ', &version[i])) return kResultFileCorrupt;
  if (!TakeWord(p, limit, "records ") || !TakeNumber(p, limit, '\n', &records))
    return kResultFileCorrupt;
  if (!IsTextFormat(static_cast<int>(format))) return kResultFileCorrupt;
  h->format = static_cast<int>(format);
  for (int i = 0; i < 6; ++i) h->version[i] = static_cast<int>(version[i]);
  h->records = static_cast<uint32_t>(records);
  *length = static_cast<size_t>(p - data);
  return kResultOk;
}

}  // namespace zilkmil::files
