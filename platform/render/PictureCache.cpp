#include "platform/render/PictureCache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'R', 'P', 'I', 'C', 'S', '0', '1'};
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uintmax_t kMaxFileBytes = 512ull << 20;

std::uint64_t FnvBytes(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
  return h;
}

// The file's checksum: FNV-1a taken eight bytes at a time (megabytes of pixels are read at
// every start, so a byte at a time would cost more than the reading), piece by piece: the
// header, then each picture's pixels.
std::uint64_t Mix(std::uint64_t h, const std::uint8_t* data, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    h = (h ^ word) * kFnvPrime;
  }
  return FnvBytes(h, data + i, n - i);
}

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  const std::size_t at = out.size();
  out.resize(at + sizeof value);
  std::memcpy(out.data() + at, &value, sizeof value);
}

// The header: magic, key, count, then each picture's name and size.
std::vector<std::uint8_t> Header(std::uint64_t key, const std::vector<CachedPicture>& pictures) {
  std::vector<std::uint8_t> out(sizeof kMagic);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  Put(out, key);
  Put(out, static_cast<std::uint32_t>(pictures.size()));
  for (const CachedPicture& p : pictures) {
    Put(out, static_cast<std::uint32_t>(p.name.size()));
    const std::size_t at = out.size();
    out.resize(at + p.name.size());
    std::memcpy(out.data() + at, p.name.data(), p.name.size());
    Put(out, static_cast<std::uint32_t>(p.width));
    Put(out, static_cast<std::uint32_t>(p.height));
  }
  return out;
}

// Reads the header's values from the file, keeping its bytes for the checksum.
class HeaderReader {
 public:
  explicit HeaderReader(std::istream& in) : in_(in) {}
  template <typename T>
  bool Get(T& value) {
    if (!Take(sizeof value)) return false;
    std::memcpy(&value, bytes_.data() + bytes_.size() - sizeof value, sizeof value);
    return true;
  }
  bool Take(std::size_t n) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + n);
    in_.read(reinterpret_cast<char*>(bytes_.data() + at), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in_.gcount()) == n;
  }
  // The last `n` bytes taken.
  const std::uint8_t* Last(std::size_t n) const { return bytes_.data() + bytes_.size() - n; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::istream& in_;
  std::vector<std::uint8_t> bytes_;
};

constexpr const char* kTruncated = "the cache file is truncated";
constexpr const char* kOther = "the cache file holds other pictures";

// The set from the file of `fileSize` bytes; `why` set when it is not the set asked for. The
// pixels are read straight into the pictures: there is no second copy of the file.
std::vector<CachedPicture> Read(std::istream& in, std::uintmax_t fileSize, std::uint64_t key,
                                const std::vector<std::string>& names, std::string& why) {
  auto fail = [&why](const char* reason) {
    why = reason;
    return std::vector<CachedPicture>();
  };
  HeaderReader r(in);
  if (!r.Take(sizeof kMagic)) return fail(kTruncated);
  if (std::memcmp(r.bytes().data(), kMagic, sizeof kMagic) != 0) return fail("the cache file is not a picture set");
  std::uint64_t fileKey = 0;
  std::uint32_t count = 0;
  if (!r.Get(fileKey) || !r.Get(count)) return fail(kTruncated);
  if (fileKey != key || count != names.size()) return fail(kOther);
  std::vector<CachedPicture> pictures(count);
  std::uintmax_t pixelBytes = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t length = 0, w = 0, h = 0;
    if (!r.Get(length)) return fail(kTruncated);
    if (length != names[i].size()) return fail(kOther);
    if (!r.Take(length)) return fail(kTruncated);
    if (std::memcmp(r.Last(length), names[i].data(), length) != 0) return fail(kOther);
    if (!r.Get(w) || !r.Get(h)) return fail(kTruncated);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return fail("the cache file has a picture of impossible size");
    pictures[i].name = names[i];
    pictures[i].width = static_cast<int>(w);
    pictures[i].height = static_cast<int>(h);
    pixelBytes += static_cast<std::uintmax_t>(w) * h * 4;
  }
  // The length tells a truncated file (or one with bytes past its end) before any pixel is read.
  const std::uintmax_t expected = r.bytes().size() + pixelBytes + 8;
  if (fileSize < expected) return fail(kTruncated);
  if (fileSize > expected) return fail("the cache file has bytes past its pictures");
  std::uint64_t h = Mix(kFnvOffset, r.bytes().data(), r.bytes().size());
  for (CachedPicture& p : pictures) {
    p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    in.read(reinterpret_cast<char*>(p.rgba.data()), static_cast<std::streamsize>(p.rgba.size()));
    if (static_cast<std::size_t>(in.gcount()) != p.rgba.size()) return fail(kTruncated);
    h = Mix(h, p.rgba.data(), p.rgba.size());
  }
  std::uint64_t stored = 0;
  in.read(reinterpret_cast<char*>(&stored), sizeof stored);
  if (in.gcount() != sizeof stored) return fail(kTruncated);
  if (stored != h) return fail("the cache file is damaged (its checksum does not match)");
  return pictures;
}

