/*
 * Decodes a .NET binary serialization stream into a SaveValue tree. Reader works in two passes: it
 * first reads the records up to MessageEnd into flat tables of raw objects and class layouts, then
 * builds the tree from the root object. References stay as plain ids until the second pass, so a
 * member may point to an object that comes later in the stream. Malformed or unsupported input
 * ends in an NrbfDecodeError carrying a byte offset, and limits on nesting, part count and size
 * bound the work.
 */
#include "game/persistence/NrbfDecoder.h"

#include <bit>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "game/persistence/NrbfFormat.h"

namespace persistence {

NrbfDecodeError::NrbfDecodeError(const std::string& what, size_t offset)
    : std::runtime_error(what + " at offset " + std::to_string(offset)), _offset(offset) {}

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// A tree built from a small stream can still be huge when objects are shared (each level
// referencing the next twice doubles it), so building stops after this many values.
constexpr size_t kMaxValues = 1 << 16;
// Counting parts is not enough: one long string referenced from many members is a small
// stream and a huge value, so the bytes the tree holds are bounded too. Each part is charged
// its text plus a fixed cost for the node itself.
constexpr size_t kPartCost = 32;

// Names more records than the reader handles, so an error can tell a known but unsupported record
// from an unknown code. Null marks an unknown code, such as 18.
const char* _RecordName(uint8_t code) {
  switch (code) {
    case 0: return "SerializationHeader";
    case 1: return "ClassWithId";
    case 2: return "SystemClassWithMembers";
    case 3: return "ClassWithMembers";
    case 4: return "SystemClassWithMembersAndTypes";
    case 5: return "ClassWithMembersAndTypes";
    case 6: return "BinaryObjectString";
    case 7: return "BinaryArray";
    case 8: return "MemberPrimitiveTyped";
    case 9: return "MemberReference";
    case 10: return "ObjectNull";
    case 11: return "MessageEnd";
    case 12: return "BinaryLibrary";
    case 13: return "ObjectNullMultiple256";
    case 14: return "ObjectNullMultiple";
    case 15: return "ArraySinglePrimitive";
    case 16: return "ArraySingleObject";
    case 17: return "ArraySingleString";
    case 21: return "MethodCall";
    case 22: return "MethodReturn";
    default: return nullptr;
  }
}

// Indexed by type code; the null entries at 0 and 4 are codes without a type. Null and String have
// names here, but _PrimitiveCode refuses them.
const char* _PrimitiveName(uint8_t code) {
  static const char* const names[] = {nullptr,  "Boolean", "Byte",     "Char",   nullptr,  "Decimal",
                                      "Double", "Int16",   "Int32",    "Int64",  "SByte",  "Single",
                                      "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null",
                                      "String"};
  return code < std::size(names) ? names[code] : nullptr;
}

// `primitive` has a meaning only when binaryType is Primitive or PrimitiveArray.
struct MemberDecl {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;
};

// The layout of a class, stored once and shared by the objects that repeat it through ClassWithId.
// `system` marks a class whose record carries no library id.
struct ClassMeta {
  std::string name;
  bool system = false;
  std::vector<std::string> names;
  std::vector<MemberDecl> decls;  // empty when the record gave no member types
};

// A member value before references are resolved. `kind` tells which field counts: `leaf` is a
// finished value, `ref` an object id from the stream, and `object` an index into _objects.
struct RawValue {
  enum class Kind { Leaf, Ref, Object } kind = Kind::Leaf;
  SaveValue leaf;
  int32_t ref = 0;
  size_t object = 0;
};

// Either a string, when `str` is set, or a class instance, whose `values` run parallel to the
// names in _metas[meta]. `offset` is where its record began, for error texts.
struct RawObject {
  size_t offset = 0;
  std::optional<std::string> str;
  size_t meta = 0;
  std::vector<RawValue> values;
};

// What a record position admits, from the member type that declares it.
enum class Slot { TopLevel, Object, String, Class, Array };

// Good for one Run: the position, tables and totals are never reset. It only views the bytes, so
// they must stay alive until Run returns.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : _in(bytes) {}

