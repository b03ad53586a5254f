#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/swf/ShapeRecords.h"
#include "platform/swf/SoundRecords.h"

namespace swf {

using Bytes = std::vector<uint8_t>;

struct End {
    bool operator==(const End&) const = default;
};
struct ShowFrame {
    bool operator==(const ShowFrame&) const = default;
};
struct SetBackgroundColor {
    Rgba color;  // stored as RGB
    bool operator==(const SetBackgroundColor&) const = default;
};

struct Filter {
    uint8_t type = 0;
    Bytes data;  // kept as read; FilterParser reads them for drawing
    bool operator==(const Filter&) const = default;
};

// PlaceObject 1..3. Version 1 always has a character and a matrix.
struct PlaceObject {
    uint8_t version = 2;
    uint16_t depth = 0;
    bool move = false;
    std::optional<uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<uint16_t> clipDepth;
    std::optional<std::string> className;        // version 3
    std::optional<std::vector<Filter>> filters;  // version 3
    std::optional<uint8_t> blendMode;            // version 3
    std::optional<uint8_t> cacheAsBitmap;        // version 3
    std::optional<uint8_t> visible;              // version 3
    std::optional<Rgba> backgroundColor;         // version 3
    std::optional<Bytes> clipActions;            // kept raw: event handlers are not run
    bool operator==(const PlaceObject&) const = default;
};

struct RemoveObject {
    uint8_t version = 2;
    uint16_t characterId = 0;  // version 1
    uint16_t depth = 0;
    bool operator==(const RemoveObject&) const = default;
};

struct FrameLabel {
    std::string name;
    bool anchor = false;
    bool operator==(const FrameLabel&) const = default;
};

enum class ActionCode : uint8_t {
    NextFrame = 0x04,
    PreviousFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    ToggleQuality = 0x08,
    StopSounds = 0x09,
    Add = 0x0A,
    Subtract = 0x0B,
    Multiply = 0x0C,
    Divide = 0x0D,
    Equals = 0x0E,
    Less = 0x0F,
    And = 0x10,
    Or = 0x11,
    Not = 0x12,
    StringEquals = 0x13,
    StringLength = 0x14,
    StringExtract = 0x15,
    Pop = 0x17,
    ToInteger = 0x18,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    SetTarget2 = 0x20,
    StringAdd = 0x21,
    GetProperty = 0x22,
    SetProperty = 0x23,
    CloneSprite = 0x24,
    RemoveSprite = 0x25,
    Trace = 0x26,
    StartDrag = 0x27,
    EndDrag = 0x28,
    StringLess = 0x29,
    Throw = 0x2A,
    CastOp = 0x2B,
    ImplementsOp = 0x2C,
    RandomNumber = 0x30,
    MBStringLength = 0x31,
    CharToAscii = 0x32,
    AsciiToChar = 0x33,
    GetTime = 0x34,
    MBStringExtract = 0x35,
    MBCharToAscii = 0x36,
    MBAsciiToChar = 0x37,
    Delete = 0x3A,
    Delete2 = 0x3B,
    DefineLocal = 0x3C,
    CallFunction = 0x3D,
    Return = 0x3E,
    Modulo = 0x3F,
    NewObject = 0x40,
    DefineLocal2 = 0x41,
    InitArray = 0x42,
    InitObject = 0x43,
    TypeOf = 0x44,
    TargetPath = 0x45,
    Enumerate = 0x46,
    Add2 = 0x47,
    Less2 = 0x48,
    Equals2 = 0x49,
    ToNumber = 0x4A,
    ToString = 0x4B,
    PushDuplicate = 0x4C,
    StackSwap = 0x4D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    Increment = 0x50,
    Decrement = 0x51,
    CallMethod = 0x52,
    NewMethod = 0x53,
    InstanceOf = 0x54,
    Enumerate2 = 0x55,
    BitAnd = 0x60,
    BitOr = 0x61,
    BitXor = 0x62,
    BitLShift = 0x63,
    BitRShift = 0x64,
    BitURShift = 0x65,
    StrictEquals = 0x66,
    Greater = 0x67,
    StringGreater = 0x68,
    Extends = 0x69,
    GotoFrame = 0x81,
    GetURL = 0x83,
    StoreRegister = 0x87,
    ConstantPool = 0x88,
    WaitForFrame = 0x8A,
    SetTarget = 0x8B,
    GotoLabel = 0x8C,
    WaitForFrame2 = 0x8D,
    DefineFunction2 = 0x8E,
    Try = 0x8F,
    With = 0x94,
    Push = 0x96,
    Jump = 0x99,
    GetURL2 = 0x9A,
    DefineFunction = 0x9B,
    If = 0x9D,
    Call = 0x9E,
    GotoFrame2 = 0x9F,
};

// One value of ActionPush, as far as frame actions need: numbers and strings.
struct PushValue {
    uint8_t type = 0;  // 0 string, 1 float, 6 double, 7 integer; others kept raw
    std::string text;
    double number = 0;
    Bytes raw;
    bool operator==(const PushValue&) const = default;
};

struct Action {
    uint8_t code = 0;
    uint16_t frame = 0;             // GotoFrame, 0-based; GotoFrame2 scene bias
    std::string label;              // GotoLabel
    bool play = false;              // GotoFrame2
    std::vector<PushValue> values;  // Push
    Bytes data;                     // payload of every other action with one
    bool operator==(const Action&) const = default;
};

struct DoAction {
    DoAction() = default;
    DoAction(std::vector<Action> records, Bytes bytes = {})
        : actions(std::move(records)), code(std::move(bytes)) {}
    std::vector<Action> actions;
    // The action bytes as read, which the script machine runs; records made
    // in code leave it empty and are encoded from `actions` when played.
    Bytes code;
    bool init = false;  // a sprite's init actions: run once, before frame actions
    bool operator==(const DoAction& o) const { return actions == o.actions; }
};

// Actions run once, before the first frame that holds them, to set up a
// sprite's class; kept as bytes for the script machine.
struct DoInitAction {
    uint16_t spriteId = 0;
    Bytes code;
    bool operator==(const DoInitAction&) const = default;
};

struct Tag;

struct DefineSprite {
    uint16_t id = 0;
    uint16_t frameCount = 0;
    std::vector<Tag> tags;
    bool ended = false;  // closed by an End tag
    bool operator==(const DefineSprite&) const;
};

struct JpegTables {
    Bytes data;
    bool operator==(const JpegTables&) const = default;
};

// DefineBits (1), DefineBitsJPEG2 (2), DefineBitsJPEG3 (3), DefineBitsJPEG4 (4).
struct DefineBitsJpeg {
    uint8_t version = 2;
    uint16_t id = 0;
    Bytes data;               // JPEG, PNG or GIF
    Bytes alphaData;          // zlib, versions 3 and 4
    uint16_t deblocking = 0;  // version 4
    bool operator==(const DefineBitsJpeg&) const = default;
};

enum class LosslessFormat : uint8_t { ColorMapped8 = 3, Rgb15 = 4, Rgb32 = 5 };

struct DefineBitsLossless {
    uint8_t version = 2;  // 2 carries alpha
    uint16_t id = 0;
    LosslessFormat format = LosslessFormat::Rgb32;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t colorTableSize = 0;  // entries, format 3 only (stored minus one)
    Bytes zlibData;
    bool operator==(const DefineBitsLossless&) const = default;
};

struct KerningRecord {
    uint16_t left = 0;
    uint16_t right = 0;
    int16_t adjustment = 0;
    bool operator==(const KerningRecord&) const = default;
};

struct FontLayout {
    uint16_t ascent = 0;
    uint16_t descent = 0;
    int16_t leading = 0;
    std::vector<int16_t> advances;
    std::vector<Rect> bounds;
    std::vector<KerningRecord> kerning;
    bool operator==(const FontLayout&) const = default;
};

// DefineFont (1) has glyphs only; versions 2 and 3 carry names, codes and
// layout. Version 3 glyphs are drawn on a 20480-unit em square, the others
// on 1024.
struct DefineFont {
    // Glyph outlines are drawn on an em square of 1024 units, twenty times
    // finer in version 3.
    double emSize() const { return version == 3 ? 20480.0 : 1024.0; }
    uint8_t version = 3;
    uint16_t id = 0;
    std::string name;
    uint8_t flags = 0;  // FontFlags byte: bold 0x01, italic 0x02, wide codes 0x04, ...
    uint8_t language = 0;
    std::vector<std::vector<ShapeRecord>> glyphs;
    std::vector<uint16_t> codes;
    std::optional<FontLayout> layout;
    bool operator==(const DefineFont&) const = default;
};

struct DefineFontInfo {
    uint8_t version = 1;
    uint16_t fontId = 0;
    std::string name;
    uint8_t flags = 0;
    uint8_t language = 0;  // version 2
    std::vector<uint16_t> codes;
    bool operator==(const DefineFontInfo&) const = default;
};

struct GlyphEntry {
    uint32_t index = 0;
    int32_t advance = 0;
    bool operator==(const GlyphEntry&) const = default;
};

struct TextRecord {
    std::optional<uint16_t> fontId;
    std::optional<Rgba> color;
    std::optional<int16_t> xOffset;
    std::optional<int16_t> yOffset;
    std::optional<uint16_t> height;  // present with the font
    std::vector<GlyphEntry> glyphs;
    bool operator==(const TextRecord&) const = default;
};

struct DefineText {
    uint8_t version = 2;  // 2 has RGBA colours
    uint16_t id = 0;
    Rect bounds;
    Matrix matrix;
    std::vector<TextRecord> records;
    bool operator==(const DefineText&) const = default;
};

struct DefineEditText {
    uint16_t id = 0;
    Rect bounds;
    uint16_t flags = 0;  // the two flag bytes, first byte high
    std::optional<uint16_t> fontId;
    std::optional<std::string> fontClass;
    std::optional<uint16_t> height;
    std::optional<Rgba> color;
    std::optional<uint16_t> maxLength;
    uint8_t align = 0;  // with layout: 0 left, 1 right, 2 centre, 3 justify
    uint16_t leftMargin = 0;
    uint16_t rightMargin = 0;
    uint16_t indent = 0;
    int16_t leading = 0;
    bool hasLayout = false;
    std::string variableName;
    std::optional<std::string> initialText;
    bool operator==(const DefineEditText&) const = default;

