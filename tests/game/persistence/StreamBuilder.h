#pragma once
// Builds binary object streams field by field, for records no encoder of ours would write.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace persistence_test {

class StreamBuilder {
 public:
  StreamBuilder& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  StreamBuilder& U8s(std::initializer_list<uint8_t> vs) {
    bytes.insert(bytes.end(), vs);
    return *this;
  }
  StreamBuilder& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  StreamBuilder& F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return I32(static_cast<int32_t>(u));
  }
  // Length-prefixed string: 7 bits of length per byte, low group first.
  StreamBuilder& Str(const std::string& s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n != 0) b |= 0x80;
      bytes.push_back(b);
    } while (n != 0);
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBuilder& Header(int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
  StreamBuilder& Library(int32_t id, const std::string& name = "Game") { return U8(12).I32(id).Str(name); }
  StreamBuilder& End() { return U8(11); }
  // SystemClassWithMembersAndTypes "System.Int32" { m_value: Int32 } = v
  StreamBuilder& BoxedInt(int32_t id, int32_t v) {
    return U8(4).I32(id).Str("System.Int32").I32(1).Str("m_value").U8s({0, 8}).I32(v);
  }

  std::vector<uint8_t> bytes;
};

}  // namespace persistence_test
