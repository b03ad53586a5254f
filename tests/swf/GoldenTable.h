#pragma once

#include <string>
#include <vector>

#include "platform/swf/TagRecords.h"

// One row per record: the typed record and its bytes, tag header included.
// The writer must produce exactly these bytes, and the reader must read them
// back into exactly this record.
struct GoldenRow {
    std::string name;
    swf::TagValue record;
    std::string hex;
};

const std::vector<GoldenRow>& goldenRows();
swf::Bytes fromHex(const std::string& hex);
std::string toHex(const swf::Bytes& bytes);
