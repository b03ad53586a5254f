#pragma once

#include "platform/swf/TagCode.h"
#include "platform/swf/TagRecords.h"
#include "tools/swfwriter/BitWriter.h"

namespace swf {

// Turns typed tag records into their bytes: the tag header (short form below
// 63 bytes of body) followed by the body.
class TagEncoder {
  public:
    static Bytes encode(const Tag& tag) { return encode(tag.value); }
    static Bytes encode(const TagValue& value);
    // The code a record is written under, from its kind and version.
    static uint16_t codeOf(const TagValue& value);
    static void actions(BitWriter& w, const std::vector<Action>& actions);
    static void filters(BitWriter& w, const std::vector<Filter>& filters);

  private:
    static void body(BitWriter& w, const TagValue& value);
    static void placeObject(BitWriter& w, const PlaceObject& p);
    static void placeObject1(BitWriter& w, const PlaceObject& p);
    static void placeFields(BitWriter& w, const PlaceObject& p);
    static void placeExtras(BitWriter& w, const PlaceObject& p);
    static void sprite(BitWriter& w, const DefineSprite& s);
    static void action(BitWriter& w, const Action& a);
    static void pushValue(BitWriter& w, const PushValue& v);
    static void bitsJpeg(BitWriter& w, const DefineBitsJpeg& j);
    static void lossless(BitWriter& w, const DefineBitsLossless& b);
    static void sceneData(BitWriter& w, const SceneAndFrameLabelData& d);
    static void videoStream(BitWriter& w, const DefineVideoStream& v);
};

}  // namespace swf
