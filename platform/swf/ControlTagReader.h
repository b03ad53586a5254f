#pragma once

#include "platform/swf/ByteReader.h"
#include "platform/swf/TagRecords.h"

namespace swf {

// Reads the tags that steer the timeline: placing, labels, actions, exports.
class ControlTagReader {
  public:
    static PlaceObject placeObject1(ByteReader& r);
    static PlaceObject placeObject(ByteReader& r, int version);
    static FrameLabel frameLabel(ByteReader& r);
    static std::vector<Action> actions(ByteReader& r);
    static std::vector<Filter> filters(ByteReader& r);
    static ExportAssets exportAssets(ByteReader& r);
    static SceneAndFrameLabelData sceneData(ByteReader& r);
    static DefineVideoStream videoStream(ByteReader& r);

  private:
    static void placeExtras(ByteReader& r, uint8_t flags2, PlaceObject& p);
    static Action action(uint8_t code, ByteReader& payload);
    static PushValue pushValue(ByteReader& r);
    static size_t filterSize(uint8_t type, ByteReader& r);
};

}  // namespace swf
