/*
 * Pairs SWF tag records with the exact bytes they encode to, written as hex text. Small helpers
 * make the records, build() lists them beside their hex, and goldenRows() hands out that table;
 * fromHex and toHex convert between the text form and raw bytes. Rows stand alone, so an id used
 * in one need not be defined by another. Helpers build on each other, so a changed value can alter
 * the bytes of several rows, and record and hex have to change together.
 */
#include "tests/swf/GoldenTable.h"

#include <cstdio>

using namespace swf;

namespace {

// Offsets are in twips. translate(20, 40) encodes as 0e 51 40: no scale, no rotation, then a width
// of 7 bits and the two numbers.
Matrix translate(int32_t x, int32_t y) {
    Matrix m;
    m.tx = x;
    m.ty = y;
    return m;
}

// The code is stored as a plain byte, so gotoAndPlay() can also set one by number.
Action act(ActionCode code) {
    Action a;
    a.code = static_cast<uint8_t>(code);
    return a;
}

Action gotoFrame(uint16_t frame) {
    Action a = act(ActionCode::GotoFrame);
    a.frame = frame;
    return a;
}

Action gotoLabel(std::string label) {
    Action a = act(ActionCode::GotoLabel);
    a.label = std::move(label);
    return a;
}

// Sets only the colour and relies on a new FillStyle being a solid fill.
FillStyle solid(Rgba c) {
    FillStyle f;
    f.color = c;
    return f;
}

LineStyle line(uint16_t width, Rgba c) {
    LineStyle l;
    l.width = width;
    l.color = c;
    return l;
}

// An absent style leaves its flag clear in the record, and the style in force carries on. Style
// numbers count from 1.
StyleChange move(int32_t x, int32_t y, std::optional<uint32_t> fill1 = {},
                 std::optional<uint32_t> lineIndex = {}) {
    StyleChange c;
    c.moveTo = std::pair{x, y};
    c.fill1 = fill1;
    c.line = lineIndex;
    return c;
}

DefineShape triangle(uint8_t version) {
    DefineShape s;
    s.version = version;
    s.id = 1;
    s.bounds = {0, 200, 0, 200};
    // Colours in DefineShape and DefineShape2 have no alpha byte, so only version 3 and up can
    // carry the 128.
    s.styles.fills = {solid({255, 0, 0, version >= 3 ? uint8_t(128) : uint8_t(255)})};
    s.styles.lines = {line(20, {0, 0, 255, 255})};
    // Edges are relative: (0, 0), (200, 0), (100, 200), then a curve by way of (50, 100) back to
    // (0, 0). A curve holds the step to its control point, then the step from there to its end.
    s.records = {move(0, 0, 1, 1), StraightEdge{200, 0}, StraightEdge{-100, 200},
                 CurvedEdge{-50, -100, -50, -100}};
    return s;
}

DefineShape gradientShape() {
    // Keeps the id and bounds of the triangle and replaces its styles and edges. Version 3 gives
    // the second stop room for its alpha of 128.
    DefineShape s = triangle(3);
    FillStyle g;
    g.kind = FillKind::FocalGradient;
    g.gradient.matrix.a = 0.5;
    g.gradient.matrix.d = 0.5;
    // Spread, interpolation and stop count share one byte: reflect, linear RGB and 2 stops give
    // 52.
    g.gradient.spread = SpreadMode::Reflect;
    g.gradient.interpolation = InterpolationMode::LinearRgb;
    g.gradient.stops = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 128}}};
    // Written in 8.8 fixed point after the stops, so -0.5 becomes 80 ff.
    g.gradient.focalPoint = -0.5;
    FillStyle bitmap;
    bitmap.kind = FillKind::ClippedBitmap;
    bitmap.bitmapId = 7;
    bitmap.bitmapMatrix.a = 20;
    bitmap.bitmapMatrix.d = 20;
    s.styles.fills = {g, bitmap};
    s.styles.lines.clear();
    // Fill 2 is the bitmap. The focal gradient is written in the style array but no edge uses it.
    s.records = {move(0, 0, 2), StraightEdge{0, 200}, StraightEdge{200, 0},
                 StraightEdge{-200, -200}};
    return s;
}

