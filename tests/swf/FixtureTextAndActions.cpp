// The fixture movies of text, edit fields, buttons and frame actions.
#include "platform/swf/ActionEncoder.h"
#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/Fixtures.h"
#include "tests/swf/ScriptCode.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace fixtures {

using namespace detail;

namespace {
// Glyphs are drawn in the units of a version 3 font, 20480 to the em, with the baseline at 0 and y
// growing downwards, so they lie at negative y. At a text height of 60 px, the 16000 units of 口
// come out 46.875 px high.
DefineFont blockFont() {
    DefineFont f;
    f.version = 3;
    f.id = 1;
    f.name = "Blocks";
    f.flags = 0x04;
    PathBuilder bar, box;
    bar.fill1(1).rect(0, -12000, 20000, 4000);  // 一
    box.fill1(1).rect(2000, -16000, 16000, 16000);
    // The inner path runs right, down, left and up, so its inside is on the right, the side of
    // fill1. No fill there and fill 1 on the left cut a hole 8000 units wide, leaving walls 4000
    // thick.
    box.fill0(1)
        .fill1(0)
        .moveTo(6000, -12000)
        .lineTo(14000, -12000)
        .lineTo(14000, -4000)
        .lineTo(6000, -4000)
        .lineTo(6000, -12000);  // 口
    f.glyphs = {bar.records(), box.records()};
    // Code i belongs to glyph i, as do the advances and bounds below. text() picks glyphs by index
    // while editText() gives characters, so the lists must keep the same order and length.
    f.codes = {0x4E00, 0x53E3};
    FontLayout l;
    l.ascent = 16000;
    l.descent = 4480;
    l.advances = {20480, 20480};
    l.bounds = {{}, {}};
    f.layout = l;
    return f;
}
}  // namespace

Bytes text() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(blockFont());
    DefineText t;
    t.id = 2;
    t.bounds = {0, 200 * px, 0, 100 * px};
    TextRecord r;
    r.fontId = 1;
    r.height = 60 * px;
    r.color = Rgba{0, 0, 128, 255};
    r.xOffset = 10 * px;
    r.yOffset = 70 * px;
    // Each pair is a glyph index and its advance, so the run reads 一口一. From 10 px, three advances
    // of 60 px end at 190 px, inside the 200 px stage.
    r.glyphs = {{0, 60 * px}, {1, 60 * px}, {0, 60 * px}};
    t.records = {r};
    w.add(t);
    w.add(place(1, 2));
    w.add(ShowFrame{});
    return w.finish();
}

// GCC 12 with the sanitizers believes the optional string inside the record
// may be read uninitialised when the record is copied; it is not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
Bytes editText() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(blockFont());
    DefineEditText e;
    e.id = 2;
    e.bounds = {0, 200 * px, 0, 100 * px};
    // kUseOutlines asks for the glyphs stored in blockFont(); deviceField() leaves it out so that
    // the machine's font is used.
    e.flags = DefineEditText::kUseOutlines | DefineEditText::kReadOnly;
    e.fontId = 1;
    e.height = 40 * px;
    e.color = Rgba{128, 0, 0, 255};
    e.hasLayout = true;
    e.align = 2;
    e.initialText = "\xE4\xB8\x80\xE5\x8F\xA3";  // 一口
    w.add(e);
    w.add(place(1, 2));
    w.add(ShowFrame{});
    return w.finish();
}

// A font record that names a face and carries no outlines: what movies
// that use the machine's fonts hold.
DefineFont deviceFont(uint16_t id, const std::string& name) {
    DefineFont f;
    f.version = 2;
    f.id = id;
    f.name = name;
    f.flags = 0x04;
    return f;
}

// A read-only field whose size, given in pixels, is turned into twips here. The height is stored
// in 16 bits, so `size` can be at most 3276 (3276 * 20 = 65520).
DefineEditText deviceField(uint16_t id, uint16_t fontId, int w, int h, int size, Rgba color,
                           const std::string& text) {
    DefineEditText e;
    e.id = id;
    e.bounds = {0, w * px, 0, h * px};
    e.flags = DefineEditText::kReadOnly | DefineEditText::kNoSelect;
    e.fontId = fontId;
    e.height = uint16_t(size * px);
    e.color = color;
    e.initialText = text;
    return e;
}

Bytes deviceText() {
    SwfWriter w(header(240, 120));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(deviceFont(1, "_sans"));
    w.add(deviceFont(2, "\xE5\xAE\x8B\xE4\xBD\x93"));  // 宋体
    w.add(deviceField(3, 1, 200, 36, 24, {0, 0, 200, 255}, "Shizi Hi"));
    w.add(deviceField(4, 2, 200, 44, 32, {200, 0, 0, 255},
                      "\xE8\xAF\x86\xE5\xAD\x97\xE4\xB8\x80\xE5\x8F\xA3"));  // 识字一口
    w.add(place(1, 3, at(10, 10)));
    w.add(place(2, 4, at(10, 60)));
    w.add(ShowFrame{});
    return w.finish();
}
#pragma GCC diagnostic pop

