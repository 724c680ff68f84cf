/*
 * Turns a map in Tiled's JSON format into a checked Map value, or into one error line that names
 * the file and the place in it. LoadMap starts from a path and ParseMap from JSON already in
 * memory; both hand the value to a Loader, which reads tilesets first because tile data, objects
 * and templates are checked against them. Problems are thrown as Failure from any depth and become
 * a LoadError at those two entry points. LoadMap also shares a process-wide cache under a mutex,
 * and reuses a result when the files behind it, read again, still have the same size and hash.
 */
#include "engine/content/TiledMap.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>

namespace engine::tiled {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Scans in list order, so when a name occurs twice the first entry wins. The pointer leads into
// the caller's list and lasts no longer than that list stays unchanged.
const Property* FindProperty(const Properties& properties, std::string_view name) {
  for (const Property& p : properties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// Binary search, so `tiles` must be sorted by id, as _TilesetBody leaves it. Null does not mean
// the id is invalid: tiles without a type, properties or animation are not stored.
const Tile* Tileset::FindTile(int localId) const {
  auto it = std::lower_bound(tiles.begin(), tiles.end(), localId,
                             [](const Tile& t, int id) { return t.id < id; });
  return it != tiles.end() && it->id == localId ? &*it : nullptr;
}

// Splits the flip flags from the id, then picks the last tileset whose firstGid is not above the
// id. With tilesets at 1 (100 tiles) and 101 (50 tiles), id 120 gives the second one and local id
// 19, while id 151 gives local 50, past its end, and so no tileset. The flags are filled in even
// when no tileset is found. `tilesets` must be sorted by firstGid.
TileRef Map::Resolve(uint32_t gid) const {
  TileRef ref;
  ref.flipH = (gid & kFlipH) != 0;
  ref.flipV = (gid & kFlipV) != 0;
  ref.flipD = (gid & kFlipD) != 0;
  const uint32_t id = gid & kGidMask;
  if (id == 0) return ref;
  auto it = std::upper_bound(tilesets.begin(), tilesets.end(), id, [](uint32_t v, const Tileset& t) {
    // Widened to 64 bits so that the unsigned id and the signed first gid compare by value.
    return static_cast<int64_t>(v) < t.firstGid;
  });
  // The id lies below the first tileset, or there are no tilesets; stepping back from begin()
  // would be undefined.
  if (it == tilesets.begin()) return ref;
  --it;
  const int64_t local = static_cast<int64_t>(id) - it->firstGid;
  if (local >= it->tileCount) return ref;
  ref.tileset = &*it;
  ref.localId = static_cast<int>(local);
  return ref;
}

namespace {

// Thrown inside the loader only; the public entry points turn it into a LoadError.
struct Failure {
  std::string message;
};

// Where we are, for error lines: the file being read and the path inside it.
struct Ctx {
  // Shown to the user as it stands; the loader puts a bare file name here, not a full path.
  std::string file;
  // Empty at the top level of the file.
  std::string where;

  // Returns a longer context and leaves this one alone, so a loop can derive one per entry. "layer
  // 'Ground'" with "property 0" becomes "layer 'Ground' property 0".
  Ctx At(const std::string& part) const { return {file, where.empty() ? part : where + " " + part}; }
  // Builds the finished line, such as "level.tmj: layer 'Ground': missing member 'data'". It does
  // not return, which lets callers use a checked value straight after the test.
  [[noreturn]] void Fail(const std::string& what) const {
    throw Failure{file + ": " + (where.empty() ? "" : where + ": ") + what};
  }
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Whole numbers are called "integer" and others "number", the same words the checks use for what
// they expected, so that 1.5 in an integer member reads "expected integer, got number".
std::string TypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "object";
    case json::value_t::array: return "array";
    case json::value_t::string: return "string";
    case json::value_t::boolean: return "bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer";
    case json::value_t::number_float: return "number";
    default: return "binary";
  }
}

[[noreturn]] void Expected(const Ctx& ctx, const std::string& label, const std::string& want, const json& got) {
  ctx.Fail(label + ": expected " + want + ", got " + TypeName(got));
}

std::string MemberLabel(const std::string& key) { return "member " + Quote(key); }

// A member that is present but null gives a non-null pointer, so the readers below reject an
// explicit null by its type and do not use their fallback for it.
const json* Find(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// The reference points into `obj` and is valid while that value lives unchanged.
const json& Require(const Ctx& ctx, const json& obj, const char* key) {
  const json* v = Find(obj, key);
  if (!v) ctx.Fail("missing member " + Quote(key));
  return *v;
}

// Gives the value if it is a whole number that fits: 16 and 16.0 do, 16.5 and "16" do not.
std::optional<int64_t> AsInt64(const json& v) {
  // Tested first because is_number_integer() is also true for unsigned values, and reading one
  // above the int64 maximum as signed would change it.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    // Some exporters write whole numbers as 16.0.
    const double d = v.get<double>();
    // The bound lies just under 2^53, up to which a double holds each whole number exactly; beyond
    // it the converted value might not be the one written.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// Both bounds are inclusive. A value of the wrong kind and a value out of range get different
// messages.
int64_t ExpectInt(const Ctx& ctx, const std::string& label, const json& v, int64_t lo, int64_t hi) {
  const auto i = AsInt64(v);
  if (!i) Expected(ctx, label, "integer", v);
  if (*i < lo || *i > hi) {
    ctx.Fail(label + ": " + std::to_string(*i) + " is out of range [" + std::to_string(lo) + ", " +
             std::to_string(hi) + "]");
  }
  return *i;
}

constexpr int64_t kIntMax = std::numeric_limits<int>::max();

// The game's levels are under a hundred tiles a side. Whatever is built per tile (the
// navigation grid, the tile colliders) must stay allocatable, and pixel sizes must stay
// far from int overflow, so maps are bounded well above any level but far below that.
constexpr int64_t kMaxMapSide = 4096;
// 4194304 tiles. This is tighter than the side limit alone: 4096 x 1024 just fits, while 4096 x
// 4096 does not.
constexpr int64_t kMaxMapTiles = int64_t{1} << 22;
// With the side limit this keeps a map within 4096 * 4096 = 16777216 pixels a side, well inside an
// int.
constexpr int64_t kMaxTileSize = 4096;
constexpr int64_t kIntMin = std::numeric_limits<int>::min();

// Giving a fallback is what makes the member optional; without one, a missing member is an error.
// The fallback is returned without a range check. Keep `lo` and `hi` within int, since the final
// cast relies on them.
int Int(const Ctx& ctx, const json& obj, const char* key, std::optional<int> fallback = std::nullopt,
        int64_t lo = kIntMin, int64_t hi = kIntMax) {
  const json* v = fallback ? Find(obj, key) : &Require(ctx, obj, key);
  if (!v) return *fallback;
  return static_cast<int>(ExpectInt(ctx, MemberLabel(key), *v, lo, hi));
}

double ExpectNumber(const Ctx& ctx, const std::string& label, const json& v) {
  if (!v.is_number()) Expected(ctx, label, "number", v);
  const double d = v.get<double>();
  // A value built in memory, as ParseMap may receive, can hold infinity or NaN, which would slip
  // through later comparisons.
  if (!std::isfinite(d)) ctx.Fail(label + ": not a finite number");
  return d;
}

// Optional or required by the same rule as Int: the presence of a fallback decides. Integers are
// accepted too.
double Number(const Ctx& ctx, const json& obj, const char* key, std::optional<double> fallback = std::nullopt) {
  const json* v = fallback ? Find(obj, key) : &Require(ctx, obj, key);
  if (!v) return *fallback;
  return ExpectNumber(ctx, MemberLabel(key), *v);
}

bool Bool(const Ctx& ctx, const json& obj, const char* key, bool fallback) {
  const json* v = Find(obj, key);
  if (!v) return fallback;
  // No conversion is made, so 0 and 1 are errors here.
  if (!v->is_boolean()) Expected(ctx, MemberLabel(key), "bool", *v);
  return v->get<bool>();
}

std::string String(const Ctx& ctx, const json& obj, const char* key,
                   std::optional<std::string> fallback = std::nullopt) {
  // A present but empty string is returned as empty and does not bring in the fallback.
  const json* v = fallback ? Find(obj, key) : &Require(ctx, obj, key);
  if (!v) return *fallback;
  if (!v->is_string()) Expected(ctx, MemberLabel(key), "string", *v);
  return v->get<std::string>();
}

// Optional array member: nullptr when absent.
const json* Array(const Ctx& ctx, const json& obj, const char* key, bool required) {
  // With `required` set the result is never null, because Require throws first; callers
  // dereference it without a check on that ground.
  const json* v = required ? &Require(ctx, obj, key) : Find(obj, key);
  if (v && !v->is_array()) Expected(ctx, MemberLabel(key), "array", *v);
  return v;
}

void ExpectObject(const Ctx& ctx, const std::string& label, const json& v) {
  if (!v.is_object()) Expected(ctx, label, "object", v);
}

// Collapses "." and ".." by text alone, so "/game/maps" with "../tiles/a.tsj" gives
// "/game/tiles/a.tsj". Cache keys and the match between a template's tileset and the map's compare
// these strings, so both sides must be built here. An absolute `relative` replaces the base.
std::string Resolved(const fs::path& baseDir, const std::string& relative) {
  return (baseDir / relative).lexically_normal().string();
}

std::string FileName(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  // A path that ends in a separator has no file name; the whole path is shown so that the message
  // is not left blank.
  return name.empty() ? path : name;
}

// Reads a whole file; on failure names the file and the reason, in ctx.
std::string ReadFile(const Ctx& ctx, const std::string& label, const std::string& path) {
  // Passing an error code keeps the filesystem queries from throwing. A path that does not exist
  // passes both tests and is reported by the failed open below, with the system's reason.
  std::error_code ec;
  if (fs::is_directory(path, ec)) ctx.Fail(label + "cannot read " + Quote(path) + ": is a directory");
  // Opening a FIFO or a device would block the load, or never end.
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    ctx.Fail(label + "cannot read " + Quote(path) + ": not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) ctx.Fail(label + "cannot read " + Quote(path) + ": " + std::strerror(errno));
  std::ostringstream s;
  // An empty file sets the fail bit on `s`, not on `in`, so it comes back as an empty string and
  // is left for the JSON parser to reject.
  s << in.rdbuf();
  if (in.bad()) ctx.Fail(label + "cannot read " + Quote(path) + ": read error");
  return s.str();
}

// Tiled writes a handful of levels; a file nested far deeper is not a map, and copying or
// printing such a value would recurse without bound.
constexpr int kMaxJsonDepth = 64;

// True when `v` holds containers more than `limit` levels down; walks without recursion.
bool NestsDeeper(const json& v, int limit) {
  // Each entry pairs a value with the number of containers around it. With a limit of 1, "[]"
  // passes and "[[]]" does not, since its inner array sits at depth 1.
  std::vector<std::pair<const json*, int>> todo{{&v, 0}};
  while (!todo.empty()) {
    // Copied out, not bound by reference, because pop_back destroys the entry.
    const auto [at, depth] = todo.back();
    todo.pop_back();
    if (!at->is_structured()) continue;
    // Checked before the children are queued, so nothing below the limit is visited.
    if (depth >= limit) return true;
    for (const json& child : *at) todo.emplace_back(&child, depth + 1);
  }
  return false;
}

// The plain DOM builder, stopped at the first container nested too deep (before it is built).
struct BoundedDom : nlohmann::detail::json_sax_dom_parser<json> {
  using Base = nlohmann::detail::json_sax_dom_parser<json>;
  // `true` makes the base throw on a syntax error, which ParseJson catches. The base lives in the
  // library's internal namespace, so check it when the library is upgraded.
  explicit BoundedDom(json& into) : Base(into, true) {}
  // Returning false stops the parse. The && keeps the base from opening the container that goes
  // over the limit.
  bool start_object(std::size_t n) { return _Enter() && Base::start_object(n); }
  bool start_array(std::size_t n) { return _Enter() && Base::start_array(n); }
  // The comma lowers the depth and then returns the base's answer. Each end must match the start
  // that raised the depth, or siblings would count as nesting.
  bool end_object() { return --depth, Base::end_object(); }
  bool end_array() { return --depth, Base::end_array(); }
  int depth = 0;
  // Stays set once raised; it tells ParseJson why the parse stopped.
  bool tooDeep = false;

 private:
  bool _Enter() {
    // The root container counts as 1, so 64 nested containers pass and the 65th fails, the same
    // limit NestsDeeper applies with kMaxJsonDepth.
    if (++depth > kMaxJsonDepth) tooDeep = true;
    return !tooDeep;
  }
};

// Syntax errors and excess depth become a Failure that carries `displayName`. Other exceptions of
// the JSON library are not caught here and reach the std::exception handlers of the entry points.
json ParseJson(const std::string& text, const std::string& displayName) {
  try {
    json j;
    BoundedDom dom(j);
    // `dom` must be passed as its own type: the methods of BoundedDom hide the base's and do not
    // override them. The result can be ignored, since a syntax error throws and a depth stop shows
    // in tooDeep.
    json::sax_parse(text, &dom);
    if (dom.tooDeep) {
      throw Failure{displayName + ": invalid JSON: nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
    }
    return j;
  } catch (const json::parse_error& e) {
    // Drop nlohmann's "[json.exception.parse_error.101] " tag; the rest has line and column.
    std::string what = e.what();
    // rfind with position 0 is a "starts with" test, so a message without the tag is left whole.
    if (const auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos) {
      what = what.substr(close + 2);
    }
    throw Failure{displayName + ": invalid JSON (byte " + std::to_string(e.byte) + "): " + what};
  }
}

// True for an empty range, so the caller must check the length; `from` must not be past the end.
// The cast to unsigned char matters because isxdigit is undefined for negative values.
bool IsHex(const std::string& s, size_t from) {
  return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "#RRGGBB" or "#AARRGGBB", as Tiled writes colors.
bool IsColor(const std::string& c) { return (c.size() == 7 || c.size() == 9) && c[0] == '#' && IsHex(c, 1); }

// Keeps the file's order and any repeated names. Values are checked against the declared type, and
// then stored as the file has them except for object ids and short colors, which are normalized.
Properties ParseProperties(const Ctx& ctx, const json& owner) {
  Properties out;
  const json* list = Array(ctx, owner, "properties", false);
  if (!list) return out;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& pj = (*list)[i];
    const Ctx at = ctx.At("property " + std::to_string(i));
    ExpectObject(at, "entry", pj);
    Property p;
    p.name = String(at, pj, "name");
    const std::string label = "property " + Quote(p.name);
    // From here on errors name the property and not its index: "level.tmj: layer 'Ground':
    // property 'speed': expected number, got string".
    const Ctx pc{ctx.file, ctx.where};
    // Throws through Ctx::Fail, so the code after a failed test does not run; the use of `value`
    // below the null check depends on that.
    const auto fail = [&](const std::string& what) { pc.Fail(label + ": " + what); };
    const json* type = Find(pj, "type");
    if (type && !type->is_string()) fail("member 'type': expected string, got " + TypeName(*type));
    // A property without a type is taken as a string, and its value is then checked as one.
    p.type = type ? type->get<std::string>() : "string";
    if (const json* pt = Find(pj, "propertytype")) {
      if (!pt->is_string()) fail("member 'propertytype': expected string, got " + TypeName(*pt));
      p.propertyType = pt->get<std::string>();
    }
    const json* value = Find(pj, "value");
    if (!value) fail("missing member 'value'");
    p.value = *value;
    const auto want = [&](bool ok, const char* what) {
      if (!ok) fail(std::string("expected ") + what + ", got " + TypeName(*value));
    };
    if (p.type == "string" || p.type == "file") {
      want(value->is_string(), "string");
    } else if (p.type == "int") {
      // Stricter than Int: a value written as 16.0 is rejected for an int property.
      want(value->is_number_integer(), "integer");
    } else if (p.type == "float") {
      want(value->is_number(), "number");
    } else if (p.type == "bool") {
      want(value->is_boolean(), "bool");
    } else if (p.type == "object") {
      want(value->is_number_integer(), "integer object id");
      // An unsigned value too large for int64 has no AsInt64 result and becomes -1 here, so it
      // fails too. The || protects the second dereference, and 0 passes.
      if (AsInt64(*value).value_or(-1) < 0 || *AsInt64(*value) > kIntMax) fail("object id out of range");
      // Stored again as a plain int, so a reader gets the same JSON number kind whichever way the
      // file's number was held.
      p.value = static_cast<int>(*AsInt64(*value));
    } else if (p.type == "class") {
      // The members of a class value are not checked or converted; they stay raw JSON.
      want(value->is_object(), "object");
    } else if (p.type == "color") {
      want(value->is_string(), "color string");
      const std::string c = value->get<std::string>();
      // An empty string is accepted and kept as an unset color.
      if (!c.empty() && !IsColor(c)) fail("expected a color '#AARRGGBB', got " + Quote(c));
      // Adds full alpha so that stored colors have one form: "#102030" becomes "#ff102030". A
      // nine-character color is already in it.
      if (c.size() == 7) p.value = "#ff" + c.substr(1);
    } else {
      fail("unknown property type " + Quote(p.type));
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Tiled 1.9 renamed "type" to "class"; 1.10 renamed it back for objects and tiles.
std::string ClassOrType(const Ctx& ctx, const json& obj) {
  // Both members are read whichever version wrote the file. Empty counts as absent, and both may
  // be given if they agree.
  const std::string type = String(ctx, obj, "type", "");
  const std::string cls = String(ctx, obj, "class", "");
  if (!type.empty() && !cls.empty() && type != cls) {
    ctx.Fail("members 'type' (" + Quote(type) + ") and 'class' (" + Quote(cls) + ") disagree");
  }
  return type.empty() ? cls : type;
}

// A file as one parse read it, so a kept result can be checked against the disk: an edited
// map or tileset is parsed again, however little time passed since the last read.
struct FileStamp {
  std::string path;
  // The hash comes from std::hash, which is meant for use within one run; do not write stamps to
  // disk.
  size_t size = 0, hash = 0;
  bool operator==(const FileStamp&) const = default;
};
// Takes the text already read and does not open the file again, so the stamp describes the very
// bytes that were parsed even if the file changes meanwhile.
FileStamp Stamp(const std::string& path, const std::string& text) {
  return {path, text.size(), std::hash<std::string_view>{}(text)};
}

// Parsed external tilesets and maps, kept for the next map or load that names them (most levels
// share their tilesets). Only whole successes are kept, so errors always come from a fresh parse.
struct ParseCache {
  struct KeptTileset {
    FileStamp file;
    Tileset tileset;  // as parsed: no firstgid, no source
    // The value of `clock` at the last use; the smallest is dropped first.
    uint64_t used = 0;
  };
  struct KeptMap {
    std::vector<FileStamp> files;  // the map first, then every tileset and template it read
    // Shared so that a lookup can take the pointer under the lock and go on using the map after
    // the entry has been dropped.
    std::shared_ptr<const Map> map;
    uint64_t used = 0;
  };
  static constexpr size_t kMaxTilesets = 256, kMaxMaps = 16;
  // Guards the fields below. Hold it for lookups and stores, not while reading or parsing files.
  std::mutex mutex;
  std::map<std::string, KeptTileset> tilesets;
  std::map<std::string, KeptMap> maps;
  // Counts uses and not time, so two uses never tie.
  uint64_t clock = 0;

  // Removes the least recently used entries until `keep` remain; the caller holds the mutex. An
  // entry just stored has the highest count, so it survives its own clean-up.
  template <typename Entries>
  static void DropOldest(Entries& entries, size_t keep) {
    while (entries.size() > keep) {
      auto oldest = std::min_element(entries.begin(), entries.end(),
                                     [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
      entries.erase(oldest);
    }
  }
};
ParseCache& Kept() {
  // Built on first use, which the language makes thread-safe, and shared by loads on different
  // threads.
  static ParseCache c;
  return c;
}

// Parses one map and is then spent, since Parse moves the result out. Its state grows in order:
// the tilesets fill map_ first, and the layer and template steps then look things up in them.
class Loader {
 public:
  // Expects a full, normalized path: the paths built from its directory serve as cache keys, and a
  // relative one would change meaning with the working directory.
  explicit Loader(const std::string& mapPath) : mapPath_(mapPath), mapDir_(fs::path(mapPath).parent_path()) {}

  Map Parse(const json& j) {
    const Ctx ctx{FileName(mapPath_), ""};
    if (!j.is_object()) ctx.Fail("expected a JSON object, got " + TypeName(j));
    // A missing type is accepted; one that is present must be exactly "map", so a tileset or
    // template given by mistake is named as such.
    if (const json* type = Find(j, "type"); type && *type != "map") {
      ctx.Fail("member 'type': expected \"map\", got " + type->dump());
    }
    map_.path = mapPath_;
    map_.orientation = String(ctx, j, "orientation");
    if (map_.orientation != "orthogonal") {
      ctx.Fail("member 'orientation': " + Quote(map_.orientation) + " maps are not supported (only orthogonal)");
    }
    if (Bool(ctx, j, "infinite", false)) {
      ctx.Fail("member 'infinite': infinite maps are not supported; untick 'Infinite' in the map properties");
    }
    map_.width = Int(ctx, j, "width", std::nullopt, 1, kMaxMapSide);
    map_.height = Int(ctx, j, "height", std::nullopt, 1, kMaxMapSide);
    map_.tileWidth = Int(ctx, j, "tilewidth", std::nullopt, 1, kMaxTileSize);
    map_.tileHeight = Int(ctx, j, "tileheight", std::nullopt, 1, kMaxTileSize);
    // Multiplied in 64 bits, so the test holds even if the side limit is raised. 4096 x 1025 is
    // the first size too large at full width.
    if (static_cast<int64_t>(map_.width) * map_.height > kMaxMapTiles) {
      ctx.Fail("members 'width' and 'height': " + std::to_string(map_.width) + " x " + std::to_string(map_.height) +
               " tiles is more than " + std::to_string(kMaxMapTiles));
    }
    map_.renderOrder = String(ctx, j, "renderorder", "right-down");
    if (map_.renderOrder != "right-down" && map_.renderOrder != "right-up" && map_.renderOrder != "left-down" &&
        map_.renderOrder != "left-up") {
      ctx.Fail("member 'renderorder': unknown render order " + Quote(map_.renderOrder));
    }
    // Kept as written: unlike a color property, "#RRGGBB" is not widened with an alpha here.
    map_.backgroundColor = String(ctx, j, "backgroundcolor", "");
    if (!map_.backgroundColor.empty() && !IsColor(map_.backgroundColor)) {
      ctx.Fail("member 'backgroundcolor': expected a color '#RRGGBB' or '#AARRGGBB', got " +
               Quote(map_.backgroundColor));
    }
    map_.properties = ParseProperties(ctx, j);

    // Must come before the layers: gid checks call map_.Resolve, and templates look for their
    // tileset in this list.
    if (const json* tilesets = Array(ctx, j, "tilesets", false)) {
      for (size_t i = 0; i < tilesets->size(); ++i) map_.tilesets.push_back(_TilesetEntry(ctx, (*tilesets)[i], i));
    }
    // Resolve's binary search needs this order, and the overlap check below can then compare
    // neighbours alone.
    std::stable_sort(map_.tilesets.begin(), map_.tilesets.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    for (size_t i = 1; i < map_.tilesets.size(); ++i) {
      const Tileset& a = map_.tilesets[i - 1];
      const Tileset& b = map_.tilesets[i];
      // A tileset at 1 with 100 tiles needs the next one at 101 or later. An empty tileset still
      // claims its first gid, so two tilesets can't share one. Gaps are allowed; a gid inside a
      // gap resolves to no tileset.
      if (static_cast<int64_t>(a.firstGid) + std::max(a.tileCount, 1) > b.firstGid) {
        ctx.Fail("tileset " + Quote(b.name) + " (firstgid " + std::to_string(b.firstGid) + ") overlaps tileset " +
                 Quote(a.name) + " (firstgid " + std::to_string(a.firstGid) + ", " + std::to_string(a.tileCount) +
                 " tiles)");
      }
    }

    const json& layers = *Array(ctx, j, "layers", true);
    map_.layers = _Layers(ctx, layers, "");
    // A member is not moved by a plain return, hence the explicit move. read_ stays filled, and
    // LoadMap uses it afterwards.
    return std::move(map_);
  }

 private:
  Tileset _TilesetEntry(const Ctx& mapCtx, const json& entry, size_t index) {
    const Ctx ctx = mapCtx.At("tileset " + std::to_string(index));
    ExpectObject(ctx, "entry", entry);
    // Read from the map's entry in both cases, because the number belongs to this map and not to
    // the tileset.
    const int firstGid = Int(ctx, entry, "firstgid", std::nullopt, 1, kGidMask);
    const json* source = Find(entry, "source");
    if (!source) {
      const json* name = Find(entry, "name");
      // Uses the name for errors once there is a usable one, and the index until then.
      const Ctx named = name && name->is_string() ? mapCtx.At("tileset " + Quote(name->get<std::string>())) : ctx;
      // An embedded tileset's image path is relative to the map's directory.
      Tileset t = _TilesetBody(named, entry, mapDir_);
      t.firstGid = firstGid;
      return t;
    }
    if (!source->is_string()) Expected(ctx, "member 'source'", "string", *source);
    const std::string rel = source->get<std::string>();
    const Ctx srcCtx = mapCtx.At("tileset " + Quote(rel));
    std::string ext = fs::path(rel).extension().string();
    // Lower-cased so that ".TSX" is caught as well; the unsigned char parameter is needed because
    // tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".tsx") {
      srcCtx.Fail("external XML tilesets (.tsx) are not supported; save the tileset as JSON (.tsj)");
    }
    const std::string path = Resolved(mapDir_, rel);
    // Read even when a parsed copy is kept, because only the current text can show whether that
    // copy still holds.
    const std::string text = ReadFile(srcCtx, "", path);
    const FileStamp stamp = Stamp(path, text);
    // Recorded before the cache is asked. If a tileset taken from the cache were left out, a kept
    // map would not notice a later edit to it.
    read_.push_back(stamp);
    Tileset t;
    if (std::optional<Tileset> kept = _KeptTileset(stamp)) {
      t = std::move(*kept);
    } else {
      // Errors now name the tileset's file, and its image is relative to that file's directory.
      // The parse runs without the lock, so two threads may both parse the file; the later store
      // replaces the earlier one.
      t = _TilesetBody(Ctx{FileName(path), ""}, ParseJson(text, FileName(path)), fs::path(path).parent_path());
      ParseCache& cache = Kept();
      std::lock_guard lock(cache.mutex);
      // Stored before firstGid is set, since another map may place the same tileset elsewhere. A
      // failed parse has thrown by now and leaves no entry.
      cache.tilesets[path] = {stamp, t, ++cache.clock};
      ParseCache::DropOldest(cache.tilesets, ParseCache::kMaxTilesets);
    }
    t.firstGid = firstGid;
    t.source = path;
    return t;
  }

  // The tileset parsed from this very file before, if any.
  static std::optional<Tileset> _KeptTileset(const FileStamp& stamp) {
    ParseCache& kept = Kept();
    std::lock_guard lock(kept.mutex);
    auto it = kept.tilesets.find(stamp.path);
    // An entry with another stamp is left in place; the parse that follows overwrites it.
    if (it == kept.tilesets.end() || !(it->second.file == stamp)) return std::nullopt;
    it->second.used = ++kept.clock;
    // Returns a copy, made while the lock is still held, so the caller can set its own firstGid.
    return it->second.tileset;
  }

  // Serves embedded and external tilesets alike; `baseDir` is where the image path starts. The
  // caller sets firstGid and source.
  Tileset _TilesetBody(const Ctx& ctx, const json& j, const fs::path& baseDir) {
    if (!j.is_object()) ctx.Fail("expected a JSON object, got " + TypeName(j));
    if (const json* type = Find(j, "type"); type && *type != "tileset") {
      ctx.Fail("member 'type': expected \"tileset\", got " + type->dump());
    }
    Tileset t;
    t.name = String(ctx, j, "name");
    t.tileWidth = Int(ctx, j, "tilewidth", std::nullopt, 1);
    t.tileHeight = Int(ctx, j, "tileheight", std::nullopt, 1);
    t.tileCount = Int(ctx, j, "tilecount", std::nullopt, 0, kGidMask);
    t.margin = Int(ctx, j, "margin", 0, 0);
    t.spacing = Int(ctx, j, "spacing", 0, 0);
    // Tested ahead of the normal read so that the message can say what to do instead of "missing
    // member".
    if (!Find(j, "image")) {
      ctx.Fail("collection-of-images tilesets are not supported (no member 'image'); use a single tileset image");
    }
    t.image = Resolved(baseDir, String(ctx, j, "image"));
    t.columns = Int(ctx, j, "columns", std::nullopt, 1);
    t.imageWidth = Int(ctx, j, "imagewidth", std::nullopt, 1);
    t.imageHeight = Int(ctx, j, "imageheight", std::nullopt, 1);
    t.properties = ParseProperties(ctx, j);

    const json* tiles = Array(ctx, j, "tiles", false);
    for (size_t i = 0; tiles && i < tiles->size(); ++i) {
      const json& tj = (*tiles)[i];
      ExpectObject(ctx.At("tile entry " + std::to_string(i)), "entry", tj);
      // Valid ids run from 0 to tileCount - 1, so 100 tiles allow 0 to 99. With no tiles the range
      // is [0, -1] and any entry fails.
      const int id = Int(ctx.At("tile entry " + std::to_string(i)), tj, "id", std::nullopt, 0, t.tileCount - 1);
      const Ctx tc = ctx.At("tile " + std::to_string(id));
      if (Find(tj, "image")) tc.Fail("member 'image': collection-of-images tilesets are not supported");
      Tile tile;
      tile.id = id;
      tile.type = ClassOrType(tc, tj);
      tile.properties = ParseProperties(tc, tj);
      const json* anim = Array(tc, tj, "animation", false);
      for (size_t f = 0; anim && f < anim->size(); ++f) {
        const Ctx fc = tc.At("frame " + std::to_string(f));
        ExpectObject(fc, "entry", (*anim)[f]);
        AnimationFrame frame;
        // Frames refer to tiles by local id in this tileset, not by gid.
        frame.tileId = Int(fc, (*anim)[f], "tileid", std::nullopt, 0, t.tileCount - 1);
        frame.durationMs = Int(fc, (*anim)[f], "duration", std::nullopt, 0);
        tile.animation.push_back(frame);
      }
      // A tile that says nothing is dropped, which keeps the list that FindTile searches short.
      if (tile.type.empty() && tile.properties.empty() && tile.animation.empty()) continue;
      t.tiles.push_back(std::move(tile));
    }
    // FindTile depends on this order, and equal ids end up next to each other for the check below.
    std::sort(t.tiles.begin(), t.tiles.end(), [](const Tile& a, const Tile& b) { return a.id < b.id; });
    for (size_t i = 1; i < t.tiles.size(); ++i) {
      if (t.tiles[i].id == t.tiles[i - 1].id) ctx.Fail("tile " + std::to_string(t.tiles[i].id) + " is listed twice");
    }
    return t;
  }

  // Calls _Layer, which calls back here for groups. The recursion is bounded because both entry
  // points limit how deep the JSON nests. `prefix` is the slash-joined path of the enclosing
  // groups, empty at the top.
  std::vector<Layer> _Layers(const Ctx& ctx, const json& list, const std::string& prefix) {
    std::vector<Layer> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(_Layer(ctx, list[i], prefix, i));
    return out;
  }

  Layer _Layer(const Ctx& mapCtx, const json& j, const std::string& prefix, size_t index) {
    // Used until the name is known: the first layer in group "Room" is "layer 'Room' #0", and then
    // "layer 'Room/Floor'".
    const Ctx indexed = mapCtx.At("layer " + (prefix.empty() ? "" : Quote(prefix) + " ") + "#" + std::to_string(index));
    ExpectObject(indexed, "entry", j);
    Layer layer;
    layer.name = String(indexed, j, "name");
    const std::string path = prefix.empty() ? layer.name : prefix + "/" + layer.name;
    const Ctx ctx = mapCtx.At("layer " + Quote(path));
    const std::string type = String(ctx, j, "type");
    layer.id = Int(ctx, j, "id", std::nullopt, 0);
    layer.className = String(ctx, j, "class", "");
    layer.visible = Bool(ctx, j, "visible", true);
    layer.opacity = Number(ctx, j, "opacity", 1.0);
    if (layer.opacity < 0 || layer.opacity > 1) {
      // A stream prints 1.5 where std::to_string would print 1.500000.
      std::ostringstream text;
      text << "member 'opacity': " << layer.opacity << " is outside [0, 1]";
      ctx.Fail(text.str());
    }
    layer.offsetX = Number(ctx, j, "offsetx", 0.0);
    layer.offsetY = Number(ctx, j, "offsety", 0.0);
    layer.properties = ParseProperties(ctx, j);
    if (type == "tilelayer") {
      layer.kind = Layer::Kind::Tile;
      _TileData(ctx, j, layer);
    } else if (type == "objectgroup") {
      layer.kind = Layer::Kind::Object;
      const json& objects = *Array(ctx, j, "objects", true);
      for (const json& oj : objects) layer.objects.push_back(_Object(ctx, oj));
    } else if (type == "imagelayer") {
      layer.kind = Layer::Kind::Image;
      const std::string image = String(ctx, j, "image", "");
      // Relative to the map. An image layer without an image is accepted, and its path is then not
      // set.
      if (!image.empty()) layer.image = Resolved(mapDir_, image);
    } else if (type == "group") {
      layer.kind = Layer::Kind::Group;
      // Passes the map's context and not this layer's, because `path` already names the groups;
      // otherwise they would appear twice in an error.
      layer.layers = _Layers(mapCtx, *Array(ctx, j, "layers", true), path);
    } else {
      ctx.Fail("member 'type': unknown layer type " + Quote(type));
    }
    return layer;
  }

  // Reads the gids in whichever encoding the layer uses, then applies one count check and one gid
  // check to the result. map_.tilesets must be complete and sorted by now.
  void _TileData(const Ctx& ctx, const json& j, Layer& layer) {
    if (Find(j, "chunks")) ctx.Fail("member 'chunks': infinite maps are not supported");
    // The layer's own size may be zero and is not compared with the map's.
    layer.width = Int(ctx, j, "width", std::nullopt, 0, kMaxMapSide);
    layer.height = Int(ctx, j, "height", std::nullopt, 0, kMaxMapSide);
    const std::string compression = String(ctx, j, "compression", "");
    if (!compression.empty()) {
      ctx.Fail("member 'compression': compressed layer data (" + Quote(compression) +
               ") is not supported; set the layer format to CSV or uncompressed Base64");
    }
    // Without an encoding member the data is taken as csv, which also covers a plain JSON array.
    const std::string encoding = String(ctx, j, "encoding", "csv");
    const json& data = Require(ctx, j, "data");
    if (encoding == "base64") {
      if (!data.is_string()) Expected(ctx, "member 'data'", "base64 string", data);
      layer.data = _Base64Gids(ctx, data.get<std::string>());
    } else if (encoding == "csv") {
      if (data.is_string()) {
        layer.data = _CsvGids(ctx, data.get<std::string>());
      } else if (data.is_array()) {
        layer.data.reserve(data.size());
        for (const json& g : data) {
          // The full 32-bit range is allowed because the flip flags sit in the same number as the
          // id.
          layer.data.push_back(static_cast<uint32_t>(ExpectInt(ctx, "member 'data'", g, 0, 0xFFFFFFFFll)));
        }
      } else {
        Expected(ctx, "member 'data'", "array", data);
      }
    } else {
      ctx.Fail("member 'encoding': unknown encoding " + Quote(encoding) + " (expected csv or base64)");
    }
    const int64_t want = static_cast<int64_t>(layer.width) * layer.height;
    // A 20 x 15 layer needs exactly 300 gids. This also guards the divisions below: with width 0
    // the data must be empty, so the loop does not run.
    if (static_cast<int64_t>(layer.data.size()) != want) {
      ctx.Fail("member 'data': " + std::to_string(layer.data.size()) + " tiles, expected " + std::to_string(want) +
               " (width " + std::to_string(layer.width) + " x height " + std::to_string(layer.height) + ")");
    }
    for (size_t i = 0; i < layer.data.size(); ++i) {
      const uint32_t gid = layer.data[i];
      // An id of 0 is an empty cell whatever its flags, and needs no tileset.
      if ((gid & kGidMask) != 0 && !map_.Resolve(gid).tileset) {
        // Turns the index back into column and row: with width 20, index 45 is tile (5, 2).
        ctx.Fail("tile (" + std::to_string(i % layer.width) + ", " + std::to_string(i / layer.width) + "): gid " +
                 std::to_string(gid & kGidMask) + " belongs to no tileset");
      }
    }
  }

  // Splits at commas and trims white space, so line breaks between rows do no harm. "1, 2,\n"
  // gives 1 and 2, "1,,2" is an error, and blank text gives an empty list.
  static std::vector<uint32_t> _CsvGids(const Ctx& ctx, const std::string& text) {
    std::vector<uint32_t> out;
    size_t pos = 0;
    // <= and not <, so that the piece after the last comma is looked at even when it is empty.
    while (pos <= text.size()) {
      size_t end = text.find(',', pos);
      if (end == std::string::npos) end = text.size();
      size_t a = pos, b = end;
      while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
      while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
      if (a < b) {
        uint64_t v = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + a, text.data() + b, v);
        // The pointer test rejects trailing characters, as in "12x". Parsing into 64 bits lets
        // 4294967296 be read and then refused as too large for a gid.
        if (ec != std::errc() || ptr != text.data() + b || v > 0xFFFFFFFFull) {
          ctx.Fail("member 'data': bad CSV gid " + Quote(text.substr(a, b - a)));
        }
        out.push_back(static_cast<uint32_t>(v));
      } else if (end != text.size()) {
        ctx.Fail("member 'data': empty CSV entry");
      }
      pos = end + 1;
    }
    return out;
  }

  // Decodes six bits a character and emits a byte once eight are waiting, then joins four bytes to
  // a gid. "AQAAAA==" gives the bytes 1, 0, 0, 0 and so the gid 1.
  static std::vector<uint32_t> _Base64Gids(const Ctx& ctx, const std::string& text) {
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    size_t padding = 0;
    for (char c : text) {
      if (std::isspace(static_cast<unsigned char>(c))) continue;
      int v = -1;
      if (c >= 'A' && c <= 'Z') v = c - 'A';
      else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
      else if (c >= '0' && c <= '9') v = c - '0' + 52;
      else if (c == '+') v = 62;
      else if (c == '/') v = 63;
      else if (c == '=') { ++padding; continue; }
      // Refuses characters outside the alphabet, and data that follows a '='.
      if (v < 0 || padding > 0) ctx.Fail("member 'data': invalid base64");
      // Old bits drop off the top, which is well defined for an unsigned type; at most 12 are
      // waiting at once, so none still needed is lost.
      acc = (acc << 6) | static_cast<uint32_t>(v);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
      }
    }
    if (padding > 2) ctx.Fail("member 'data': invalid base64");
    if (bytes.size() % 4 != 0) {
      ctx.Fail("member 'data': " + std::to_string(bytes.size()) + " bytes is not a whole number of 32-bit gids");
    }
    std::vector<uint32_t> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
      // Lowest byte first, put together with shifts so that the host's byte order doesn't matter:
      // 2C 01 00 00 is 300. The casts come before the shifts because a byte would otherwise be
      // promoted to a signed int.
      out[i] = static_cast<uint32_t>(bytes[4 * i]) | static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
               static_cast<uint32_t>(bytes[4 * i + 2]) << 16 | static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
    }
    return out;
  }

  // Reads one object, first laid over its template if it names one. The error context is built
  // early from unchecked members, so that even a bad id or name is reported with whatever label
  // the object has.
  MapObject _Object(const Ctx& layerCtx, const json& raw) {
    ExpectObject(layerCtx.At("object"), "entry", raw);
    const json* idj = Find(raw, "id");
    // dump() accepts any JSON value, so a malformed id can still be shown; its real check comes
    // later.
    const std::string idText = idj ? idj->dump() : "?";
    const json* namej = Find(raw, "name");
    const std::string nameText = namej && namej->is_string() && !namej->get<std::string>().empty()
                                     ? " (" + Quote(namej->get<std::string>()) + ")"
                                     : "";
    Ctx ctx = layerCtx.At("object " + idText + nameText);

    // Declared out here because `j` points at it until the end of the method.
    json merged;
    std::string templateFile;
    const json* j = &raw;
    if (const json* tpl = Find(raw, "template")) {
      if (!tpl->is_string()) Expected(ctx, "member 'template'", "string", *tpl);
      templateFile = Resolved(mapDir_, tpl->get<std::string>());
      merged = _MergeTemplate(ctx, raw, _Template(ctx, templateFile));
      j = &merged;
      // An unnamed instance borrows the template's name for its error label.
      if (nameText.empty()) {
        const std::string name = String(ctx, *j, "name", "");
        if (!name.empty()) ctx = layerCtx.At("object " + idText + " (" + Quote(name) + ")");
      }
      // Added because a bad value may come from the template file and not from the map.
      ctx = Ctx{ctx.file, ctx.where + " (template " + Quote(FileName(templateFile)) + ")"};
    }

    MapObject o;
    o.templateFile = templateFile;
    // Has to come from the map: _Template removes the id from the template's object.
    o.id = Int(ctx, *j, "id", std::nullopt, 0);
    o.name = String(ctx, *j, "name", "");
    o.type = ClassOrType(ctx, *j);
    o.x = Number(ctx, *j, "x");
    o.y = Number(ctx, *j, "y");
    o.width = Number(ctx, *j, "width", 0.0);
    o.height = Number(ctx, *j, "height", 0.0);
    o.rotation = Number(ctx, *j, "rotation", 0.0);
    o.visible = Bool(ctx, *j, "visible", true);
    o.point = Bool(ctx, *j, "point", false);
    o.ellipse = Bool(ctx, *j, "ellipse", false);
    o.polygon = _Points(ctx, *j, "polygon");
    o.polyline = _Points(ctx, *j, "polyline");
    if (const json* gid = Find(*j, "gid")) {
      // rawGid keeps the flip flags and gid drops them. The check below uses the id alone, so 0
      // with flags set still passes.
      o.rawGid = static_cast<uint32_t>(ExpectInt(ctx, "member 'gid'", *gid, 0, 0xFFFFFFFFll));
      o.gid = static_cast<int>(o.rawGid & kGidMask);
      if (o.gid != 0 && !map_.Resolve(o.rawGid).tileset) {
        ctx.Fail("member 'gid': gid " + std::to_string(o.gid) + " belongs to no tileset");
      }
    }
    o.properties = ParseProperties(ctx, *j);
    return o;
  }

  // An absent list gives an empty vector, which is how an object without that shape looks to
  // readers. Each point needs both x and y.
  static std::vector<std::pair<double, double>> _Points(const Ctx& ctx, const json& j, const char* key) {
    std::vector<std::pair<double, double>> out;
    const json* list = Array(ctx, j, key, false);
    for (size_t i = 0; list && i < list->size(); ++i) {
      const Ctx pc = ctx.At(std::string(key) + " point " + std::to_string(i));
      ExpectObject(pc, "entry", (*list)[i]);
      out.emplace_back(Number(pc, (*list)[i], "x"), Number(pc, (*list)[i], "y"));
    }
    return out;
  }

  // The template's object, with a tile gid already translated into this map's gids.
  const json& _Template(const Ctx& objCtx, const std::string& path) {
    // Kept in this loader and not in the shared cache, because the translated gid fits this map's
    // tilesets alone.
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    const std::string text = ReadFile(objCtx, "member 'template': ", path);
    // Recorded so that an edited template makes the kept map stale.
    read_.push_back(Stamp(path, text));
    const json tj = ParseJson(text, FileName(path));
    const Ctx ctx{FileName(path), ""};
    if (!tj.is_object()) ctx.Fail("expected a JSON object, got " + TypeName(tj));
    if (const json* type = Find(tj, "type"); type && *type != "template") {
      ctx.Fail("member 'type': expected \"template\", got " + type->dump());
    }
    // A copy, since `tj` ends with this method and the object is changed below.
    json object = Require(ctx, tj, "object");
    ExpectObject(ctx, "member 'object'", object);
    // Otherwise an instance without an id would take the template's, and several objects could
    // share it.
    object.erase("id");
    if (const json* gidj = Find(object, "gid")) {
      const auto gid = static_cast<uint32_t>(ExpectInt(ctx, "object: member 'gid'", *gidj, 0, 0xFFFFFFFFll));
      const json& ts = Require(ctx, tj, "tileset");
      ExpectObject(ctx, "member 'tileset'", ts);
      const Ctx tc = ctx.At("tileset");
      const int64_t tplFirst = Int(tc, ts, "firstgid", std::nullopt, 1, kGidMask);
      const std::string source = Resolved(fs::path(path).parent_path(), String(tc, ts, "source"));
      // Matched by resolved path, so the map and the template may spell it differently. The
      // tileset must already be in the map; it is not added from here.
      const auto used = std::find_if(map_.tilesets.begin(), map_.tilesets.end(),
                                     [&](const Tileset& t) { return t.source == source; });
      if (used == map_.tilesets.end()) tc.Fail(Quote(source) + " is not one of the map's tilesets");
      const int64_t local = static_cast<int64_t>(gid & kGidMask) - tplFirst;
      if (local < 0 || local >= used->tileCount) ctx.Fail("object: member 'gid': gid outside its tileset");
      // Moves the tile from the template's numbering to the map's and keeps the flip flags: gid 5
      // with the template's firstgid 1 is local 4, which becomes 105 where the map has the tileset
      // at 101.
      object["gid"] = (gid & ~kGidMask) | static_cast<uint32_t>(used->firstGid + local);
    }
    // References into a std::map survive later insertions, so the result stays valid while the
    // loader lives.
    return templates_.emplace(path, std::move(object)).first->second;
  }

  // Instance members override the template's; properties override one by one, by name.
  static json _MergeTemplate(const Ctx& ctx, const json& instance, const json& tpl) {
    json merged = tpl;
    // Both go even if the instance sets just one. Otherwise its "type" would meet the template's
    // "class" in ClassOrType and be refused as a disagreement.
    if (instance.contains("type") || instance.contains("class")) {
      merged.erase("type");
      merged.erase("class");
    }
    for (auto it = instance.begin(); it != instance.end(); ++it) {
      // Whole members are replaced, not merged: an instance's polygon takes the place of the
      // template's.
      if (it.key() != "template" && it.key() != "properties") merged[it.key()] = it.value();
    }
    const json* own = Array(ctx, instance, "properties", false);
    if (!own) return merged;
    json props = merged.contains("properties") && merged["properties"].is_array() ? merged["properties"] : json::array();
    for (const json& p : *own) {
      const json* name = p.is_object() ? Find(p, "name") : nullptr;
      // A template with speed 2 and hp 10 and an instance with speed 5 give speed 5, hp 10, in the
      // template's order. A malformed entry matches nothing and is appended, so that
      // ParseProperties can report it.
      auto same = std::find_if(props.begin(), props.end(), [&](const json& q) {
        return name && q.is_object() && q.contains("name") && q["name"] == *name;
      });
      if (same != props.end()) *same = p;
      else props.push_back(p);
    }
    merged["properties"] = std::move(props);
    return merged;
  }

  std::string mapPath_;
  fs::path mapDir_;
  Map map_;
  // By resolved path, so a template used by many objects is read and parsed once per map.
  std::map<std::string, json> templates_;

 public:
  std::vector<FileStamp> read_;  // the tilesets and templates read, in order
};

// `error` may be null for callers that want just the outcome. Returning nullopt lets the entry
// points report and leave in one statement.
std::optional<Map> Fail(LoadError* error, std::string message) {
  if (error) error->message = std::move(message);
  return std::nullopt;
}

// Makes different spellings of one path share a cache entry. It can throw, so call it inside the
// entry points' try blocks.
std::string AbsolutePath(const std::string& path) { return fs::absolute(path).lexically_normal().string(); }

// The map parsed from this very text before, if every file it read is still as it was then.
std::shared_ptr<const Map> KeptMap(const FileStamp& mapFile) {
  ParseCache& cache = Kept();
  std::vector<FileStamp> files;
  std::shared_ptr<const Map> map;
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.maps.find(mapFile.path);
    // The first stamp is the map's own. Comparing it here avoids reading the other files when the
    // map itself has changed.
    if (it == cache.maps.end() || it->second.files.front() != mapFile) return nullptr;
    it->second.used = ++cache.clock;
    // Copied so that the file reads below run without the lock and don't hold up other loads.
    files = it->second.files;
    map = it->second.map;
  }
  // Starts at 1 because the caller has just read and stamped the map file.
  for (size_t i = 1; i < files.size(); ++i) {
    try {
      // The empty context is enough, since the message is thrown away below.
      if (Stamp(files[i].path, ReadFile(Ctx{}, "", files[i].path)) != files[i]) return nullptr;
    } catch (const Failure&) {
      return nullptr;  // gone or unreadable: the fresh parse says so
    }
  }
  return map;
}

}  // namespace

// `path` gives the directory that tilesets, templates and images are relative to, and the name
// used in errors. The result is not kept, as there is no file text to compare later, but external
// tilesets still go through the cache.
std::optional<Map> ParseMap(const json& j, const std::string& path, LoadError* error) {
  try {
    // This value was not built by ParseJson, so its depth is unknown; it must be checked before
    // the recursive steps and copies below.
    if (NestsDeeper(j, kMaxJsonDepth)) {
      return Fail(error, FileName(path) + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    return Loader(AbsolutePath(path)).Parse(j);
  } catch (const Failure& f) {
    return Fail(error, f.message);
  } catch (const std::exception& e) {
    return Fail(error, FileName(path) + ": " + e.what());
  } catch (...) {
    return Fail(error, FileName(path) + ": unknown error");
  }
}

std::optional<Map> LoadMap(const std::string& path, LoadError* error) {
  try {
    if (path.empty()) return Fail(error, "LoadMap: empty path");
    const std::string abs = AbsolutePath(path);
    // Read on each call, even for a kept map, because the text decides whether that map still
    // holds.
    const std::string text = ReadFile(Ctx{FileName(abs), ""}, "", abs);
    const FileStamp stamp = Stamp(abs, text);
    // Returns a copy, so the caller can change its map without touching the kept one.
    if (std::shared_ptr<const Map> kept = KeptMap(stamp)) return *kept;
    // The parse stops deeper than the map limit, so the parsed value needs no depth check.
    Loader loader(abs);
    auto map = std::make_shared<const Map>(loader.Parse(ParseJson(text, FileName(abs))));
    ParseCache& cache = Kept();
    std::vector<FileStamp> files{stamp};
    // Has to follow Parse, which fills read_ as it goes. The map's stamp stays in front, where
    // KeptMap expects it.
    files.insert(files.end(), loader.read_.begin(), loader.read_.end());
    // Taken only now, so that reading and parsing don't block other threads.
    std::lock_guard lock(cache.mutex);
    // Reached only when the whole parse succeeded; an older entry for the same path is replaced.
    cache.maps[abs] = {std::move(files), map, ++cache.clock};
    ParseCache::DropOldest(cache.maps, ParseCache::kMaxMaps);
    return *map;
  } catch (const Failure& f) {
    return Fail(error, f.message);
  } catch (const std::exception& e) {
    return Fail(error, FileName(path) + ": " + e.what());
  } catch (...) {
    return Fail(error, FileName(path) + ": unknown error");
  }
}

}  // namespace engine::tiled
