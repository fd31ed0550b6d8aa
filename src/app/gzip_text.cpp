#include "app/gzip_text.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "app/document_text.h"

namespace korvane {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
// Window bits for inflate that take the gzip wrapper only.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

struct InflateEnd {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

}  // namespace

bool StartsAsGzip(const std::string& bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

bool UnpackGzip(std::FILE* file, const std::string& packedStart, std::string& contents,
                std::string& reason) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
  const std::unique_ptr<z_stream, InflateEnd> ending(&stream);
  std::string packed = packedStart;
  stream.next_in = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  bool fileEnded = false;
  // Reads the next block behind the bytes inflate has not taken yet.
  const auto refill = [&]() {
    std::string rest(reinterpret_cast<const char*>(stream.next_in), stream.avail_in);
    rest.resize(rest.size() + kBlockBytes);
    const std::size_t count = std::fread(&rest[stream.avail_in], 1, kBlockBytes, file);
    rest.resize(stream.avail_in + count);
    if (count == 0) fileEnded = true;
    packed.swap(rest);
    stream.next_in = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
  };
  bool memberEnded = false;
  bool outputFull = false;
  contents.clear();
  for (;;) {
    if (stream.avail_in < 2 && !fileEnded) refill();
    if (std::ferror(file)) {
      reason = std::string("cannot read: ") + std::strerror(errno);
      return false;
    }
    if (memberEnded) {
      // Another member may follow, as `cat a.gz b.gz` makes one; anything else after the end
      // is passed over, as gzip does.
      if (stream.avail_in < 2 || stream.next_in[0] != 0x1f || stream.next_in[1] != 0x8b)
        return true;
      if (inflateReset(&stream) != Z_OK) throw std::bad_alloc();
      memberEnded = false;
    } else if (stream.avail_in == 0 && fileEnded && !outputFull) {
      reason = "the compressed file ends before its data does";
      return false;
    }
    const std::size_t start = contents.size();
    contents.resize(start + kBlockBytes);
    stream.next_out = reinterpret_cast<Bytef*>(&contents[start]);
    stream.avail_out = static_cast<uInt>(kBlockBytes);
    const int result = inflate(&stream, Z_NO_FLUSH);
    outputFull = stream.avail_out == 0;
    contents.resize(start + kBlockBytes - stream.avail_out);
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    if (result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_STREAM_ERROR) {
      reason = std::string("cannot unpack the compressed file: ") +
               (stream.msg != nullptr ? stream.msg : "damaged data");
      return false;
    }
    if (!CheckDocumentText(contents, reason, start)) return false;
    if (result == Z_STREAM_END) memberEnded = true;
  }
}

}  // namespace korvane