  SaveValue Run() {
    if (_in.empty()) throw NrbfDecodeError("empty stream", 0);
    if (_in[0] != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
      throw NrbfDecodeError("stream does not start with a SerializationHeader record", 0);
    }
    _pos = 1;
    const int32_t rootId = _I32();
    _I32();  // header id
    const size_t versionAt = _pos;
    const int32_t major = _I32();
    const int32_t minor = _I32();
    if (major != 1 || minor != 0) {
      throw NrbfDecodeError("unsupported format version " + std::to_string(major) + "." +
                                std::to_string(minor),
                            versionAt);
    }
    // Reads top-level records until MessageEnd makes _ReadRecord return false.
    while (_ReadRecord(Slot::TopLevel, 0)) {
    }
    if (_pos != _in.size()) {
      throw NrbfDecodeError(std::to_string(_in.size() - _pos) + " unexpected bytes after MessageEnd", _pos);
    }
    // Looked up only now because the header names the root before any object has been read.
    auto root = _ids.find(rootId);
    if (root == _ids.end()) {
      throw NrbfDecodeError("root object " + std::to_string(rootId) + " is not in the stream", _pos);
    }
    return _BuildObject(root->second, 0);
  }

 private:
  void _Need(size_t n) {
    // _pos never passes the end, so this subtraction cannot wrap, whereas adding n to _pos could
    // overflow for a huge n.
    if (_in.size() - _pos < n) {
      throw NrbfDecodeError("stream ends early (" + std::to_string(n) + " bytes needed, " +
                                std::to_string(_in.size() - _pos) + " left)",
                            _pos);
    }
  }
  uint8_t _U8() {
    _Need(1);
    return _in[_pos++];
  }
  int32_t _I32() {
    _Need(4);
    uint32_t v = 0;
    // The lowest byte comes first: 2C 01 00 00 gives 300. Collecting in an unsigned value keeps
    // the shift into the top bit well defined, and FF FF FF FF becomes -1.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(_in[_pos + i]) << (8 * i);
    _pos += 4;
    return static_cast<int32_t>(v);
  }
  // The length prefix holds 7 bits per byte, lowest group first, and a set high bit means another
  // byte follows. AC 02 gives 44 + (2 << 7) = 300.
  std::string _String() {
    const size_t at = _pos;
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      const uint8_t b = _U8();
      // Four bytes already supply 28 bits, so the fifth may add only 3, for a 31-bit length. The
      // test also refuses a fifth byte with its high bit set, so the loop ends there at the
      // latest.
      if (i == 4 && b > 0x07) throw NrbfDecodeError("string length prefix is too long", at);
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // Checked before the string is made, so a false length cannot cause a large allocation.
    if (length > _in.size() - _pos) {
      throw NrbfDecodeError("string length " + std::to_string(length) + " exceeds the " +
                                std::to_string(_in.size() - _pos) + " bytes left",
                            at);
    }
    std::string s(reinterpret_cast<const char*>(_in.data() + _pos), length);
    _pos += length;
    return s;
  }
  // A count read from the stream is only trusted up to the bytes left, since every element
  // it announces takes at least one byte.
  size_t _Count(const char* what) {
    const size_t at = _pos;
    const int32_t n = _I32();
    // The sign is tested first, so the cast to size_t sees only values from zero up.
    if (n < 0 || static_cast<size_t>(n) > _in.size() - _pos) {
      throw NrbfDecodeError(std::string(what) + " " + std::to_string(n) + " is impossible with " +
                                std::to_string(_in.size() - _pos) + " bytes left",
                            at);
    }
    return static_cast<size_t>(n);
  }

  PrimitiveType _PrimitiveCode() {
    const size_t at = _pos;
    const uint8_t code = _U8();
    const char* name = _PrimitiveName(code);
    // Null and string values have records of their own in this format, so these two codes are no
    // valid type for a raw primitive.
    if (name == nullptr || code == static_cast<uint8_t>(PrimitiveType::Null) ||
        code == static_cast<uint8_t>(PrimitiveType::String)) {
      throw NrbfDecodeError("invalid primitive type code " + std::to_string(code), at);
    }
    return static_cast<PrimitiveType>(code);
  }