    static constexpr uint16_t kHasText = 0x8000, kWordWrap = 0x4000, kMultiline = 0x2000,
                              kPassword = 0x1000, kReadOnly = 0x0800, kHasColor = 0x0400,
                              kHasMaxLength = 0x0200, kHasFont = 0x0100, kHasFontClass = 0x0080,
                              kAutoSize = 0x0040, kHasLayout = 0x0020, kNoSelect = 0x0010,
                              kBorder = 0x0008, kWasStatic = 0x0004, kHtml = 0x0002,
                              kUseOutlines = 0x0001;
};

struct ButtonRecord {
    uint8_t states = 0;  // hit 0x08, down 0x04, over 0x02, up 0x01
    uint16_t characterId = 0;
    uint16_t depth = 0;
    Matrix matrix;
    ColorTransform colorTransform;  // DefineButton2
    std::optional<std::vector<Filter>> filters;
    std::optional<uint8_t> blendMode;
    bool operator==(const ButtonRecord&) const = default;
};

struct DefineButton {
    uint8_t version = 2;
    uint16_t id = 0;
    bool trackAsMenu = false;
    std::vector<ButtonRecord> records;
    Bytes actions;  // kept raw: buttons are drawn, not pressed
    bool operator==(const DefineButton&) const = default;
};

struct ExportAssets {
    std::vector<std::pair<uint16_t, std::string>> assets;
    bool operator==(const ExportAssets&) const = default;
};

struct FileAttributes {
    uint32_t flags = 0;
    bool operator==(const FileAttributes&) const = default;
};

// How deep the movie lets script calls nest, and how long a frame's
// scripts may run.
struct ScriptLimits {
    uint16_t maxRecursionDepth = 256;
    uint16_t timeoutSeconds = 15;
    bool operator==(const ScriptLimits&) const = default;
};

struct Metadata {
    std::string xml;
    bool operator==(const Metadata&) const = default;
};

struct SceneAndFrameLabelData {
    std::vector<std::pair<uint32_t, std::string>> scenes;  // first frame, name
    std::vector<std::pair<uint32_t, std::string>> labels;  // frame, label
    bool operator==(const SceneAndFrameLabelData&) const = default;
};

enum class VideoCodec : uint8_t {
    SorensonH263 = 2,
    ScreenVideo = 3,
    Vp6 = 4,
    Vp6Alpha = 5,
    ScreenVideo2 = 6,
};

// DefineVideoStream: a video placed like any character, drawn over
// width x height pixels of its own space.
struct DefineVideoStream {
    uint16_t id = 0;
    uint16_t frameCount = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t deblocking = 0;  // 0 as the stream says, 1 off, 2..7 on at a level
    bool smoothing = false;
    uint8_t codec = 0;  // VideoCodec, kept as read
    bool operator==(const DefineVideoStream&) const = default;
};

// One coded picture of a video stream; the number is the stream's own frame
// number, which a placement's ratio selects.
struct VideoFrame {
    uint16_t streamId = 0;
    uint16_t frameNum = 0;
    Bytes data;
    bool operator==(const VideoFrame&) const = default;
};

// The grid that splits a sprite or button into nine parts when it is
// scaled: the corners keep their size, the sides stretch one way, the
// middle both. In the character's own twips.
struct DefineScalingGrid {
    uint16_t characterId = 0;
    Rect splitter;
    bool operator==(const DefineScalingGrid&) const = default;
};

// A sound tag as raw bytes: what the reader keeps of one it could not read
// (the sound is skipped), and what the writer writes as given.
struct SoundTag {
    uint16_t code = 0;
    Bytes data;
    bool operator==(const SoundTag&) const = default;
};

struct UnknownTag {
    uint16_t code = 0;
    Bytes data;
    bool operator==(const UnknownTag&) const = default;
};

using TagValue =
    std::variant<End, ShowFrame, SetBackgroundColor, DefineShape, DefineMorphShape, PlaceObject,
                 RemoveObject, DefineSprite, FrameLabel, DoAction, JpegTables, DefineBitsJpeg,
                 DefineBitsLossless, DefineFont, DefineFontInfo, DefineText, DefineEditText,
                 DefineButton, ExportAssets, FileAttributes, ScriptLimits, Metadata,
                 SceneAndFrameLabelData, DefineSound, StartSound, SoundStreamHead, SoundStreamBlock,
                 DefineButtonSound, SoundTag, DoInitAction, DefineVideoStream, VideoFrame,
                 DefineScalingGrid, UnknownTag>;

struct Tag {
    TagValue value;
    uint16_t code = 0;    // the tag code it was read from
    uint32_t offset = 0;  // where its header starts in the decompressed file
    bool operator==(const Tag& other) const { return value == other.value; }
};

inline bool DefineSprite::operator==(const DefineSprite& o) const {
    return id == o.id && frameCount == o.frameCount && tags == o.tags;
}

enum class Compression : uint8_t { None, Zlib, Lzma };

struct MovieHeader {
    Compression compression = Compression::None;
    uint8_t version = 10;
    uint32_t fileLength = 0;  // of the uncompressed file, header included
    Rect stage;
    double frameRate = 12;  // 8.8 fixed
    uint16_t frameCount = 1;
    bool operator==(const MovieHeader&) const = default;
};

}  // namespace swf
