#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "StreamBuilder.h"
#include "game/persistence/GamePersistenceStore.h"
#include "game/persistence/NrbfDecoder.h"
#include "game/persistence/NrbfEncoder.h"
#include "game/persistence/NrbfFormat.h"
#include "game/persistence/SaveRecords.h"

using namespace persistence;
using persistence_test::StreamBuilder;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Every stream starts with the SerializationHeader record: record type 0, root object id 1,
// header id -1 (no remoting headers), major version 1, minor version 0; integers are 32-bit
// little-endian.
const std::vector<uint8_t> kHeader = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// BinaryLibrary: record type 12, library id 2 (ids after the root's), then the library name as
// a length-prefixed string (length 59 = 0x3B fits one 7-bit group).
const std::vector<uint8_t> kLibrary = Concat(
    {{0x0C, 0x02, 0x00, 0x00, 0x00, 0x3B}, Bytes("Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")});

}  // namespace

// A boxed primitive root is a SystemClassWithMembersAndTypes record (type 4) of the boxed type
// with one member "m_value": object id 1, name, member count 1, member name, BinaryType
// Primitive (0), PrimitiveType (Int32 8, Single 11, Boolean 1), the value, MessageEnd (11).
TEST(NrbfEncoding, BoxedPrimitivesMatchTheFormatByteForByte) {
  const auto boxed = [](const std::string& type, uint8_t primitive, std::vector<uint8_t> value) {
    return Concat({kHeader, {0x04, 0x01, 0x00, 0x00, 0x00, static_cast<uint8_t>(type.size())}, Bytes(type),
                   {0x01, 0x00, 0x00, 0x00, 0x07}, Bytes("m_value"), {0x00, primitive}, value, {0x0B}});
  };
  EXPECT_EQ(EncodeNrbf(42), boxed("System.Int32", 0x08, {0x2A, 0x00, 0x00, 0x00}));
  EXPECT_EQ(EncodeNrbf(-1), boxed("System.Int32", 0x08, {0xFF, 0xFF, 0xFF, 0xFF}));
  // 1.5f = 0x3FC00000
  EXPECT_EQ(EncodeNrbf(1.5f), boxed("System.Single", 0x0B, {0x00, 0x00, 0xC0, 0x3F}));
  EXPECT_EQ(EncodeNrbf(true), boxed("System.Boolean", 0x01, {0x01}));
  EXPECT_EQ(EncodeNrbf(false), boxed("System.Boolean", 0x01, {0x00}));
  EXPECT_EQ(EncodeNrbf(42).size(), 54u);
}

// An enumeration is a ClassWithMembersAndTypes record (type 5) naming the enumeration, with
// the one member "value__" of its underlying type and the id of the library that defines it,
// which a BinaryLibrary record announces first.
TEST(NrbfEncoding, SceneIdIsAClassRecordWithValueMemberAndLibrary) {
  const auto expected = Concat({kHeader, kLibrary, {0x05, 0x01, 0x00, 0x00, 0x00, 0x07}, Bytes("SceneId"),
                                {0x01, 0x00, 0x00, 0x00, 0x07}, Bytes("value__"), {0x00, 0x08},
                                {0x02, 0x00, 0x00, 0x00},  // library id
                                {0x05, 0x00, 0x00, 0x00},  // Level05
                                {0x0B}});
  EXPECT_EQ(EncodeNrbf(SceneValue(5)), expected);
}

// Member names come first, then one BinaryType per member, then each member's additional
// information (here the PrimitiveType), then the library id, then the member values in order.
TEST(NrbfEncoding, RecordsListTheirMembersInDeclarationOrder) {
  const auto vector = Concat({kHeader, kLibrary, {0x05, 0x01, 0x00, 0x00, 0x00, 0x13}, Bytes("Vector3Serializable"),
                              {0x03, 0x00, 0x00, 0x00, 0x01, 'x', 0x01, 'y', 0x01, 'z'},
                              {0x00, 0x00, 0x00, 0x0B, 0x0B, 0x0B}, {0x02, 0x00, 0x00, 0x00},
                              {0x00, 0x00, 0xC0, 0x3F}, {0x00, 0x00, 0x00, 0xC0}, {0x00, 0x00, 0x00, 0x00},  // 1.5 -2 0
                              {0x0B}});
  EXPECT_EQ(EncodeNrbf(ToSaveValue(Vector3Serializable{1.5f, -2.0f, 0.0f})), vector);

  const auto item = Concat({kHeader, kLibrary, {0x05, 0x01, 0x00, 0x00, 0x00, 0x17}, Bytes("ItemStore.ItemStoreData"),
                            {0x03, 0x00, 0x00, 0x00, 0x11}, Bytes("itemStoreObjectId"), {0x0B}, Bytes("isPurshased"),
                            {0x0A}, Bytes("isSelected"), {0x00, 0x00, 0x00, 0x08, 0x01, 0x01},
                            {0x02, 0x00, 0x00, 0x00}, {0x07, 0x00, 0x00, 0x00, 0x01, 0x00}, {0x0B}});
  EXPECT_EQ(EncodeNrbf(ToSaveValue(ItemStoreData{7, true, false})), item);
}

