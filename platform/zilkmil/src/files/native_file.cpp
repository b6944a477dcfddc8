// UTF-16 paths and whole-file input and output.
#include "files/native_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace zilkmil::files {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

#ifdef ZILKMIL_FAULT_INJECTION
std::atomic<int> files_opened_for_reading{0};
#endif

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xc0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xe0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else {
    out->push_back(static_cast<char>(0xf0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3f)));
  }
}
}  // namespace

bool PathFromUtf16(const char16_t* path, std::string* out) {
  if (!path || !path[0]) return false;
  out->clear();
  for (size_t i = 0; path[i]; ++i) {
    char32_t c = path[i];
    if (c >= 0xd800 && c <= 0xdbff) {
      const char32_t low = path[i + 1];
      if (low < 0xdc00 || low > 0xdfff) return false;
      c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
      ++i;
    } else if (c >= 0xdc00 && c <= 0xdfff) {
      return false;
    } else if (c < 0x20) {
      return false;
    }
    AppendUtf8(c, out);
  }
  return true;
}

#ifdef ZILKMIL_FAULT_INJECTION
int FilesOpenedForReading() {
  return files_opened_for_reading;
}
#endif

ZILKMILResult ReadFileBytes(const std::string& path, bool whole, size_t limit, std::string* out) {
#ifdef ZILKMIL_FAULT_INJECTION
  ++files_opened_for_reading;
#endif
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return kResultFileNotOpened;
  out->clear();
  // Sized once from the file's length: a buffer grown as it fills would copy the file over and
  // over and, at its peak, hold it one and a half times. The length is a hint only (a file may
  // change while it is read); the loop below reads what is there.
  struct stat info;
  if (::fstat(::fileno(f.get()), &info) == 0 && info.st_size > 0)
    out->reserve(std::min(static_cast<size_t>(info.st_size), limit) + 1);
  char buffer[1 << 16];
  while (out->size() < limit) {
    const size_t want = std::min(sizeof buffer, limit - out->size());
    const size_t got = std::fread(buffer, 1, want, f.get());
    out->append(buffer, got);
    if (got < want) break;
  }
  if (std::ferror(f.get())) return kResultFileNotOpened;
  if (whole && out->size() == limit && std::fgetc(f.get()) != EOF) return kResultFileNotOpened;
  return kResultOk;
}

FileBytes::~FileBytes() {
  Unmap();
}

void FileBytes::Unmap() {
  if (data_) ::munmap(data_, mapped_);
  data_ = nullptr;
  size_ = mapped_ = released_ = 0;
}

bool FileBytes::Reserve(size_t capacity) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t bytes = (capacity + page - 1) / page * page;
  if (bytes <= mapped_) return true;
  void* at =
      data_ ? ::mremap(data_, mapped_, bytes, MREMAP_MAYMOVE)
            : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return false;
  data_ = static_cast<char*>(at);
  mapped_ = bytes;
  return true;
}

void FileBytes::ReleaseBefore(size_t offset) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t end = std::min(offset, size_) / page * page;
  if (end <= released_) return;
  // Private anonymous pages: the kernel takes them back at once (a later touch would find zeros,
  // and nothing touches them).
  if (::madvise(data_ + released_, end - released_, MADV_DONTNEED) == 0) released_ = end;
}

ZILKMILResult ReadWholeFile(const std::string& path, size_t limit, FileBytes* out) {
#ifdef ZILKMIL_FAULT_INJECTION
  ++files_opened_for_reading;
#endif
  out->Unmap();
  struct Descriptor {
    int fd;
    ~Descriptor() {
      if (fd >= 0) ::close(fd);
    }
  } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return kResultFileNotOpened;
  // Sized from the file's length and one byte more, so that its end is seen without growing. The
  // length is a hint only (a file may change while it is read): what is there is read, and the
  // pages grow (moved, not copied) up to one byte past the limit.
  struct stat info;
  size_t capacity = 1;
  if (::fstat(file.fd, &info) == 0 && info.st_size > 0)
    capacity = std::min(static_cast<size_t>(info.st_size), limit) + 1;
  if (!out->Reserve(capacity)) return kResultFileNotOpened;
  while (out->size_ <= limit) {
    if (out->size_ == out->mapped_ && !out->Reserve(std::min(out->mapped_ * 2, limit + 1))) {
      out->Unmap();
      return kResultFileNotOpened;
    }
    const ssize_t got = ::read(file.fd, out->data_ + out->size_, out->mapped_ - out->size_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      out->Unmap();
      return kResultFileNotOpened;
    }
    if (got == 0) break;
    out->size_ += static_cast<size_t>(got);
  }
  if (out->size_ > limit) {
    out->Unmap();
    return kResultFileNotOpened;
  }
  return kResultOk;
}

FileWriter::FileWriter(const std::string& path)
    : path_(path), temporary_(path + ".partial"), file_(std::fopen(temporary_.c_str(), "wb")) {}

FileWriter::~FileWriter() {
  if (!file_) return;
  std::fclose(file_);
  std::remove(temporary_.c_str());
}

bool FileWriter::Take(const char* data, size_t size) {
  return file_ && std::fwrite(data, 1, size, file_) == size;
}

ZILKMILResult FileWriter::Commit() {
  if (!file_) return kResultFailure;
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    std::remove(temporary_.c_str());
    return kResultFailure;
  }
  return kResultOk;
}

ZILKMILResult WriteFileBytes(const std::string& path, const std::string& bytes) {
  FileWriter file(path);
  if (!file.Take(bytes.data(), bytes.size())) return kResultFailure;
  return file.Commit();
}

}  // namespace zilkmil::files
