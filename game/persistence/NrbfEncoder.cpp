/*
 * Turns a SaveValue tree into stream bytes in one pass over a work queue. The root is written
 * first; a class or enumeration held by a member is written as a reference and queued, so its
 * record comes after the object that refers to it. Object and library ids come from one counter,
 * and the first layout seen for each type name is remembered so that later objects with it can
 * point back instead of repeating it.
 */
#include "game/persistence/NrbfEncoder.h"

#include <bit>
#include <deque>
#include <map>

#include "game/persistence/NrbfFormat.h"

namespace persistence {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Decides the record kind and whether a library id is needed. The dot counts: "System.Int32"
// matches, "SystemInfo" does not.
bool _IsSystemType(const std::string& typeName) { return typeName.starts_with("System."); }

// How one member is declared in a class record's member type information.
struct MemberDecl {
  BinaryType binaryType;
  // Written only when binaryType is Primitive; className matters only for the two class kinds.
  PrimitiveType primitive = PrimitiveType::Null;
  std::string className;
  bool operator==(const MemberDecl&) const = default;
};

// The layout of a class record, with names and decls parallel by index. Equality covers order,
// names and types, so any difference forces a full record.
struct Signature {
  std::vector<std::string> names;
  std::vector<MemberDecl> decls;
  bool operator==(const Signature&) const = default;
};

class Writer {
 public:
  explicit Writer(const std::string& libraryName) : _libraryName(libraryName) {}

  // Works once per Writer, because the buffer is moved out and the ids and metadata are not reset.
  std::vector<uint8_t> Run(const SaveValue& root) {
    if (root.Is<SaveNull>()) throw NrbfEncodeError("a null value cannot be the root of a record");
    const int32_t rootId = _nextId++;
    _U8(RecordType::SerializedStreamHeader);
    _I32(rootId);
    _I32(-1);  // header id: no remoting headers
    _I32(1);   // major version
    _I32(0);   // minor version
    _WriteObject(rootId, root, 0);
    while (!_pending.empty()) {
      // Copied out before the pop, which destroys the queued element.
      auto [id, value, depth] = _pending.front();
      _pending.pop_front();
      _WriteObject(id, *value, depth);
    }
    _U8(RecordType::MessageEnd);
    return std::move(_out);
  }

 private:
  struct Pending {
    int32_t id;
    // Points into the tree passed to Run, which must stay alive and unchanged until the queue is
    // empty.
    const SaveValue* value;
    int depth;
  };