  // Reads the bare value with no type byte in front. `declaredAt` is used only to place the error
  // for a type that is not supported.
  SaveValue _Primitive(PrimitiveType type, size_t declaredAt) {
    switch (type) {
      case PrimitiveType::Boolean: return SaveValue(_U8() != 0);
      case PrimitiveType::Int32: return SaveValue(_I32());
      // Reuses the four bytes as the bits of a float; an ordinary conversion would change the
      // value.
      case PrimitiveType::Single: return SaveValue(std::bit_cast<float>(_I32()));
      default:
        throw NrbfDecodeError(std::string("unsupported primitive type ") +
                                  _PrimitiveName(static_cast<uint8_t>(type)),
                              declaredAt);
    }
  }

  void _Register(int32_t id, size_t object, size_t at) {
    // Strings and class instances share one set of ids, so a repeat in either kind is refused.
    if (!_ids.emplace(id, object).second) {
      throw NrbfDecodeError("object id " + std::to_string(id) + " appears twice", at);
    }
  }

  void _ReadLibrary() {
    const size_t at = _pos;
    const int32_t id = _I32();
    // The library name is read only to step over it; later class records refer to the id.
    _String();
    if (!_libraries.insert(id).second) {
      throw NrbfDecodeError("library id " + std::to_string(id) + " appears twice", at);
    }
  }

  void _CheckLibrary() {
    const size_t at = _pos;
    const int32_t id = _I32();
    // A library record must therefore come before the class that names it.
    if (!_libraries.contains(id)) {
      throw NrbfDecodeError("class record names library " + std::to_string(id) + " that is not in the stream", at);
    }
  }

  // Reads one record at a position that `slot` describes. Returns false on MessageEnd.
  bool _ReadRecord(Slot slot, int depth, RawValue* out = nullptr) {
    // Members recurse through _ReadClass with depth + 1, so this bounds the call stack for deeply
    // nested input.
    if (depth > nrbf::kMaxNesting) {
      throw NrbfDecodeError("objects nest deeper than " + std::to_string(nrbf::kMaxNesting), _pos);
    }
    for (;;) {
      const size_t at = _pos;
      const uint8_t code = _U8();
      const char* name = _RecordName(code);
      if (name == nullptr) throw NrbfDecodeError("unknown record type " + std::to_string(code), at);
      const auto type = static_cast<RecordType>(code);
      const bool member = slot != Slot::TopLevel;
      switch (type) {
        case RecordType::BinaryLibrary:
          // A library record is no value in itself. Looping on lets one stand in front of a class
          // in a member position, and the next record then fills that position.
          _ReadLibrary();
          continue;
        case RecordType::MessageEnd:
          // `break` leaves the switch and reaches the "not allowed here" error below; a record
          // that is accepted returns or continues instead.
          if (member) break;
          return false;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
          if (slot == Slot::String || slot == Slot::Array) break;
          _SetObject(out, _ReadClass(type, at, depth));
          return true;
        case RecordType::BinaryObjectString: {
          if (slot == Slot::Class || slot == Slot::Array) break;
          const int32_t id = _I32();
          RawObject obj;
          obj.offset = at;
          obj.str = _String();
          _objects.push_back(std::move(obj));
          _Register(id, _objects.size() - 1, at);
          _SetObject(out, _objects.size() - 1);
          return true;
        }
        case RecordType::MemberPrimitiveTyped:
          // Only _ReadClass asks for an Object slot, and it passes a place for the result, so
          // `out` is not null below.
          if (slot != Slot::Object) break;
          {
            const PrimitiveType p = _PrimitiveCode();
            // The type code sits one byte after the record code, hence at + 1 for the error
            // position.
            out->leaf = _Primitive(p, at + 1);
          }
          return true;
        case RecordType::MemberReference:
          if (!member) break;
          out->kind = RawValue::Kind::Ref;
          // Only the id is kept. Whether that object exists is checked in _Build, after the whole
          // stream has been read.
          out->ref = _I32();
          return true;
        case RecordType::ObjectNull:
          if (!member) break;
          out->leaf = SaveValue(SaveNull{});
          return true;
        default:
          throw NrbfDecodeError(std::string("unsupported record type ") + name, at);
      }
      throw NrbfDecodeError(std::string("record ") + name + " is not allowed here", at);
    }
  }

  static void _SetObject(RawValue* out, size_t index) {
    if (out == nullptr) return;
    out->kind = RawValue::Kind::Object;
    out->object = index;
  }

