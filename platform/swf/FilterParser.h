#pragma once

#include "platform/swf/FilterRecords.h"
#include "platform/swf/TagRecords.h"

namespace swf {

// Reads the filters a placement keeps as bytes. A filter whose bytes are
// short or of an unknown kind is left out; the others stand.
class FilterParser {
  public:
    static FilterList parse(const std::vector<Filter>& raw);

  private:
    static FilterDef parseOne(const Filter& f);
};

}  // namespace swf