  void _U8(uint8_t v) { _out.push_back(v); }
  void _U8(RecordType v) { _out.push_back(static_cast<uint8_t>(v)); }
  void _U8(BinaryType v) { _out.push_back(static_cast<uint8_t>(v)); }
  void _U8(PrimitiveType v) { _out.push_back(static_cast<uint8_t>(v)); }
  // Least significant byte first, whatever the host's byte order: 1 becomes 01 00 00 00.
  void _I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) _out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void _F32(float v) { _I32(std::bit_cast<int32_t>(v)); }
  // Prefixes the byte length in groups of seven bits, lowest first, with the high bit set while
  // more follow. A length of 300 gives AC 02; an empty string gives a single 00.
  void _String(const std::string& s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n != 0) b |= 0x80;
      _out.push_back(b);
    } while (n != 0);
    _out.insert(_out.end(), s.begin(), s.end());
  }

  // Emits the library record on first use, so it must be called before any byte of the class
  // record that names the id.
  int32_t _Library() {
    if (_libraryId == 0) {
      _libraryId = _nextId++;
      _U8(RecordType::BinaryLibrary);
      _I32(_libraryId);
      _String(_libraryName);
    }
    return _libraryId;
  }

  // The declared type follows the value held now, so a member that is null in one object and a
  // string in another gives two different signatures for the same type name.
  static MemberDecl _Declare(const SaveValue& v) {
    if (v.Is<int32_t>()) return {BinaryType::Primitive, PrimitiveType::Int32, {}};
    if (v.Is<float>()) return {BinaryType::Primitive, PrimitiveType::Single, {}};
    if (v.Is<bool>()) return {BinaryType::Primitive, PrimitiveType::Boolean, {}};
    if (v.Is<std::string>()) return {BinaryType::String, PrimitiveType::Null, {}};
    if (const SaveClass* c = v.TryAs<SaveClass>()) {
      if (_IsSystemType(c->typeName)) return {BinaryType::SystemClass, PrimitiveType::Null, c->typeName};
      return {BinaryType::Class, PrimitiveType::Null, c->typeName};
    }
    // A boxed enumeration or null in a member is an object-typed field.
    return {BinaryType::Object, PrimitiveType::Null, {}};
  }

  // Plain numbers, booleans and strings arrive here only as the root, since members of those types
  // are written inline. The root has depth 0, so depth 64 is still accepted and 65 throws.
  void _WriteObject(int32_t id, const SaveValue& v, int depth) {
    if (depth > nrbf::kMaxNesting) throw NrbfEncodeError("value nests deeper than the stream format allows");
    if (const auto* i = v.TryAs<int32_t>()) {
      _WriteBoxed(id, "System.Int32", PrimitiveType::Int32);
      _I32(*i);
    } else if (const auto* f = v.TryAs<float>()) {
      _WriteBoxed(id, "System.Single", PrimitiveType::Single);
      _F32(*f);
    } else if (const auto* b = v.TryAs<bool>()) {
      _WriteBoxed(id, "System.Boolean", PrimitiveType::Boolean);
      _U8(*b ? 1 : 0);
    } else if (const auto* s = v.TryAs<std::string>()) {
      _U8(RecordType::BinaryObjectString);
      _I32(id);
      _String(*s);
    } else if (const auto* e = v.TryAs<SaveEnum>()) {
      // The value is always declared and written as a 32-bit integer.
      Signature sig{{nrbf::kEnumMemberName}, {{BinaryType::Primitive, PrimitiveType::Int32, {}}}};
      _WriteClassHeader(id, e->typeName, sig);
      _I32(e->value);
    } else if (const auto* c = v.TryAs<SaveClass>()) {
      Signature sig;
      for (const SaveMember& m : c->members) {
        sig.names.push_back(m.name);
        sig.decls.push_back(_Declare(m.value));
      }
      _WriteClassHeader(id, c->typeName, sig);
      // Values carry no names, so they must follow in the same order as the signature built above.
      for (const SaveMember& m : c->members) _WriteMemberValue(m.value, depth);
    } else {
      throw NrbfEncodeError("a null value cannot be written as an object");
    }
  }

  // Writes only the header; the caller must append the raw value straight after it.
  void _WriteBoxed(int32_t id, const char* typeName, PrimitiveType type) {
    Signature sig{{nrbf::kBoxedMemberName}, {{BinaryType::Primitive, type, {}}}};
    _WriteClassHeader(id, typeName, sig);
  }

  // Writes the record that opens an object: a full class record the first time a type is
  // seen, ClassWithId pointing back at that metadata afterwards.
  void _WriteClassHeader(int32_t id, const std::string& typeName, const Signature& sig) {
    auto seen = _metadata.find(typeName);
    if (seen != _metadata.end() && seen->second.second == sig) {
      _U8(RecordType::ClassWithId);
      _I32(id);
      _I32(seen->second.first);
      return;
    }
    const bool system = _IsSystemType(typeName);
    bool needsLibrary = !system;
    // A system class also needs the library when a member is a game class, because that member's
    // type information carries the library id.
    for (const MemberDecl& d : sig.decls) needsLibrary |= d.binaryType == BinaryType::Class;
    const int32_t library = needsLibrary ? _Library() : 0;

    _U8(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    _I32(id);
    _String(typeName);
    _I32(static_cast<int32_t>(sig.names.size()));
    for (const std::string& n : sig.names) _String(n);
    // All the type codes come first, then the extra information in the same member order. String
    // and Object members have none.
    for (const MemberDecl& d : sig.decls) _U8(d.binaryType);
    for (const MemberDecl& d : sig.decls) {
      if (d.binaryType == BinaryType::Primitive) {
        _U8(d.primitive);
      } else if (d.binaryType == BinaryType::SystemClass) {
        _String(d.className);
      } else if (d.binaryType == BinaryType::Class) {
        _String(d.className);
        _I32(library);
      }
    }
    if (!system) _I32(library);
    // Only the first layout of a type is kept. If object 1 has layout A and object 3 has layout B,
    // a later A refers back to 1, while each later B is written in full again.
    if (seen == _metadata.end()) _metadata.emplace(typeName, std::make_pair(id, sig));
  }

  // Numbers and booleans are bare bytes, since the class metadata already gives their type.
  // Strings, nulls and references need a record code of their own.
  void _WriteMemberValue(const SaveValue& v, int depth) {
    if (const auto* i = v.TryAs<int32_t>()) {
      _I32(*i);
    } else if (const auto* f = v.TryAs<float>()) {
      _F32(*f);
    } else if (const auto* b = v.TryAs<bool>()) {
      _U8(*b ? 1 : 0);
    } else if (const auto* s = v.TryAs<std::string>()) {
      _U8(RecordType::BinaryObjectString);
      // Each string takes a fresh id, even when its text repeats an earlier one.
      _I32(_nextId++);
      _String(*s);
    } else if (v.Is<SaveNull>()) {
      _U8(RecordType::ObjectNull);
    } else {
      // Objects referenced from a member follow the object that refers to them.
      const int32_t id = _nextId++;
      _U8(RecordType::MemberReference);
      _I32(id);
      _pending.push_back({id, &v, depth + 1});
    }
  }

  // Held by reference, so the caller's string must outlive the Writer.
  const std::string& _libraryName;
  std::vector<uint8_t> _out;
  int32_t _nextId = 1;
  // Zero means not yet written; real ids start at 1.
  int32_t _libraryId = 0;
  // Type name to the id of its first full record and that record's layout.
  std::map<std::string, std::pair<int32_t, Signature>> _metadata;
  std::deque<Pending> _pending;
};

}  // namespace

std::vector<uint8_t> EncodeNrbf(const SaveValue& value, const std::string& libraryName) {
  return Writer(libraryName).Run(value);
}

}  // namespace persistence