DefineShape shape4() {
    DefineShape s = triangle(4);
    // Edge bounds, which leave out the stroke width, and the winding rule flag exist only from
    // DefineShape4 on.
    s.edgeBounds = {10, 190, 10, 190};
    s.usesFillWindingRule = true;
    LineStyle l = line(40, {1, 2, 3, 4});
    l.startCap = CapStyle::Square;
    l.endCap = CapStyle::None;
    l.join = JoinStyle::Miter;
    // Written only for a miter join, in 8.8 fixed point: 2.5 is 80 02.
    l.miterLimit = 2.5;
    l.noClose = true;
    LineStyle filled = line(60, {});
    // A fill takes the place of the colour in the record, so the colour is left empty.
    filled.fill = solid({9, 8, 7, 6});
    s.styles.lines = {l, filled};
    // New styles midway: the indices of the same record use the new arrays.
    StyleChange swap;
    swap.newStyles = ShapeStyles{{solid({0, 255, 0, 255})}, {}};
    swap.fill0 = 1;
    s.records = {move(0, 0, 1, 2), StraightEdge{200, 0}, swap, StraightEdge{0, 200}};
    return s;
}

DefineMorphShape morph(uint8_t version) {
    DefineMorphShape m;
    m.version = version;
    m.id = 3;
    m.startBounds = {0, 100, 0, 100};
    m.endBounds = {0, 200, 0, 200};
    // DefineMorphShape2 adds the edge bounds and a flags byte, where usesScalingStrokes gives 01.
    // In version 1 they have no place in the bytes.
    if (version == 2) {
        m.startEdgeBounds = {0, 100, 0, 100};
        m.endEdgeBounds = {0, 200, 0, 200};
        m.usesScalingStrokes = true;
    }
    m.fills = {{solid({255, 0, 0, 255}), solid({0, 0, 255, 128})}};
    MorphLineStyle ml{line(20, {0, 0, 0, 255}), line(40, {255, 255, 255, 255})};
    m.lines = {ml};
    m.startRecords = {move(0, 0, 1, 1), StraightEdge{100, 0}, CurvedEdge{0, 50, -100, 50}};
    // The end half has the same kinds of edges in the same order, each twice as long. It selects
    // no styles, since those come from the start half. The tag holds the distance to these edges:
    // 0x22, or 34 bytes, in the version 1 row.
    m.endRecords = {move(0, 0), StraightEdge{200, 0}, CurvedEdge{0, 100, -200, 100}};
    return m;
}

DefineMorphShape morphGradient() {
    DefineMorphShape m = morph(2);
    MorphFillStyle f;
    // The fill type is written once for both ends, so the two kinds must agree.
    f.start.kind = f.end.kind = FillKind::LinearGradient;
    // Stops are written in pairs, start then end, so both gradients need the same number: 00 red
    // is followed by 40 blue.
    f.start.gradient.stops = {{0, {255, 0, 0, 255}}, {255, {0, 255, 0, 255}}};
    f.end.gradient.stops = {{64, {0, 0, 255, 255}}, {192, {255, 255, 0, 255}}};
    f.end.gradient.matrix = translate(100, 100);
    m.fills = {f};
    // Joins and caps are also written once for both ends, and are set here on the start style.
    m.lines[0].start.join = JoinStyle::Bevel;
    m.lines[0].start.fill = solid({1, 1, 1, 255});
    m.lines[0].end.fill = solid({2, 2, 2, 255});
    m.lines[0].end.color = {};  // a filled line has no colour of its own
    return m;
}

// The base of the other placements. Only the character and the matrix are set beside the depth,
// which gives the flags byte 06.
PlaceObject place2() {
    PlaceObject p;
    p.depth = 1;
    p.characterId = 1;
    p.matrix = translate(20, 40);
    return p;
}

