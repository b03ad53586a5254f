#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace swf::avm1 {

// One action record within a block of bytes.
struct DecodedAction {
    uint8_t code = 0;
    size_t payload = 0;  // where its payload starts
    size_t length = 0;   // of the payload
    size_t next = 0;     // the following action
};

// Splits action bytes into records, each checked to lie inside the block.
class ActionDecoder {
  public:
    // False when no whole record starts at `pc` before `end`.
    static bool decode(const std::vector<uint8_t>& code, size_t pc, size_t end, DecodedAction& out);
};

// Reads the fields of one payload; reading past its end yields zeros and
// empty strings and marks the reader bad.
class PayloadReader {
  public:
    PayloadReader(const std::vector<uint8_t>& code, const DecodedAction& a)
        : code_(code), pos_(a.payload), end_(a.payload + a.length) {}
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    double f64();  // the format's word-swapped double
    float f32();
    QString string(int version);
    bool atEnd() const { return pos_ >= end_; }
    bool bad() const { return bad_; }
    size_t position() const { return pos_; }

  private:
    const std::vector<uint8_t>& code_;
    size_t pos_;
    size_t end_;
    bool bad_ = false;
};

}  // namespace swf::avm1
