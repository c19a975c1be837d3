#include "art/library_cache.hpp"

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "engine/core/log.hpp"

#ifndef TILEFALL_ART_SOURCE_HASH
#define TILEFALL_ART_SOURCE_HASH "unknown"
#endif

namespace art {

namespace {

thread_local CacheNotes* tNotes = nullptr;

// A log line, or a kept one while a CacheNotes is alive on this thread.
template <class... Parts>
void Note(const Parts&... parts) {
  std::ostringstream line;
  (line << ... << parts);
  if (tNotes) {
    tNotes->lines.push_back(line.str());
  } else {
    engine::Log(line.str());
  }
}

}  // namespace

CacheNotes::CacheNotes() : outer_(tNotes) {
  tNotes = this;
}
CacheNotes::~CacheNotes() {
  tNotes = outer_;
}
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'F', 'A', 'R', 'T', 'L', 'I', 'B'};
constexpr uint32_t kFormat = 1;
constexpr size_t kSourceHashSize = 64;
// Far above what the library takes (some 20 MB); a larger file is not read at all.
constexpr uintmax_t kMaxCacheBytes = uintmax_t{256} << 20;

// Plain members copied byte for byte; a new member changes the size and fails here, so
// the cache is updated with it.
static_assert(sizeof(Color) == 16 && sizeof(Vector3) == 12);
static_assert(sizeof(Part) == 64 && sizeof(PropPlacement) == 24);
static_assert(sizeof(Palette) == 100 && sizeof(BonePart) == sizeof(Part) + 4);

struct Header {
  char magic[8];
  uint32_t format;
  uint32_t version;
  char sourceHash[kSourceHashSize];
  uint64_t size;      // payload bytes after the header
  uint64_t checksum;  // of the payload
};
static_assert(std::is_trivially_copyable_v<Header>);

Header ThisBuildsHeader() {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.version = kGeneratorVersion;
  constexpr std::string_view hash = TILEFALL_ART_SOURCE_HASH;
  std::memcpy(h.sourceHash, hash.data(), std::min(hash.size(), kSourceHashSize));
  return h;
}

// FNV-1a over 8-byte words, then the tail byte by byte, taken in pieces of any size.
class Checksum {
 public:
  void Add(const char* data, size_t size) {
    if (carried_ > 0) {
      const size_t take = std::min(size, sizeof carry_ - carried_);
      std::memcpy(carry_ + carried_, data, take);
      carried_ += take, data += take, size -= take;
      if (carried_ < sizeof carry_) return;
      Word(carry_);
      carried_ = 0;
    }
    for (; size >= 8; data += 8, size -= 8)
      Word(data);
    std::memcpy(carry_, data, size);
    carried_ = size;
  }
  uint64_t Value() const {
    uint64_t h = h_;
    for (size_t i = 0; i < carried_; ++i)
      h = (h ^ static_cast<uint8_t>(carry_[i])) * kPrime;
    return h;
  }

 private:
  static constexpr uint64_t kPrime = 1099511628211ull;
  void Word(const char* data) {
    uint64_t word;
    std::memcpy(&word, data, 8);
    h_ = (h_ ^ word) * kPrime;
  }
  uint64_t h_ = 14695981039346656037ull;
  char carry_[8] = {};
  size_t carried_ = 0;
};

// Streams the payload out as it walks the library, counting and summing it.
class Writer {
 public:
  explicit Writer(std::ostream& out) : out_(out) {}
  uint64_t size() const { return size_; }
  uint64_t checksum() const { return sum_.Value(); }