// Sets each flag of the first byte except the one for clip actions, which gives 7f.
PlaceObject place2Full() {
    PlaceObject p = place2();
    p.move = true;
    Matrix m;
    m.a = 1.5;
    m.d = -2;
    m.b = 0.25;
    m.c = -0.25;
    m.tx = -100;
    m.ty = 300;
    p.matrix = m;
    ColorTransform cx;
    // Multipliers not set here stay at 256, which needs 10 signed bits. That width goes for the
    // whole transform, so its first byte is e8.
    cx.rMul = 128;
    cx.aMul = 64;
    cx.gAdd = -255;
    p.colorTransform = cx;
    // Stored as an unsigned 16-bit number, 00 80, the midpoint of a morph.
    p.ratio = 32768;
    p.name = "hand";
    p.clipDepth = 9;
    return p;
}

PlaceObject place3() {
    PlaceObject p = place2();
    p.version = 3;
    p.className = "Star";
    // A filter is held as its id and its raw parameter bytes, which are written out unchanged.
    p.filters = std::vector<Filter>{{1, Bytes{0, 0, 4, 0, 0, 0, 4, 0, 0x21}}};
    p.blendMode = 2;
    p.cacheAsBitmap = 1;
    // Zero is a value here, not an absence: the flag is set and a 00 byte is written, which hides
    // the object.
    p.visible = 0;
    p.backgroundColor = Rgba{1, 2, 3, 4};
    return p;
}

PlaceObject place1() {
    PlaceObject p = place2();
    // Version 1 has no flags byte: id, depth and matrix are written outright, and the colour
    // transform has no alpha. With 10 and -10 the additions take 5 bits each.
    p.version = 1;
    ColorTransform cx;
    cx.rAdd = 10;
    cx.gAdd = -10;
    cx.bAdd = 0;
    p.colorTransform = cx;
    return p;
}

DefineSprite sprite() {
    DefineSprite s;
    s.id = 5;
    s.frameCount = 2;
    // The list holds no End tag, yet the encoding closes with 00 00. frameCount matches the two
    // ShowFrame tags.
    s.tags = {{place2()}, {ShowFrame{}}, {RemoveObject{2, 0, 1}}, {ShowFrame{}}};
    return s;
}

DoAction gotoAndPlay() {
    DoAction d;
    d.actions = {gotoFrame(4),          act(ActionCode::Play),      gotoLabel("x"),
                 act(ActionCode::Stop), act(ActionCode::NextFrame), act(ActionCode::PreviousFrame)};
    // GotoFrame2 takes its target from the stack, so it comes after the push in the list.
    Action g2 = act(ActionCode::GotoFrame2);
    g2.play = true;
    Action push = act(ActionCode::Push);
    PushValue text, number, integer;
    text.text = "end";
    number.type = 6;
    // A double is written with its high 32-bit word first, each word little-endian: 2.5 gives 00
    // 00 04 40 00 00 00 00.
    number.number = 2.5;
    integer.type = 7;
    integer.number = -3;
    // The three values take 5, 9 and 5 bytes with their type bytes, so the push has a length of
    // 0x13, which is 19.
    push.values = {text, number, integer};
    Action other;
    // Codes from 0x80 up carry a 16-bit length before their data, here 4; lower ones such as Play
    // are a single byte.
    other.code = 0x83;  // GetURL, kept raw
    other.data = {'a', 0, 'b', 0};
    d.actions.insert(d.actions.end(), {push, g2, other});
    return d;
}

std::vector<ShapeRecord> squareGlyph() {
    // Glyph y runs downwards from the baseline, so the square rises to -1024. Fill 1 is the one a
    // glyph may use, and there is no line style.
    StyleChange c = move(0, 0, 1);
    return {c, StraightEdge{1024, 0}, StraightEdge{0, -1024}, StraightEdge{-1024, 0},
            StraightEdge{0, 1024}};
}