  // Reads a class record together with its members and returns the index of the new object in
  // _objects. `at` is the offset of the record code, which the caller has already consumed.
  size_t _ReadClass(RecordType type, size_t at, int depth) {
    const int32_t id = _I32();
    size_t metaIndex = 0;
    if (type == RecordType::ClassWithId) {
      const size_t refAt = _pos;
      const int32_t metadataId = _I32();
      // The id names an earlier object, not a class. Its names and member types are used again,
      // and only the values follow in the stream.
      auto found = _metaOf.find(metadataId);
      if (found == _metaOf.end()) {
        throw NrbfDecodeError("ClassWithId refers to metadata of object " + std::to_string(metadataId) +
                                  " that is not in the stream",
                              refAt);
      }
      metaIndex = found->second;
    } else {
      ClassMeta meta;
      meta.system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
      meta.name = _String();
      const size_t count = _Count("member count");
      meta.names.reserve(count);
      for (size_t i = 0; i < count; ++i) meta.names.push_back(_String());
      if (type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes) {
        // There is one type byte per member, so the table is sized only when that many bytes are
        // left.
        _Need(count);
        meta.decls.resize(count);
        for (size_t i = 0; i < count; ++i) {
          const uint8_t b = _U8();
          if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
            throw NrbfDecodeError("invalid member type code " + std::to_string(b), _pos - 1);
          }
          meta.decls[i].binaryType = static_cast<BinaryType>(b);
        }
        // The type codes of all members come first and the extra details follow in the same order.
        // For a Single, a String and a Class member, that is three codes, then the primitive code,
        // then the class name and library id.
        for (MemberDecl& d : meta.decls) {
          switch (d.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
              d.primitive = _PrimitiveCode();
              break;
            case BinaryType::SystemClass:
              // The class name is skipped, since the value's own record names its class.
              _String();
              break;
            case BinaryType::Class:
              _String();
              _I32();
              break;
            default:
              break;
          }
        }
      }
      // The library id follows the member types, so it can be read only at this point; system
      // classes have none.
      if (!meta.system) _CheckLibrary();
      _metas.push_back(std::move(meta));
      metaIndex = _metas.size() - 1;
    }
    // Entered before the members are read, because a nested member of the same class may already
    // refer to this layout by ClassWithId.
    _metaOf.emplace(id, metaIndex);