  template <class T>
  void Pod(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Put(reinterpret_cast<const char*>(&v), sizeof v);
  }
  template <class T>
  void PodList(const std::vector<T>& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Pod(static_cast<uint64_t>(v.size()));
    Put(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
  }
  void Text(const std::string& s) {
    Pod(static_cast<uint64_t>(s.size()));
    Put(s.data(), s.size());
  }
  template <class T, class F>
  void List(const std::vector<T>& v, F each) {
    Pod(static_cast<uint64_t>(v.size()));
    for (const T& item : v)
      each(*this, item);
  }
  void Require(bool) {}

 private:
  void Put(const char* data, size_t n) {
    if (n == 0) return;
    out_.write(data, static_cast<std::streamsize>(n));
    sum_.Add(data, n);
    size_ += n;
  }
  std::ostream& out_;
  Checksum sum_;
  uint64_t size_ = 0;
};

// Reads the payload straight into the library as it walks it, summing what it reads.
// Every read checks what is left first, so damaged bytes end in failed(), never past
// the end.
class Reader {
 public:
  Reader(std::istream& in, uint64_t size) : in_(in), left_(size) {}
  bool failed() const { return failed_; }
  bool atEnd() const { return left_ == 0; }
  void Require(bool holds) { failed_ = failed_ || !holds; }
  // Sums whatever is left unread, so the checksum covers the whole payload.
  uint64_t Finish() {
    char buffer[1 << 16];
    while (left_ > 0 && in_) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(left_, sizeof buffer));
      if (!Get(buffer, n)) break;
    }
    return sum_.Value();
  }

  template <class T>
  void Pod(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!Fits(sizeof v)) return;
    Get(reinterpret_cast<char*>(&v), sizeof v);
  }
  template <class T>
  void PodList(std::vector<T>& v) {
    uint64_t n = Count(sizeof(T));
    if (!Fits(n * sizeof(T))) return;
    v.resize(n);
    Get(reinterpret_cast<char*>(v.data()), n * sizeof(T));
  }
  void Text(std::string& s) {
    uint64_t n = Count(1);
    if (!Fits(n)) return;
    s.resize(n);
    Get(s.data(), n);
  }
  template <class T, class F>
  void List(std::vector<T>& v, F each) {
    uint64_t n = Count(1);  // every item takes at least a byte
    v.clear();
    for (uint64_t i = 0; i < n && !failed_; ++i)
      each(*this, v.emplace_back());
  }

 private:
  uint64_t Count(size_t itemSize) {
    uint64_t n = 0;
    Pod(n);
    if (itemSize > 0 && n > left_ / itemSize) failed_ = true;
    return failed_ ? 0 : n;
  }
  bool Fits(uint64_t n) {
    if (failed_ || n > left_) failed_ = true;
    return !failed_;
  }
  bool Get(char* data, size_t n) {
    if (n == 0) return true;
    in_.read(data, static_cast<std::streamsize>(n));
    if (static_cast<size_t>(in_.gcount()) != n) {
      failed_ = true;
      left_ = 0;
      return false;
    }
    sum_.Add(data, n);
    left_ -= n;
    return true;
  }

  std::istream& in_;
  uint64_t left_;
  Checksum sum_;
  bool failed_ = false;
};

// One walk over the library for both directions: S is Writer with const members or
// Reader with mutable ones.
template <class S, class I>
void Visit(S& s, I& image) {
  s.Pod(image.width), s.Pod(image.height), s.PodList(image.rgba);
  // Pixels that do not fill the picture would be read past their end when drawn.
  s.Require(image.width >= 0 && image.height >= 0 &&
            image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4);
}

template <class S, class N>
void VisitSound(S& s, N& named) {
  s.Text(named.name);
  s.Pod(named.sound.sampleRate), s.Pod(named.sound.channels), s.Pod(named.sound.loops);
  s.PodList(named.sound.samples);
  s.Require((named.sound.channels == 1 || named.sound.channels == 2) &&
            !named.sound.samples.empty());
}

template <class S, class N>
void VisitNamed(S& s, N& named) {
  s.Text(named.name);
  Visit(s, named.image);
}

template <class S, class L>
void VisitLibrary(S& s, L& lib) {
  auto image = [](S& s, auto& i) { Visit(s, i); };
  auto named = [](S& s, auto& n) { VisitNamed(s, n); };
  s.List(lib.pictures, [](S& s, auto& p) {
    s.Text(p.name), s.Pod(p.color), Visit(s, p.billboard), Visit(s, p.floor);
  });
  s.List(lib.countdown, image);
  s.List(lib.platforms,
         [](S& s, auto& m) { s.Text(m.name), s.Pod(m.color), s.Pod(m.side), Visit(s, m.texture); });
  s.List(lib.sceneries, [](S& s, auto& c) {
    s.Text(c.name), s.Pod(c.ground), Visit(s, c.groundTexture);
    s.Pod(c.groundTile), s.Pod(c.groundHeight), s.Pod(c.skyTop), s.Pod(c.skyBottom);
    s.Pod(c.fog), s.Pod(c.fogDensity), s.Pod(c.sun), s.Pod(c.ambient);
    s.List(c.props, [](S& s, auto& p) { s.Text(p.name), s.PodList(p.parts); });
    s.PodList(c.placements);
  });
  s.List(lib.skins, [](S& s, auto& k) {
    s.Pod(k.rarity), s.Pod(k.id), s.Text(k.name), s.Pod(k.palette);
    s.PodList(k.accessories), s.Pod(k.badge), Visit(s, k.icon);
  });
  auto& ui = lib.ui;
  for (auto* i : {&ui.joystickBase, &ui.joystickKnob, &ui.particle, &ui.shadow, &ui.panel,
                  &ui.button, &ui.playerRing, &ui.coin}) {
    Visit(s, *i);
  }
  s.List(ui.emoji, named);
  s.List(ui.icons, named);
  s.List(lib.praise, named);
  s.List(lib.sounds, [](S& s, auto& n) { VisitSound(s, n); });
}