DefineFont font3() {
    DefineFont f;
    f.version = 3;
    f.id = 2;
    f.name = "Kai";
    f.flags = 0x80 | 0x04 | 0x01;  // layout, wide codes, bold
    // The second glyph is empty but still takes two bytes, its style widths and end record. With 6
    // bytes of offsets and 13 for the square, the offsets are 6, 0x13 and 0x15, the last one
    // pointing at the codes.
    f.glyphs = {squareGlyph(), {}};
    f.codes = {0x4E00, 0x20};
    FontLayout l;
    l.ascent = 800;
    l.descent = 200;
    l.leading = -5;
    // Advances and bounds run parallel to glyphs, one entry each, while kerning names its pair by
    // character code.
    l.advances = {1024, 512};
    l.bounds = {{0, 1024, -1024, 0}, {}};
    l.kerning = {{0x4E00, 0x20, -30}};
    f.layout = l;
    return f;
}

DefineFont font2() {
    DefineFont f = font3();
    f.version = 2;
    // Replaces all the flags, so the layout bit goes too and must be matched by the reset below.
    // Without the wide bit each code takes one byte: 41 20.
    f.flags = 0x02;  // italic, narrow codes
    f.codes = {'A', ' '};
    f.layout.reset();
    return f;
}

// This version stores neither a name nor codes; fontInfo() supplies them for the same id, 4. The
// first offset also tells the number of glyphs: 4 bytes of table make 2.
DefineFont font1() {
    DefineFont f;
    f.version = 1;
    f.id = 4;
    f.glyphs = {squareGlyph(), squareGlyph()};
    return f;
}

DefineFontInfo fontInfo(uint8_t version) {
    DefineFontInfo i;
    i.version = version;
    i.fontId = 4;
    i.name = "Song";
    i.flags = 0x01;  // wide codes
    // Only version 2 writes a language byte, so version 1 keeps 0.
    i.language = version == 2 ? 1 : 0;
    i.codes = {0x4E00, 0x4E8C};
    return i;
}

DefineText text(uint8_t version) {
    DefineText t;
    t.version = version;
    t.id = 6;
    t.bounds = {0, 2000, -400, 100};
    t.matrix = translate(0, 0);
    TextRecord r;
    r.fontId = 2;
    // DefineText has no alpha byte, so only version 2 carries the 40.
    r.color = Rgba{10, 20, 30, version == 2 ? uint8_t(40) : uint8_t(255)};
    r.xOffset = 20;
    r.yOffset = 400;
    r.height = 480;
    // Pairs of glyph index and advance. The bit widths cover the whole tag: index 1 needs 1 bit,
    // and 480 with its sign needs 10.
    r.glyphs = {{0, 480}, {1, 240}};
    // Sets no font, colour or y offset, so the ones from the first record stay in force. Its flags
    // byte is 81, against 8f for the first.
    TextRecord r2;
    r2.xOffset = -20;
    r2.glyphs = {{1, -3}};
    t.records = {r, r2};
    return t;
}

DefineEditText editText() {
    DefineEditText t;
    t.id = 8;
    t.bounds = {0, 2000, 0, 400};
    // The flags are set by hand and decide which fields are written, so they have to agree with
    // the assignments below. They encode as 8f 21.
    t.flags = DefineEditText::kHasText | DefineEditText::kHasFont | DefineEditText::kHasColor |
              DefineEditText::kReadOnly | DefineEditText::kUseOutlines |
              DefineEditText::kHasLayout | DefineEditText::kHasMaxLength;
    t.fontId = 2;
    t.height = 400;
    t.color = Rgba{0, 0, 0, 255};
    t.maxLength = 20;
    t.hasLayout = true;
    t.align = 2;
    t.leftMargin = 40;
    t.leading = 20;
    t.variableName = "v";
    t.initialText = "\xE4\xB8\x80";  // 一
    return t;
}