Bytes deviceStaticText() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    DefineFont f = deviceFont(1, "_serif");
    // Static text names its glyphs by index, so even a font without outlines needs an entry and a
    // code for each: index 0 is A and index 1 is 字. The empty outlines leave only the codes to say
    // what to draw.
    f.glyphs = {{}, {}};
    f.codes = {'A', 0x5B57};  // A 字
    w.add(f);
    DefineText t;
    t.id = 2;
    t.bounds = {0, 200 * px, 0, 100 * px};
    TextRecord r;
    r.fontId = 1;
    r.height = 40 * px;
    r.color = Rgba{0, 128, 0, 255};
    r.xOffset = 20 * px;
    r.yOffset = 60 * px;
    r.glyphs = {{0, 50 * px}, {1, 50 * px}};
    t.records = {r};
    w.add(t);
    w.add(place(1, 2));
    w.add(ShowFrame{});
    return w.finish();
}

Bytes button() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(rect(1, 0, 0, 60, 30, {0, 150, 0, 255}));
    w.add(rect(2, 0, 0, 60, 30, {150, 0, 0, 255}));
    DefineButton b;
    b.id = 3;
    ButtonRecord up, over;
    // The masks 0x09 and 0x06 share no bit and together make 0x0F, all four button states, so each
    // state has exactly one of the two rectangles.
    up.states = 0x01 | 0x08;
    up.characterId = 1;
    up.depth = 1;
    over.states = 0x02 | 0x04;
    over.characterId = 2;
    over.depth = 2;
    b.records = {up, over};
    w.add(b);
    w.add(place(1, 3, at(70, 35)));
    w.add(ShowFrame{});
    return w.finish();
}

// The button of button() with a release action: frame 1 stops; a click on
// the button goes to frame 2 and stops there, where a blue bar covers the
// stage's left 40 pixels.
Bytes pressButton() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(rect(1, 0, 0, 60, 30, {0, 150, 0, 255}));
    w.add(rect(2, 0, 0, 60, 30, {150, 0, 0, 255}));
    w.add(rect(4, 0, 0, 40, 100, {0, 0, 200, 255}));
    DefineButton b;
    b.id = 3;
    ButtonRecord up, pressed;
    up.states = 0x01 | 0x08;
    up.characterId = 1;
    up.depth = 1;
    pressed.states = 0x02 | 0x04;
    pressed.characterId = 2;
    pressed.depth = 2;
    b.records = {up, pressed};
    // One condition record, the last (offset 0): over-down to over-up.
    b.actions = {0, 0, 0x08, 0};
    // GotoFrame counts frames from 0, so 1 is the second frame.
    Bytes code = ActionEncoder::encode({act(ActionCode::GotoFrame, 1), act(ActionCode::Stop)});
    b.actions.insert(b.actions.end(), code.begin(), code.end());
    w.add(b);
    w.add(place(1, 3, at(70, 35)));
    // Without this stop the movie would play on to frame 2 by itself, and the blue bar would show
    // without a click.
    w.add(actionsOf({act(ActionCode::Stop)}));
    w.add(ShowFrame{});
    w.add(place(2, 4));
    w.add(ShowFrame{});
    return w.finish();
}

// Frames: 1 plays on, 2 jumps to label "three" and plays, 3 (labelled) stops.
// A fourth frame shows only if the actions are ignored.
Bytes actions() {
    SwfWriter w(header(200, 100));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    // Strip i starts at i * 50 px and has a red of 60 * i: 0, 60, 120, 180. Frames add their strip
    // and remove none, so the picture tells how far the movie got: stopped at frame 3, it is still
    // white from 150 px on.
    for (int i = 0; i < 4; ++i)
        w.add(rect(static_cast<uint16_t>(i + 1), i * 50, 0, 50, 100, {uint8_t(60 * i), 0, 0, 255}));
    w.add(place(1, 1));
    w.add(ShowFrame{});
    w.add(place(2, 2));
    w.add(actionsOf({act(ActionCode::GotoLabel, 0, "three"), act(ActionCode::Play)}));
    w.add(ShowFrame{});
    w.add(place(3, 3));
    w.add(FrameLabel{"three", false});
    w.add(actionsOf({act(ActionCode::Stop)}));
    w.add(ShowFrame{});
    w.add(place(4, 4));
    w.add(ShowFrame{});
    return w.finish();
}

// A red rectangle fills the whole 200 x 100 stage, so in a view of another size its edges show
// whether the movie was scaled. The script that asks for no scaling belongs to the only frame, and
// so must be added before its ShowFrame.
Bytes unscaledStage() {
    MovieHeader h = header(200, 100);
    h.version = 8;
    SwfWriter w(h);
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    w.add(rect(1, 0, 0, 200, 100, {255, 0, 0, 255}));
    w.add(place(1, 1));
    Code code;
    code.set("Stage", "scaleMode", Code().str("noScale")).op(0);
    w.add(DoAction({}, code.b));
    w.add(ShowFrame{});
    return w.finish();
}

}  // namespace fixtures
