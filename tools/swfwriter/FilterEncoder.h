#pragma once

#include "platform/swf/FilterRecords.h"
#include "platform/swf/TagRecords.h"

namespace swf {

// Makes a placement's filter bytes from a typed filter, as FilterParser
// reads them back.
class FilterEncoder {
  public:
    static Filter encode(const FilterDef& f);
};

}  // namespace swf