DefineButton button(uint8_t version) {
    DefineButton b;
    b.version = version;
    b.id = 9;
    ButtonRecord up;
    up.states = 0x01 | 0x08;
    up.characterId = 1;
    up.depth = 1;
    up.matrix = translate(40, 0);
    // Shares the character and matrix of the up record, but shows in another state and at another
    // depth.
    ButtonRecord over = up;
    over.states = 0x02;
    over.depth = 2;
    // Colour transforms and blend modes in button records came with DefineButton2. Its tag also
    // holds the distance to the actions, counted from that field itself: 1b, or 27 bytes.
    if (version == 2) {
        over.colorTransform.aMul = 128;
        over.blendMode = 3;
    }
    b.records = {up, over};
    // Raw bytes with a different layout per version: DefineButton holds a bare action list, while
    // DefineButton2 puts a size and a condition before each one.
    b.actions = version == 2 ? Bytes{0, 0, 8, 0, 0x06, 0x00} : Bytes{0x07, 0x00};
    return b;
}

DefineBitsJpeg jpeg(uint8_t version) {
    DefineBitsJpeg j;
    j.version = version;
    j.id = 10;
    j.data = {0xFF, 0xD8, 0xFF, 0xD9};
    // With alpha, the tag first gives the size of the JPEG data, here 4, so that a reader can find
    // where the alpha starts.
    if (version >= 3) j.alphaData = {0x78, 0x9C, 0x03, 0x00};
    // An 8.8 fixed-point 1.0, written as 00 01 between that size and the data.
    if (version == 4) j.deblocking = 0x0100;
    return j;
}

DefineBitsLossless lossless(uint8_t version, LosslessFormat format) {
    DefineBitsLossless b;
    b.version = version;
    b.id = 11;
    b.format = format;
    b.width = 2;
    b.height = 1;
    // Holds the real number of colours. The file stores one less, so 2 is written as 01, and other
    // formats write no such byte.
    b.colorTableSize = format == LosslessFormat::ColorMapped8 ? 2 : 0;
    b.zlibData = {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01};
    return b;
}

ExportAssets exports() {
    ExportAssets e;
    e.assets = {{5, "Star"}, {9, "Go"}};
    return e;
}

SceneAndFrameLabelData scenes() {
    SceneAndFrameLabelData d;
    d.scenes = {{0, "Scene 1"}};
    // Frame numbers have a variable length with 7 bits to a byte, so 200 takes two: c8 01.
    d.labels = {{0, "start"}, {200, "end"}};
    return d;
}

DefineSound mp3Sound() {
    // 22 kHz 16-bit mono MP3: the seek prefix, then (a stand-in for) frames.
    return DefineSound{1, SoundFormat{2, 2, true, false}, 1152, {0, 0, 0xFF, 0xFB}};
}

// Each optional field is present, which sets five flags in 1f. The envelope counts 44.1 kHz
// samples, so it pans from left to right over one second.
StartSound startWithInfo() {
    SoundInfo i;
    i.noMultiple = true;
    i.inPoint = 10;
    i.outPoint = 1000;
    i.loops = 3;
    i.envelope = std::vector<EnvelopePoint>{{0, 32768, 0}, {44100, 0, 32768}};
    return StartSound{1, 1, "", i};
}

// A stop is a start record with the syncStop flag and no other info, so it ends after the flags
// byte 20.
StartSound stopSound() {
    StartSound s{1, 2, "", {}};
    s.info.syncStop = true;
    return s;
}

// The first format is the advised playback one and the second that of the stream; each packs into
// a byte, 0f and 1a. Not being MP3, it writes no latency field.
SoundStreamHead adpcmStreamHead() {
    return SoundStreamHead{2, SoundFormat{0, 3, true, true}, SoundFormat{1, 2, true, false}, 1838};
}

// The last number, 576, is the latency that only MP3 streams write, as 40 02.
SoundStreamHead mp3StreamHead() {
    return SoundStreamHead{1, SoundFormat{0, 2, true, false}, SoundFormat{2, 2, true, false}, 1152,
                           576};
}

DefineButtonSound buttonSound() {
    // The four sounds belong to the button's state changes. Slots 0 and 2 keep id 0 and are
    // written as 00 00 with no info after them, while slots 1 and 3 have a flags byte.
    DefineButtonSound b;
    b.buttonId = 5;
    b.sounds[1].soundId = 1;
    b.sounds[3].soundId = 2;
    b.sounds[3].info.syncStop = true;
    return b;
}