    // Filled as a local and stored at the end: nested members append to _objects, and that may
    // move its elements.
    RawObject obj;
    obj.offset = at;
    obj.meta = metaIndex;
    const ClassMeta& meta = _metas[metaIndex];
    obj.values.resize(meta.names.size());
    for (size_t i = 0; i < meta.names.size(); ++i) {
      RawValue& v = obj.values[i];
      // Without declared types each member has to be a full record that tells its own type. A
      // class with no members also has no declarations, but then the loop does not run.
      if (meta.decls.empty()) {
        _ReadRecord(Slot::Object, depth + 1, &v);
        continue;
      }
      const MemberDecl& d = meta.decls[i];
      switch (d.binaryType) {
        // A member declared as primitive is written as a bare value with no record code, so it
        // does not go through _ReadRecord.
        case BinaryType::Primitive: v.leaf = _Primitive(d.primitive, _pos); break;
        case BinaryType::String: _ReadRecord(Slot::String, depth + 1, &v); break;
        case BinaryType::Object: _ReadRecord(Slot::Object, depth + 1, &v); break;
        case BinaryType::SystemClass:
        case BinaryType::Class: _ReadRecord(Slot::Class, depth + 1, &v); break;
        // The remaining codes are the array kinds. Array records themselves are not supported, so
        // only null or a reference gets through in this slot.
        default: _ReadRecord(Slot::Array, depth + 1, &v); break;
      }
    }
    // Members were stored during the loop, so a nested object has a lower index than its owner.
    _objects.push_back(std::move(obj));
    _Register(id, _objects.size() - 1, at);
    return _objects.size() - 1;
  }

  // Turns one raw member into a finished value. Objects are copied and not shared: one that is
  // referenced twice is built twice and counted twice.
  SaveValue _Build(const RawValue& v, int depth, size_t at) {
    switch (v.kind) {
      case RawValue::Kind::Leaf:
        // A leaf is a null, a bool, an int or a float, so it has no text to charge.
        _Count1(0, at);
        return v.leaf;
      case RawValue::Kind::Ref: {
        auto found = _ids.find(v.ref);
        if (found == _ids.end()) {
          throw NrbfDecodeError("member refers to object " + std::to_string(v.ref) + " that is not in the stream", at);
        }
        return _BuildObject(found->second, depth);
      }
      case RawValue::Kind::Object:
        return _BuildObject(v.object, depth);
    }
    return {};
  }

  // Charges one node against both limits before its text is copied. A string of 100 bytes costs
  // 132, and the part after number 65536 is refused.
  void _Count1(size_t textBytes, size_t at) {
    if (++_built > kMaxValues) throw NrbfDecodeError("value has more than " + std::to_string(kMaxValues) + " parts", at);
    _builtBytes += kPartCost + textBytes;
    if (_builtBytes > kMaxDecodedBytes) {
      throw NrbfDecodeError("value would take more than " + std::to_string(kMaxDecodedBytes) + " bytes", at);
    }
  }

  SaveValue _BuildObject(size_t index, int depth) {
    const RawObject& obj = _objects[index];
    // Two objects that refer to each other would recurse without end; the depth limit turns that
    // into an error.
    if (depth > nrbf::kMaxNesting) {
      throw NrbfDecodeError("references nest deeper than " + std::to_string(nrbf::kMaxNesting) +
                                " (a reference cycle?)",
                            obj.offset);
    }
    if (obj.str) {
      _Count1(obj.str->size(), obj.offset);
      return SaveValue(*obj.str);
    }
    const ClassMeta& meta = _metas[obj.meta];
    // The class and member names count as text because each built object gets its own copy of
    // them.
    size_t nameBytes = meta.name.size();
    for (const std::string& name : meta.names) nameBytes += name.size();
    _Count1(nameBytes, obj.offset);
    std::vector<SaveMember> members;
    members.reserve(obj.values.size());
    for (size_t i = 0; i < obj.values.size(); ++i) {
      members.push_back({meta.names[i], _Build(obj.values[i], depth + 1, obj.offset)});
    }
    if (meta.system) {
      // Boxed primitives arrive as a system class with a single member and are unwrapped:
      // System.Int32 holding 7 becomes the plain int 7. The third check calls the matching Is<T>
      // through a member pointer. Other system classes match no entry and end as a SaveClass.
      for (auto [typeName, check] : {std::pair{"System.Int32", &SaveValue::Is<int32_t>},
                                     std::pair{"System.Single", &SaveValue::Is<float>},
                                     std::pair{"System.Boolean", &SaveValue::Is<bool>}}) {
        if (meta.name != typeName) continue;
        if (members.size() != 1 || members[0].name != nrbf::kBoxedMemberName || !(members[0].value.*check)()) {
          throw NrbfDecodeError(std::string(typeName) + " record must hold exactly one member m_value of its own type",
                                obj.offset);
        }
        return members[0].value;
      }
    } else if (members.size() == 1 && members[0].name == nrbf::kEnumMemberName && members[0].value.Is<int32_t>()) {
      // An enum is written as a library class with one Int32 member of a reserved name, so it is
      // recognised by that shape and keeps its type name.
      return SaveValue(SaveEnum{meta.name, members[0].value.As<int32_t>()});
    }
    return SaveValue(SaveClass{meta.name, std::move(members)});
  }

  std::span<const uint8_t> _in;
  size_t _pos = 0;
  // A deque, because _ReadClass holds a reference to a layout while nested members append more; a
  // vector could move it.
  std::deque<ClassMeta> _metas;
  std::vector<RawObject> _objects;
  // From object id to index in _objects.
  std::map<int32_t, size_t> _ids;
  // From object id to index in _metas; several ids may share one layout.
  std::map<int32_t, size_t> _metaOf;
  std::set<int32_t> _libraries;
  // Both totals run over the whole tree and are not lowered when a branch is finished.
  size_t _built = 0;
  size_t _builtBytes = 0;
};

}  // namespace

// Each call gets a fresh Reader, so calls share no state.
SaveValue DecodeNrbf(std::span<const uint8_t> bytes) { return Reader(bytes).Run(); }

}  // namespace persistence