// A member of a class type is declared BinaryType Class (4) with the class name and library
// id; its value is a MemberReference (9) to an object id, and the referenced record follows
// the referring object's members. The second object of a type reuses the first one's
// metadata through ClassWithId (1): object id, then the id of the object that carried it.
TEST(NrbfEncoding, NestedRecordsAreReferencedAndMetadataIsReused) {
  const SaveClass inner1{"Inner", {{"a", 2}}};
  const SaveClass inner2{"Inner", {{"a", 3}}};
  const SaveValue outer = SaveClass{"Outer", {{"p", inner1}, {"q", inner2}}};
  const auto expected = Concat({kHeader, kLibrary, {0x05, 0x01, 0x00, 0x00, 0x00, 0x05}, Bytes("Outer"),
                                {0x02, 0x00, 0x00, 0x00, 0x01, 'p', 0x01, 'q', 0x04, 0x04}, {0x05}, Bytes("Inner"),
                                {0x02, 0x00, 0x00, 0x00, 0x05}, Bytes("Inner"), {0x02, 0x00, 0x00, 0x00},
                                {0x02, 0x00, 0x00, 0x00},                          // Outer's library
                                {0x09, 0x03, 0x00, 0x00, 0x00},                    // p -> object 3
                                {0x09, 0x04, 0x00, 0x00, 0x00},                    // q -> object 4
                                {0x05, 0x03, 0x00, 0x00, 0x00, 0x05}, Bytes("Inner"),
                                {0x01, 0x00, 0x00, 0x00, 0x01, 'a', 0x00, 0x08, 0x02, 0x00, 0x00, 0x00},
                                {0x02, 0x00, 0x00, 0x00},                          // a = 2
                                {0x01, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00},  // object 4 as 3
                                {0x03, 0x00, 0x00, 0x00},                          // a = 3
                                {0x0B}});
  EXPECT_EQ(EncodeNrbf(outer), expected);
}

TEST(NrbfEncoding, LongStringsUseSeveralLengthGroups) {
  for (size_t n : {127u, 128u, 16383u, 16384u, 70000u}) {
    const std::string s(n, 'q');
    const std::vector<uint8_t> bytes = EncodeNrbf(SaveValue(s));
    // header, type 6, object id, then the length prefix
    const size_t groups = n < 128 ? 1 : n < 16384 ? 2 : 3;
    EXPECT_EQ(bytes.size(), 17 + 1 + 4 + groups + n + 1) << n;
    EXPECT_EQ(bytes[22], static_cast<uint8_t>((n & 0x7F) | (n >= 128 ? 0x80 : 0))) << n;
    EXPECT_EQ(DecodeNrbf(bytes), SaveValue(s)) << n;
  }
}

TEST(NrbfEncoding, ANullRootCannotBeWritten) { EXPECT_THROW(EncodeNrbf(SaveValue(SaveNull{})), NrbfEncodeError); }

TEST(NrbfRoundTrip, EveryStoredTypeComesBackEqual) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<SaveValue> values = {
      0, 1, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
      0.0f, -0.0f, 1e-45f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(), nan,
      true, false,
      SceneValue(0), SceneValue(1), SceneValue(63),
      ToSaveValue(Vector3Serializable{}), ToSaveValue(Vector3Serializable{-3.25f, 1e6f, 0}),
      ToSaveValue(ItemStoreData{}), ToSaveValue(ItemStoreData{-5, true, true}),
      legacy::ToSaveValue(legacy::GameData{12, {1, 2, 0}, 99.5f, 3}),
      SaveValue("plain text"), SaveValue(std::string()),
      SaveClass{"Empty", {}},
      SaveClass{"Mixed.State",
                {{"name", "door"}, {"nothing", SaveNull{}}, {"scene", SceneValue(4)}, {"note", "door"},
                 {"boxed", SaveClass{"System.Version", {{"m_Major", 1}}}},
                 {"where", ToSaveValue(Vector3Serializable{1, 2, 3})},
                 {"again", ToSaveValue(Vector3Serializable{4, 5, 6})}}},
  };
  for (const SaveValue& v : values) {
    SCOPED_TRACE(v.TypeName());
    EXPECT_EQ(DecodeNrbf(EncodeNrbf(v)), v);
  }
}

