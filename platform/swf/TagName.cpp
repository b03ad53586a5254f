/*
 * Names a tag code through a switch generated from SWF_TAG_TABLE; unlisted codes leave the switch
 * and get a numbered name.
 */
#include "platform/swf/TagName.h"

#include "platform/swf/TagCode.h"

namespace swf {

std::string tagName(uint16_t code) {
    switch (static_cast<TagCode>(code)) {
#define SWF_TAG_NAME_CASE(enumerator, value, name) \
    case TagCode::enumerator:                      \
        return name;
        SWF_TAG_TABLE(SWF_TAG_NAME_CASE)
#undef SWF_TAG_NAME_CASE
    }
    return "Tag " + std::to_string(code);
}

}  // namespace swf