// True when the header announces this build's library of payloadSize bytes; a log line
// saying why not otherwise.
bool HeaderFits(const Header& got, uint64_t payloadSize) {
  Header want = ThisBuildsHeader();
  if (std::memcmp(got.magic, want.magic, sizeof want.magic) != 0 || got.format != want.format) {
    Note("art cache: not a library file of this format");
    return false;
  }
  if (got.version != want.version ||
      std::memcmp(got.sourceHash, want.sourceHash, kSourceHashSize) != 0) {
    Note("art cache: made by another version of the generator");
    return false;
  }
  if (got.size != payloadSize) {
    Note("art cache: holds ", payloadSize, " bytes, its header says ", got.size);
    return false;
  }
  return true;
}

// The library a stream of `size` bytes holds, read piece by piece into its place; nothing
// (and a log line saying why) when the bytes are not this build's library.
std::optional<Library> Decode(std::istream& in, uint64_t size) {
  Header got{};
  if (size < sizeof got) {
    Note("art cache: ", size, " bytes are too few for a header");
    return std::nullopt;
  }
  if (!in.read(reinterpret_cast<char*>(&got), sizeof got)) return std::nullopt;
  if (!HeaderFits(got, size - sizeof got)) return std::nullopt;
  Library library;
  Reader r(in, size - sizeof got);
  VisitLibrary(r, library);
  const bool parsed = !r.failed() && r.atEnd();
  if (got.checksum != r.Finish()) {
    Note("art cache: checksum does not match");
    return std::nullopt;
  }
  if (!parsed) {
    Note("art cache: the payload does not parse as a library");
    return std::nullopt;
  }
  return library;
}

// Writes the header, then streams the payload and puts its size and checksum in the
// header; false when the stream failed.
bool Encode(const Library& library, std::ostream& out) {
  Header h = ThisBuildsHeader();
  out.write(reinterpret_cast<const char*>(&h), sizeof h);
  Writer w(out);
  VisitLibrary(w, library);
  h.size = w.size();
  h.checksum = w.checksum();
  out.seekp(0);
  out.write(reinterpret_cast<const char*>(&h), sizeof h);
  return static_cast<bool>(out);
}

// The library in a regular file of a sane size whose header announces this build's
// library of its size, read through a stream; nothing, with a log line, otherwise.
std::optional<Library> ReadFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    Note("art cache: ", file.string(), " is not a regular file");
    return std::nullopt;
  }
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    Note("art cache: cannot tell the size of ", file.string(), ": ", ec.message());
    return std::nullopt;
  }
  if (size > kMaxCacheBytes) {
    Note("art cache: holds ", size, " bytes, more than the ", kMaxCacheBytes,
         " a library may take");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return Decode(in, size);
}

}  // namespace

std::string EncodeLibrary(const Library& library) {
  std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
  Encode(library, out);
  return std::move(out).str();
}

std::optional<Library> DecodeLibrary(const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  return Decode(in, bytes.size());
}

namespace {

// Written under a name of this process's own, so two runs writing at once never mix their
// bytes, then moved into place.
bool WriteInPlace(const fs::path& file, const std::function<bool(std::ostream&)>& write) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::path temp = file;
  temp += ".tmp-" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const bool written = write(out);
    out.close();
    if (!written || !out) {
      Note("art cache: cannot write ", temp.string());
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    Note("art cache: cannot move ", temp.string(), " into place: ", ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

bool WriteLibraryCache(const Library& library, const fs::path& file) {
  // Streamed into the file: the library's bytes are never held whole.
  return WriteInPlace(file, [&library](std::ostream& out) { return Encode(library, out); });
}

bool WriteEncodedLibrary(const std::string& bytes, const fs::path& file) {
  return WriteInPlace(file, [&bytes](std::ostream& out) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  });
}

std::optional<Library> ReadLibraryCache(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
  std::optional<Library> library = ReadFile(file);
  if (!library) Note("art cache: ", file.string(), " refused; the art is generated again");
  return library;
}

LoadedLibrary CachedOrGenerated(const fs::path& file, std::atomic<int>* partsDone) {
  CacheNotes notes;
  LoadedLibrary loaded;
  std::optional<Library> cached;
  if (!file.empty()) cached = ReadLibraryCache(file);
  loaded.cached = cached.has_value();
  loaded.library = cached ? std::move(*cached) : GenerateMenuParts(partsDone);
  if (cached && partsDone) partsDone->store(kMenuParts);
  loaded.notes = std::move(notes.lines);
  return loaded;
}

}  // namespace art