// The hex covers the whole tag, header included. The header is the code times 64 plus the length,
// little-endian: code 9 with 3 bytes is 0x243, so 43 02. From 63 bytes on, the low bits are 3f and
// a 32-bit length follows, as in the DefineMorphShape2 row.
std::vector<GoldenRow> build() {
    return {
        {"End", End{}, "00 00"},
        {"ShowFrame", ShowFrame{}, "40 00"},
        {"SetBackgroundColor", SetBackgroundColor{{0x11, 0x22, 0x33, 255}}, "43 02 11 22 33"},
        {"DefineShape", triangle(1),
         "a1 00 01 00 48 01 90 00 64 00 01 00 ff 00 00 01 14 00 00 00 ff 11 34 1e e3 23 7e 71 91 "
         "36 74 e6 74 e0 00"},
        {"DefineShape2", triangle(2),
         "a1 05 01 00 48 01 90 00 64 00 01 00 ff 00 00 01 14 00 00 00 ff 11 34 1e e3 23 7e 71 91 "
         "36 74 e6 74 e0 00"},
        {"DefineShape3 with alpha", triangle(3),
         "23 08 01 00 48 01 90 00 64 00 01 00 ff 00 00 80 01 14 00 00 00 ff ff 11 34 1e e3 23 7e "
         "71 91 36 74 e6 74 e0 00"},
        {"DefineShape3 focal gradient and bitmap", gradientShape(),
         "33 08 01 00 48 01 90 00 64 00 02 13 c5 00 00 80 00 00 52 00 ff 00 00 ff ff 00 00 ff 80 "
         "80 ff 41 07 00 d9 40 00 05 00 00 00 00 20 14 16 eb 23 71 91 be 71 38 00"},
        {"DefineShape4 line styles and new styles", shape4(),
         "fa 14 01 00 48 01 90 00 64 00 48 29 7c 0a 5f 00 04 01 00 ff 00 00 80 02 28 00 a0 05 80 "
         "02 01 02 03 04 3c 00 08 00 00 09 08 07 06 12 34 1b 71 90 94 01 00 00 ff 00 ff 00 12 dd "
         "64 00"},
        {"DefineMorphShape", morph(1),
         "be 0b 03 00 40 03 20 03 20 48 01 90 00 64 00 22 00 00 00 01 00 ff 00 00 ff 00 00 ff 80 "
         "01 14 00 28 00 00 00 00 ff ff ff ff ff 11 34 1e c3 24 c0 06 53 86 40 00 00 04 1b 8c 89 "
         "c0 06 49 c1 90 00"},
        {"DefineMorphShape2 gradient and filled line", morphGradient(),
         "3f 15 5e 00 00 00 03 00 40 03 20 03 20 48 01 90 00 64 00 40 03 20 03 20 48 01 90 00 64 "
         "00 01 36 00 00 00 01 10 00 10 c8 c8 02 00 ff 00 00 ff 40 00 00 ff ff ff 00 ff 00 ff c0 "
         "ff ff 00 ff 01 14 00 28 00 18 00 00 01 01 01 ff 02 02 02 ff 11 34 1e c3 24 c0 06 53 86 "
         "40 00 00 04 1b 8c 89 c0 06 49 c1 90 00"},
        {"PlaceObject", place1(), "0a 01 01 00 01 00 0e 51 40 95 56 00"},
        {"PlaceObject2 place", place2(), "88 06 06 01 00 01 00 0e 51 40"},
        {"PlaceObject2 every field", place2Full(),
         "a7 06 7f 01 00 01 00 c9 80 00 80 00 30 40 00 c0 00 57 38 96 00 e8 80 40 10 01 00 00 c0 "
         "40 00 00 00 80 68 61 6e 64 00 09 00"},
        {"PlaceObject3 every field", place3(),
         "a0 11 06 6f 01 00 53 74 61 72 00 01 00 0e 51 40 01 01 00 00 04 00 00 00 04 00 21 02 01 "
         "00 01 02 03 04"},
        {"RemoveObject", RemoveObject{1, 3, 5}, "44 01 03 00 05 00"},
        {"RemoveObject2", RemoveObject{2, 0, 5}, "02 07 05 00"},
        {"DefineSprite", sprite(),
         "d8 09 05 00 02 00 88 06 06 01 00 01 00 0e 51 40 40 00 02 07 01 00 40 00 00 00"},
        {"FrameLabel", FrameLabel{"a", false}, "c2 0a 61 00"},
        {"FrameLabel anchor", FrameLabel{"a", true}, "c3 0a 61 00 01"},
        {"DoAction stop", DoAction{{act(ActionCode::Stop)}}, "02 03 07 00"},
        {"DoAction frame actions", gotoAndPlay(),
         "30 03 81 02 00 04 00 06 8c 02 00 78 00 07 04 05 96 13 00 00 65 6e 64 00 06 00 00 04 40 "
         "00 00 00 00 07 fd ff ff ff 9f 01 00 01 83 04 00 61 00 62 00 00"},
        {"JPEGTables", JpegTables{{0xFF, 0xD8, 0xFF, 0xD9}}, "04 02 ff d8 ff d9"},
        {"DefineBits", jpeg(1), "86 01 0a 00 ff d8 ff d9"},
        {"DefineBitsJPEG2", jpeg(2), "46 05 0a 00 ff d8 ff d9"},
        {"DefineBitsJPEG3", jpeg(3), "ce 08 0a 00 04 00 00 00 ff d8 ff d9 78 9c 03 00"},
        {"DefineBitsJPEG4", jpeg(4), "90 16 0a 00 04 00 00 00 00 01 ff d8 ff d9 78 9c 03 00"},
        {"DefineBitsLossless colour-mapped", lossless(1, LosslessFormat::ColorMapped8),
         "11 05 0b 00 03 02 00 01 00 01 78 9c 63 00 00 00 01 00 01"},
        {"DefineBitsLossless 15-bit", lossless(1, LosslessFormat::Rgb15),
         "10 05 0b 00 04 02 00 01 00 78 9c 63 00 00 00 01 00 01"},
        {"DefineBitsLossless2", lossless(2, LosslessFormat::Rgb32),
         "10 09 0b 00 05 02 00 01 00 78 9c 63 00 00 00 01 00 01"},
        {"DefineFont", font1(),
         "a0 02 04 00 04 00 11 00 10 14 1e 84 00 e5 80 1c 90 03 a5 00 00 10 14 1e 84 00 e5 80 1c "
         "90 03 a5 00 00"},
        {"DefineFont2", font2(),
         "21 0c 02 00 02 00 03 4b 61 69 02 00 06 00 13 00 15 00 10 14 1e 84 00 e5 80 1c 90 03 a5 "
         "00 00 10 00 41 20"},
        {"DefineFont3 with layout", font3(),
         "fd 12 02 00 85 00 03 4b 61 69 02 00 06 00 13 00 15 00 10 14 1e 84 00 e5 80 1c 90 03 a5 "
         "00 00 10 00 00 4e 20 00 20 03 c8 00 fb ff 00 04 00 02 60 00 20 06 00 00 00 00 01 00 00 "
         "4e 20 00 e2 ff"},
        {"DefineFontInfo", fontInfo(1), "4c 03 04 00 04 53 6f 6e 67 01 00 4e 8c 4e"},
        {"DefineFontInfo2", fontInfo(2), "8d 0f 04 00 04 53 6f 6e 67 01 01 00 4e 8c 4e"},
        {"DefineText", text(1),
         "e3 02 06 00 60 00 3e 87 38 03 20 00 01 0a 8f 02 00 0a 14 1e 14 00 90 01 e0 01 02 3c 13 "
         "c0 81 ec ff 01 ff a0 00"},
        {"DefineText2", text(2),
         "64 08 06 00 60 00 3e 87 38 03 20 00 01 0a 8f 02 00 0a 14 1e 28 14 00 90 01 e0 01 02 3c "
         "13 c0 81 ec ff 01 ff a0 00"},
        {"DefineEditText", editText(),
         "64 09 08 00 60 00 3e 80 00 0c 80 8f 21 02 00 90 01 00 00 00 ff 14 00 02 28 00 00 00 00 "
         "00 14 00 76 00 e4 b8 80 00"},
        {"DefineButton", button(1),
         "d5 01 09 00 09 01 00 01 00 0e a0 00 02 01 00 02 00 0e a0 00 00 07 00"},
        {"DefineButton2", button(2),
         "a4 08 09 00 00 1b 00 09 01 00 01 00 0e a0 00 00 22 01 00 02 00 0e a0 00 69 00 40 10 02 "
         "00 03 00 00 00 08 00 06 00"},
        {"ExportAssets", exports(), "0e 0e 02 00 05 00 53 74 61 72 00 09 00 47 6f 00"},
        {"FileAttributes", FileAttributes{0x08}, "44 11 08 00 00 00"},
        {"ScriptLimits", ScriptLimits{5, 10}, "44 10 05 00 0a 00"},
        {"Metadata", Metadata{"<rdf/>"}, "47 13 3c 72 64 66 2f 3e 00"},
        {"DefineSceneAndFrameLabelData", scenes(),
         "98 15 01 00 53 63 65 6e 65 20 31 00 02 00 73 74 61 72 74 00 c8 01 65 6e 64 00"},
        {"DefineSound MP3", mp3Sound(), "8b 03 01 00 2a 80 04 00 00 00 00 ff fb"},
        {"StartSound with every info field", startWithInfo(),
         "de 03 01 00 1f 0a 00 00 00 e8 03 00 00 03 00 02 00 00 00 00 00 80 00 00 44 ac 00 00 00 "
         "00 00 80"},
        {"StartSound stop", stopSound(), "c3 03 02 00 20"},
        {"StartSound2", StartSound{2, 0, "Bell", {}}, "46 16 42 65 6c 6c 00 00"},
        {"SoundStreamHead2 ADPCM", adpcmStreamHead(), "44 0b 0f 1a 2e 07"},
        {"SoundStreamHead MP3", mp3StreamHead(), "86 04 0a 2a 80 04 40 02"},
        {"SoundStreamBlock", SoundStreamBlock{{1, 2, 3}}, "c3 04 01 02 03"},
        {"DefineButtonSound", buttonSound(), "4c 04 05 00 00 00 01 00 00 00 00 02 00 20"},
        {"DefineVideoStream", DefineVideoStream{1, 2, 160, 120, 1, true, 2},
         "0a 0f 01 00 02 00 a0 00 78 00 03 02"},
        {"VideoFrame", VideoFrame{1, 5, {0xaa, 0xbb}}, "46 0f 01 00 05 00 aa bb"},
        {"DefineScalingGrid", DefineScalingGrid{2, {20, 40, 60, 80}}, "87 13 02 00 40 a1 41 e2 80"},
        {"unknown tag kept", UnknownTag{255, {1, 2, 3}}, "c3 3f 01 02 03"},
    };
}

}  // namespace

const std::vector<GoldenRow>& goldenRows() {
    // Built on the first call and kept until exit, so references to rows stay valid.
    static const std::vector<GoldenRow> rows = build();
    return rows;
}

// Reads pairs of hex digits, with or without spaces between them: "43 02" gives 0x43 and 0x02. The
// text must hold nothing else. An empty string gives no bytes, and a single digit left at the end
// is ignored.
swf::Bytes fromHex(const std::string& hex) {
    swf::Bytes out;
    unsigned v;
    for (size_t i = 0; i + 1 < hex.size();) {
        // Stepping over the space alone keeps i on the first digit of the next pair.
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        std::sscanf(hex.c_str() + i, "%2x", &v);
        out.push_back(static_cast<uint8_t>(v));
        i += 2;
    }
    return out;
}

// Writes lower-case pairs with single spaces, the form the table uses, so the two can be compared
// as text. No bytes give an empty string.
std::string toHex(const swf::Bytes& bytes) {
    std::string out;
    // Room for a space, two digits and the closing null.
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", bytes[i]);
        out += buf;
    }
    return out;
}
