/*
 * Feeds the decoder streams that are malformed, cut short, bit-flipped or built to expand
 * enormously, and requires a value or an NrbfDecodeError with a usable message and offset. Small
 * helpers assemble the streams record by record with StreamBuilder, which allows forms the encoder
 * would not write. The truncation and bit-flip tests start from real encoder output instead. The
 * last test keeps the limits honest from the other side: moderate sharing must still decode.
 */
#include <gtest/gtest.h>

#include "StreamBuilder.h"
#include "game/persistence/NrbfDecoder.h"
#include "game/persistence/NrbfEncoder.h"
#include "game/persistence/SaveRecords.h"

using namespace persistence;
using persistence_test::StreamBuilder;

namespace {

StreamBuilder H(int32_t rootId = 1) { return StreamBuilder().Header(rootId); }

// ClassWithMembersAndTypes id 1 "T" with `count` members of the given binary types, no extra info.
StreamBuilder& ClassHead(StreamBuilder& b, int32_t id, const std::string& name, std::vector<std::string> members,
                         std::vector<uint8_t> types) {
  // The caller continues where this stops: first any additional information the member types need,
  // then the library id, then the values. Types 1 (string) and 2 (object) need none, so their
  // callers append the library id at once. Nothing here checks that `members` and `types` have the
  // same length.
  b.U8(5).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
  for (const auto& m : members) b.Str(m);
  for (uint8_t t : types) b.U8(t);
  return b;
}

// Builds objects nested by value rather than by reference: each Box is followed directly by the
// record that fills its one member, so the decoder is still inside every outer Box when it reaches
// the next. The boxed integer fills the innermost one and takes the next free id.
std::vector<uint8_t> DeepInline(int levels) {
  StreamBuilder b = H();
  b.Library(2);
  for (int i = 0; i < levels; ++i) {
    b.U8(5).I32(i + 1).Str("Box").I32(1).Str("inner").U8(2).I32(2);  // one object-typed member
  }
  b.BoxedInt(levels + 1, 0);
  return b.End().bytes;
}

// Each object references the next one twice, so the tree doubles with every level.
std::vector<uint8_t> DoublingShares(int levels) {
  StreamBuilder b = H();
  b.Library(2);
  for (int i = 1; i <= levels; ++i) {
    b.U8(5).I32(i).Str("Node").I32(2).Str("l").Str("r").U8s({2, 2}).I32(2);
    // Node 1 leads to two uses of node 2, four of node 3 and so on, so 40 levels expand to 2^40
    // leaves from a stream of only 41 objects. A limit on the stream's size or on nesting depth
    // would not stop this.
    b.U8(9).I32(i + 1).U8(9).I32(i + 1);
  }
  b.BoxedInt(levels + 1, 0);
  return b.End().bytes;
}

// One long string, then `refs` string members that all refer back to it: a small stream
// whose value holds the string `refs` + 1 times.
std::vector<uint8_t> SharedLongString(size_t length, int refs) {
  StreamBuilder b = H();
  b.Library(2);
  std::vector<std::string> names;
  for (int i = 0; i <= refs; ++i) names.push_back("m" + std::to_string(i));
  // There are `refs` + 1 names, since the first member holds the string itself. Type 1 marks each
  // member as a string, and the 2 is the library id.
  ClassHead(b, 1, "T", names, std::vector<uint8_t>(names.size(), 1)).I32(2);
  b.U8(6).I32(3).Str(std::string(length, 'x'));
  for (int i = 0; i < refs; ++i) b.U8(9).I32(3);
  return b.End().bytes;
}

struct BadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* message;  // part of the error text
};

}  // namespace

