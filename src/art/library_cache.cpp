/*
 * Stores the generated library in a file and reads it back when it belongs to this build. One
 * templated walk, VisitLibrary, drives either a Writer or a Reader, so both directions share one
 * field order. Encoding puts a header with key, size and checksum before the payload; decoding
 * checks the header, then the checksum, then parses. CachedOrGenerated ties it together: it tries
 * the file, falls back to generating, and hands back the log lines collected on its thread.
 */
#include "art/library_cache.hpp"

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "engine/core/log.hpp"

#ifndef TILEFALL_ART_SOURCE_HASH
// Builds that do not define the hash all share this key, so for them a change in the generator's
// sources shows only through kGeneratorVersion.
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

// Instances nest like a stack: each remembers the one it replaces and the destructor puts that
// back, so they must end in reverse order of creation, as locals do.
CacheNotes::CacheNotes() : outer_(tNotes) {
  tNotes = this;
}
CacheNotes::~CacheNotes() {
  tNotes = outer_;
}
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'F', 'A', 'R', 'T', 'L', 'I', 'B'};
// Raise this when the byte layout changes, so that older files are refused by their header.
constexpr uint32_t kFormat = 1;
constexpr size_t kSourceHashSize = 64;
// Far above what the library takes (some 20 MB); a larger file is not read at all.
constexpr uintmax_t kMaxCacheBytes = uintmax_t{256} << 20;

// Plain members copied byte for byte; a new member changes the size and fails here, so
// the cache is updated with it.
static_assert(sizeof(Color) == 16 && sizeof(Vector3) == 12);
static_assert(sizeof(Part) == 64 && sizeof(PropPlacement) == 24);
static_assert(sizeof(Palette) == 100 && sizeof(BonePart) == sizeof(Part) + 4);

// Written to the file as raw memory, so the order and size of these members are part of the
// format.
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
  // Zeroing matters: a hash shorter than 64 bytes leaves zeros behind it, and HeaderFits compares
  // all 64. "unknown" fills 7 bytes and leaves 57 zeros; a longer hash is cut at 64.
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.version = kGeneratorVersion;
  constexpr std::string_view hash = TILEFALL_ART_SOURCE_HASH;
  std::memcpy(h.sourceHash, hash.data(), std::min(hash.size(), kSourceHashSize));
  return h;
}

// Detects damage, not intent. 20 bytes are taken as two words and then four single bytes. Words
// are read in the machine's own byte order, as are the values in the payload.
uint64_t Checksum(const char* data, size_t size) {
  // FNV-1a over 8-byte words, then the tail byte by byte.
  uint64_t h = 14695981039346656037ull;
  constexpr uint64_t kPrime = 1099511628211ull;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    h = (h ^ word) * kPrime;
  }
  for (; i < size; ++i)
    h = (h ^ static_cast<uint8_t>(data[i])) * kPrime;
  return h;
}

// Has the same methods as Reader, so the Visit functions compile for both. Lists and texts are
// written as a 64-bit count followed by their contents.
class Writer {
 public:
  std::string bytes;

  template <class T>
  void Pod(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  template <class T>
  void PodList(const std::vector<T>& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Pod(static_cast<uint64_t>(v.size()));
    bytes.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
  }
  void Text(const std::string& s) {
    Pod(static_cast<uint64_t>(s.size()));
    bytes.append(s);
  }
  template <class T, class F>
  void List(const std::vector<T>& v, F each) {
    Pod(static_cast<uint64_t>(v.size()));
    for (const T& item : v)
      each(*this, item);
  }
  // Does nothing, so a library that breaks a rule is still written and is refused only on reading.
  void Require(bool) {}
};

// Every read checks what is left first, so damaged bytes end in failed(), never past
// the end.
class Reader {
 public:
  Reader(const char* data, size_t size) : data_(data), left_(size) {}
  bool failed() const { return failed_; }
  bool atEnd() const { return left_ == 0; }
  // Failure sticks: once set, later reads take nothing and leave their targets alone, so the walk
  // can run to its end and be checked once.
  void Require(bool holds) { failed_ = failed_ || !holds; }

  template <class T>
  void Pod(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!Take(sizeof v)) return;
    // Take has already moved data_ past the value, hence the step back.
    std::memcpy(&v, data_ - sizeof v, sizeof v);
  }
  template <class T>
  void PodList(std::vector<T>& v) {
    uint64_t n = Count(sizeof(T));
    if (!Take(n * sizeof(T))) return;
    v.resize(n);
    if (n > 0) std::memcpy(v.data(), data_ - n * sizeof(T), n * sizeof(T));  // no data() when empty
  }
  void Text(std::string& s) {
    uint64_t n = Count(1);
    if (!Take(n)) return;
    s.assign(data_ - n, n);
  }
  template <class T, class F>
  void List(std::vector<T>& v, F each) {
    uint64_t n = Count(1);  // every item takes at least a byte
    v.clear();
    // Stops at the first failed item. The half-filled list does no harm, as DecodeLibrary drops
    // the whole library then.
    for (uint64_t i = 0; i < n && !failed_; ++i)
      each(*this, v.emplace_back());
  }