// Paints the set on a few threads; each picture's float pixels are freed once it is in bytes.
std::vector<CachedPicture> PaintAll(const std::vector<std::string>& names, const PictureCache::Painter& paint) {
  std::vector<CachedPicture> pictures(names.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < names.size(); i = next++) {
      const PixelCanvas c = paint(names[i]);
      const std::span<const std::uint8_t> bytes = c.rgba();
      pictures[i] = {names[i], c.width(), c.height(), std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    }
  };
  // A few threads: each holds one picture's float pixels (16 bytes a pixel) while it paints.
  const std::size_t threads = std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), names.size(), 4});
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  return pictures;
}

// Writes the file through a temporary one; empty on success, else why not.
std::string Write(const fs::path& path, std::uint64_t key, const std::vector<CachedPicture>& pictures) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return "cannot make the cache folder " + path.parent_path().string() + ": " + ec.message();
  const fs::path temp = path.string() + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const std::vector<std::uint8_t> header = Header(key, pictures);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    std::uint64_t h = Mix(kFnvOffset, header.data(), header.size());
    for (const CachedPicture& p : pictures) {
      out.write(reinterpret_cast<const char*>(p.rgba.data()), static_cast<std::streamsize>(p.rgba.size()));
      h = Mix(h, p.rgba.data(), p.rgba.size());
    }
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      return "cannot write the cache file " + temp.string();
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return "cannot put the cache file in place at " + path.string();
  }
  return {};
}

// Removes the set's files under other keys (older versions of the pictures).
void RemoveOtherKeys(const fs::path& keep, std::string_view set) {
  std::error_code ec;
  const std::string prefix = std::string(set) + "-";
  for (fs::directory_iterator it(keep.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (it->path() != keep && file.rfind(prefix, 0) == 0 && it->path().extension() == ".pictures") {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace

std::uint64_t PictureCache::Key(std::string_view version, const std::vector<std::string>& names) {
  std::uint64_t h = FnvBytes(kFnvOffset, version.data(), version.size());
  for (const std::string& n : names) {
    h = FnvBytes(h, "\n", 1);  // so that "ab","c" and "a","bc" differ
    h = FnvBytes(h, n.data(), n.size());
  }
  return h;
}

std::string PictureCache::FilePath(const std::string& folder, std::string_view set, std::uint64_t key) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  return (fs::path(folder) / (std::string(set) + "-" + hex + ".pictures")).string();
}

PictureSet PictureCache::Load(const std::string& folder, std::string_view set, std::uint64_t key,
                              const std::vector<std::string>& names, const Painter& paint) {
  PictureSet result;
  if (folder.empty()) {
    result.pictures = PaintAll(names, paint);
    result.note = "no cache folder";
    return result;
  }
  const fs::path path = FilePath(folder, set, key);
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    result.note = "no cache file yet";
  } else if (size > kMaxFileBytes) {
    result.note = "the cache file is too large to be a picture set";
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      result.note = "the cache file cannot be read";
    } else {
      result.pictures = Read(in, size, key, names, result.note);
      if (result.note.empty()) {
        result.fromCache = true;
        return result;
      }
      result.pictures.clear();
    }
  }
  result.pictures = PaintAll(names, paint);
  if (std::string err = Write(path, key, result.pictures); !err.empty())
    result.note += "; " + err;
  else
    RemoveOtherKeys(path, set);
  return result;
}

}  // namespace platform