TEST(NrbfHostile, MalformedStreamsGiveADecodeErrorNamingTheFault) {
  // Objects 1 and 3 refer to each other. Both ids exist, so this is not a dangling reference and
  // shows up only when references are followed.
  StreamBuilder cycle = H();
  cycle.Library(2);
  ClassHead(cycle, 1, "A", {"b"}, {2}).I32(2).U8(9).I32(3);
  ClassHead(cycle, 3, "B", {"a"}, {2}).I32(2).U8(9).I32(1);
  cycle.End();

  // The type name promises an Int32, but the member is declared with primitive code 1, a Boolean.
  StreamBuilder wrongMember = H();
  wrongMember.U8(4).I32(1).Str("System.Int32").I32(1).Str("m_value").U8s({0, 1, 1}).End();

  // Many streams stop right after the faulty field, so the fault must be reported before more is
  // read. Length prefixes carry 7 bits per byte, low group first: FF FF FF FF 07 gives 0x7FFFFFFF,
  // a valid length far beyond the stream, while a last byte of 7F needs more than 31 bits. The
  // shared string case asks for 1001 copies of 65536 bytes, 65601536 in all, against a bound of
  // 16777216.
  const std::vector<BadCase> cases = {
      {"empty", {}, "empty stream"},
      {"no header", StreamBuilder().BoxedInt(1, 1).End().bytes, "SerializationHeader"},
      {"version 2.0", StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).End().bytes, "version 2.0"},
      {"header only", H().bytes, "stream ends early"},
      {"no MessageEnd", H().BoxedInt(1, 5).bytes, "stream ends early"},
      {"unknown record type", H().U8(0x20).bytes, "unknown record type 32"},
      {"record type 19", H().U8(19).bytes, "unknown record type 19"},
      {"array record", H().U8(15).I32(1).I32(1).U8(8).I32(0).End().bytes, "unsupported record type ArraySinglePrimitive"},
      {"method call", H().U8(21).bytes, "unsupported record type MethodCall"},
      {"second header", H().Header().bytes, "unsupported record type SerializationHeader"},
      {"huge string length", H().U8(6).I32(1).U8s({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).bytes, "exceeds"},
      {"string length past 31 bits", H().U8(6).I32(1).U8s({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).bytes, "too long"},
      {"huge member count", H().U8(4).I32(1).Str("System.Int32").I32(0x7FFFFFFF).bytes, "member count"},
      {"negative member count", H().U8(4).I32(1).Str("System.Int32").I32(-1).bytes, "member count -1"},
      {"invalid binary type", H().U8(4).I32(1).Str("X").I32(1).Str("m").U8(9).bytes, "invalid member type code 9"},
      {"invalid primitive code", H().U8(4).I32(1).Str("X").I32(1).Str("m").U8s({0, 4}).bytes, "invalid primitive type code 4"},
      {"primitive string code", H().U8(4).I32(1).Str("X").I32(1).Str("m").U8s({0, 18}).bytes, "invalid primitive type code 18"},
      {"unsupported primitive", H().U8(4).I32(1).Str("X").I32(1).Str("m").U8s({0, 6}).bytes, "unsupported primitive type Double"},
      {"boxed int holding a bool", wrongMember.bytes, "System.Int32 record must hold"},
      {"boxed int with a renamed member",
       H().U8(4).I32(1).Str("System.Int32").I32(1).Str("value").U8s({0, 8}).I32(1).End().bytes, "must hold"},
      {"unknown library", H().U8(5).I32(1).Str("SceneId").I32(1).Str("value__").U8s({0, 8}).I32(7).bytes, "library 7"},
      {"library twice", H().Library(2).Library(2).bytes, "library id 2 appears twice"},
      {"unknown metadata", H().U8(1).I32(1).I32(4).bytes, "metadata of object 4"},
      {"object id twice", H().BoxedInt(1, 1).U8(6).I32(1).Str("x").End().bytes, "object id 1 appears twice"},
      {"root missing", H(3).BoxedInt(1, 1).End().bytes, "root object 3"},
      {"dangling reference", [] {
         // ClassHead takes its builder by non-const reference, so it needs a named one and cannot
         // be chained onto the temporary from H().
         StreamBuilder b = H();
         b.Library(2);
         return ClassHead(b, 1, "T", {"m"}, {2}).I32(2).U8(9).I32(42).End().bytes;
       }(), "object 42"},
      {"reference cycle", cycle.bytes, "reference cycle"},
      {"inline nesting", DeepInline(1000), "nest deeper than 64"},
      {"doubling shared references", DoublingShares(40), "more than 65536 parts"},
      {"long string shared a thousand times", SharedLongString(64 << 10, 1000), "more than 16777216 bytes"},
      {"trailing bytes", H().BoxedInt(1, 1).End().U8s({0, 0}).bytes, "2 unexpected bytes after MessageEnd"},
      {"MessageEnd as a member", [] {
         StreamBuilder b = H();
         b.Library(2);
         return ClassHead(b, 1, "T", {"m"}, {2}).I32(2).End().bytes;
       }(), "MessageEnd is not allowed here"},
      {"null root", H().U8(10).End().bytes, "ObjectNull is not allowed here"},
      {"typed primitive at the top", H().U8s({8, 8}).I32(1).End().bytes, "MemberPrimitiveTyped is not allowed here"},
      {"reference at the top", H().U8(9).I32(1).End().bytes, "MemberReference is not allowed here"},
      {"string in a class-typed member", [] {
         StreamBuilder b = H();
         b.Library(2);
         // Type 4 carries a class name and library id as additional information, hence "C" and the
         // first 2; the second 2 is the library of "T" itself.
         ClassHead(b, 1, "T", {"m"}, {4}).Str("C").I32(2).I32(2);
         return b.U8(6).I32(2).Str("s").End().bytes;
       }(), "BinaryObjectString is not allowed here"},
      {"record in a string member", [] {
         StreamBuilder b = H();
         b.Library(2);
         return ClassHead(b, 1, "T", {"m"}, {1}).I32(2).BoxedInt(2, 1).End().bytes;
       }(), "SystemClassWithMembersAndTypes is not allowed here"},
      {"typed primitive in a string member", [] {
         StreamBuilder b = H();
         b.Library(2);
         return ClassHead(b, 1, "T", {"m"}, {1}).I32(2).U8s({8, 8}).I32(1).End().bytes;
       }(), "MemberPrimitiveTyped is not allowed here"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeNrbf(c.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const NrbfDecodeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(" at offset "), std::string::npos) << e.what();
      // Equality is allowed because a stream that ends early fails at its end; for the empty
      // stream the only offset accepted is 0.
      EXPECT_LE(e.offset(), c.bytes.size());
    }
  }
}

TEST(NrbfHostile, OffsetsPointAtTheFaultyField) {
  try {
    // The expected offset is where the five-byte length prefix starts, not where reading it ended,
    // which would be 27.
    DecodeNrbf(H().U8(6).I32(1).U8s({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).bytes);
    FAIL();
  } catch (const NrbfDecodeError& e) {
    EXPECT_EQ(e.offset(), 22u);  // header 17, record type 1, object id 4
  }
  try {
    DecodeNrbf(H().U8(0x20).bytes);
    FAIL();
  } catch (const NrbfDecodeError& e) {
    EXPECT_EQ(e.offset(), 17u);
  }
}

TEST(NrbfHostile, EveryTruncationOfEveryStoredTypeFails) {
  const std::vector<SaveValue> values = {5, 2.5f, true, SceneValue(9), ToSaveValue(Vector3Serializable{1, 2, 0}),
                                         ToSaveValue(ItemStoreData{3, true, false})};
  for (const SaveValue& v : values) {
    const std::vector<uint8_t> full = EncodeNrbf(v);
    // The longest prefix tried lacks only the MessageEnd byte, and even that must fail although
    // the value is complete.
    for (size_t n = 0; n < full.size(); ++n) {
      EXPECT_THROW(DecodeNrbf(std::span(full).first(n)), NrbfDecodeError) << v.TypeName() << " " << n;
    }
  }
}

// A flipped bit either still decodes (there is no checksum) or fails with a decode error;
// nothing else may happen. Flips in structure, not in values, must be caught.
TEST(NrbfHostile, EveryBitFlipDecodesOrFailsCleanly) {
  const std::vector<SaveValue> values = {5, ToSaveValue(Vector3Serializable{1, 2, 0}),
                                         ToSaveValue(ItemStoreData{3, true, false}), SceneValue(4)};
  for (const SaveValue& v : values) {
    const std::vector<uint8_t> full = EncodeNrbf(v);
    for (size_t bit = 0; bit < full.size() * 8; ++bit) {
      std::vector<uint8_t> bytes = full;
      // Bit 11, for example, is bit 3 of byte 1.
      bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      try {
        DecodeNrbf(bytes);
      } catch (const NrbfDecodeError&) {
      } catch (const std::exception& e) {
        ADD_FAILURE() << v.TypeName() << " bit " << bit << ": " << e.what();
      }
    }
    // The record type byte after the header, and MessageEnd, are structure.
    std::vector<uint8_t> bytes = full;
    // This turns 0x0B into 0x0A, the ObjectNull record, which is not allowed at the top level.
    bytes.back() ^= 0x01;
    EXPECT_THROW(DecodeNrbf(bytes), NrbfDecodeError);
  }
}

TEST(NrbfHostile, SharedStringsDecodeUpToTheByteBound) {
  // The expanded strings take 101 * 1024 = 103424 bytes, well under the bound that the 64 KiB case
  // exceeds.
  const SaveValue value = DecodeNrbf(SharedLongString(1 << 10, 100));
  ASSERT_TRUE(value.Is<SaveClass>());
  const SaveClass& c = value.As<SaveClass>();
  ASSERT_EQ(c.members.size(), 101u);
  // The last member was stored as a reference, so this compares the text it resolved to.
  EXPECT_EQ(c.members.back().value, SaveValue(std::string(1 << 10, 'x')));
}