 private:
  uint64_t Count(size_t itemSize) {
    uint64_t n = 0;
    Pod(n);
    // Dividing instead of multiplying keeps a huge damaged count from overflowing. With 40 bytes
    // left and items of 16, 40 / 16 = 2, so a count of 3 fails before anything is allocated.
    if (itemSize > 0 && n > left_ / itemSize) failed_ = true;
    return failed_ ? 0 : n;
  }
  bool Take(size_t n) {
    if (failed_ || n > left_) {
      failed_ = true;
      return false;
    }
    data_ += n;
    left_ -= n;
    return true;
  }

  const char* data_;
  size_t left_;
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
  s.Require(named.sound.channels == 1 || named.sound.channels == 2);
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
  // These images are written without a count or names, so only their order tells them apart. A new
  // single sprite must be added here by hand; otherwise it comes back empty from the cache.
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

// The file's bytes when it is a regular file of a sane size whose header announces
// this build's library of its size; nothing, with a log line, otherwise. Only then is
// the payload read.
std::optional<std::string> ReadFile(const fs::path& file) {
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
  std::string bytes(static_cast<size_t>(size), '\0');
  // A file shorter than a header skips the check below and is returned as it is; DecodeLibrary
  // then refuses it and logs why.
  const size_t head = std::min(bytes.size(), sizeof(Header));
  if (!in.read(bytes.data(), static_cast<std::streamsize>(head))) return std::nullopt;
  if (head == sizeof(Header)) {
    Header got{};
    std::memcpy(&got, bytes.data(), sizeof got);
    if (!HeaderFits(got, size - sizeof got)) return std::nullopt;
  }
  in.read(bytes.data() + head, static_cast<std::streamsize>(bytes.size() - head));
  // Also catches a file that shrank after its size was taken. No line of its own is logged, but
  // ReadLibraryCache still reports the refusal.
  if (!in) return std::nullopt;
  return bytes;
}

}  // namespace

std::string EncodeLibrary(const Library& library) {
  Writer w;
  // Room for the header, filled in last because size and checksum are known only once the payload
  // is written.
  w.bytes.resize(sizeof(Header));
  VisitLibrary(w, library);
  Header h = ThisBuildsHeader();
  h.size = w.bytes.size() - sizeof(Header);
  h.checksum = Checksum(w.bytes.data() + sizeof(Header), h.size);
  std::memcpy(w.bytes.data(), &h, sizeof h);
  // A member of a local is not moved implicitly, so without the move the whole payload would be
  // copied.
  return std::move(w.bytes);
}

std::optional<Library> DecodeLibrary(const std::string& bytes) {
  Header got{};
  if (bytes.size() < sizeof got) {
    Note("art cache: ", bytes.size(), " bytes are too few for a header");
    return std::nullopt;
  }
  std::memcpy(&got, bytes.data(), sizeof got);
  const char* payload = bytes.data() + sizeof got;
  const size_t size = bytes.size() - sizeof got;
  if (!HeaderFits(got, size)) return std::nullopt;
  if (got.checksum != Checksum(payload, size)) {
    Note("art cache: checksum does not match");
    return std::nullopt;
  }
  Library library;
  Reader r(payload, size);
  VisitLibrary(r, library);
  // Bytes left over count as failure too: they mean the walk and the payload disagree about the
  // layout.
  if (r.failed() || !r.atEnd()) {
    Note("art cache: the payload does not parse as a library");
    return std::nullopt;
  }
  return library;
}

bool WriteLibraryCache(const Library& library, const fs::path& file) {
  return WriteEncodedLibrary(EncodeLibrary(library), file);
}

bool WriteEncodedLibrary(const std::string& bytes, const fs::path& file) {
  std::error_code ec;
  // The error is not looked at here; if the directory is missing, opening the temporary file fails
  // and is reported below.
  fs::create_directories(file.parent_path(), ec);
  // A name of this process's own, so two runs writing at once never mix their bytes.
  fs::path temp = file;
  // The temporary file sits beside the target, so the rename stays within one directory and
  // replaces the old file in one step. A reader sees either the old library or the new one, never
  // half of it.
  temp += ".tmp-" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may reach the disk only now and a full disk
    // would show up here.
    out.close();
    if (!out) {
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

std::optional<Library> ReadLibraryCache(const fs::path& file) {
  std::error_code ec;
  // Looks at the link itself, not its target: a missing file is the normal first run and stays
  // silent, while a dangling link goes on to ReadFile and is reported as refused.
  if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
  std::optional<std::string> bytes = ReadFile(file);
  std::optional<Library> library = bytes ? DecodeLibrary(*bytes) : std::nullopt;
  if (!library) Note("art cache: ", file.string(), " refused; the art is generated again");
  return library;
}

LoadedLibrary CachedOrGenerated(const fs::path& file, std::atomic<int>* partsDone) {
  CacheNotes notes;
  LoadedLibrary loaded;
  std::optional<Library> cached;
  if (!file.empty()) cached = ReadLibraryCache(file);
  loaded.cached = cached.has_value();
  loaded.library = cached ? std::move(*cached) : GenerateLibrary(partsDone);
  // GenerateLibrary counts its own parts, so only a cached library needs the counter set at once.
  // Moving out of *cached leaves the optional engaged, so the test still holds here.
  if (cached && partsDone) partsDone->store(kLibraryParts);
  loaded.notes = std::move(notes.lines);
  return loaded;
}

}  // namespace art