TEST(NrbfRoundTrip, NestingUpToTheCapIsWrittenAndRead) {
  SaveValue v = 1;
  for (int i = 0; i < nrbf::kMaxNesting / 2; ++i) v = SaveClass{"Box", {{"inner", v}}};
  EXPECT_EQ(DecodeNrbf(EncodeNrbf(v)), v);
}

// Forms a standard writer may use that our encoder does not.
TEST(NrbfDecoding, AcceptsTheOtherRecordFormsOfTheFormat) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    SaveValue expected;
  };
  const SaveValue vector = ToSaveValue(Vector3Serializable{1, 2, 3});
  const std::vector<Case> cases = {
      {"ClassWithMembers with typed primitives",
       StreamBuilder().Header().Library(2).U8(3).I32(1).Str("Vector3Serializable").I32(3).Str("x").Str("y").Str("z")
           .I32(2).U8s({8, 11}).F32(1).U8s({8, 11}).F32(2).U8s({8, 11}).F32(3).End().bytes,
       vector},
      {"SystemClassWithMembers",
       StreamBuilder().Header().U8(2).I32(1).Str("System.Int32").I32(1).Str("m_value").U8s({8, 8}).I32(77).End().bytes,
       77},
      {"root id other than 1, library id other than 2",
       StreamBuilder().Header(9).Library(-4).U8(5).I32(9).Str("SceneId").I32(1).Str("value__").U8s({0, 8}).I32(-4)
           .I32(3).End().bytes,
       SceneValue(3)},
      {"forward reference to a top-level object, inline string, null",
       StreamBuilder().Header().Library(2).U8(5).I32(1).Str("Holder").I32(3).Str("v").Str("s").Str("n")
           .U8s({4, 1, 2}).Str("Vector3Serializable").I32(2).I32(2)
           .U8(9).I32(5).U8(6).I32(6).Str("hi").U8(10)
           .U8(5).I32(5).Str("Vector3Serializable").I32(3).Str("x").Str("y").Str("z").U8s({0, 0, 0, 11, 11, 11}).I32(2)
           .F32(1).F32(2).F32(3).End().bytes,
       SaveClass{"Holder", {{"v", vector}, {"s", "hi"}, {"n", SaveNull{}}}}},
      {"inline nested record after a library in member position, metadata reused",
       StreamBuilder().Header().Library(2).U8(5).I32(1).Str("Pair").I32(2).Str("a").Str("b").U8s({4, 4})
           .Str("P").I32(3).Str("P").I32(3).I32(2)
           .Library(3, "Other").U8(5).I32(-5).Str("P").I32(1).Str("k").U8s({0, 1}).I32(3).U8(1)
           .U8(1).I32(-6).I32(-5).U8(0).End().bytes,
       SaveClass{"Pair", {{"a", SaveClass{"P", {{"k", true}}}}, {"b", SaveClass{"P", {{"k", false}}}}}}},
      {"string member given by reference to an earlier string",
       StreamBuilder().Header().Library(2).U8(5).I32(1).Str("T").I32(2).Str("a").Str("b").U8s({1, 1}).I32(2)
           .U8(6).I32(3).Str("same").U8(9).I32(3).End().bytes,
       SaveClass{"T", {{"a", "same"}, {"b", "same"}}}},
      {"boxed values in object members", 
       StreamBuilder().Header().Library(2).U8(5).I32(1).Str("T").I32(2).Str("i").Str("f").U8s({2, 2}).I32(2)
           .U8(9).I32(3).U8s({8, 11}).F32(0.5f).BoxedInt(3, 8).End().bytes,
       SaveClass{"T", {{"i", 8}, {"f", 0.5f}}}},
      {"any non-zero byte is true", 
       StreamBuilder().Header().U8(4).I32(1).Str("System.Boolean").I32(1).Str("m_value").U8s({0, 1, 0x80}).End().bytes,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      EXPECT_EQ(DecodeNrbf(c.bytes), c.expected);
    } catch (const NrbfDecodeError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}
