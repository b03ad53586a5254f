// Script costs on one core: actions per second in a tight arithmetic loop
// and in method calls, and one frame of a movie whose 200 attached clips
// each move and turn in onEnterFrame, played and drawn at 1006 x 654. A
// 24 fps movie has 41.7 ms per frame.
// Run: build/bench/swf/bench_script --benchmark_repetitions=5
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "platform/swf/avm1/Vm.h"
#include "tests/swf/FixtureBuilders.h"

using namespace swf;

namespace {

constexpr int kLoops = 100'000;
constexpr int kClips = 200;

// Action bytes with forward and backward jumps.
struct Asm {
    Bytes b;
    void op(uint8_t code) { b.push_back(code); }
    void record(uint8_t code, const Bytes& p) {
        b.push_back(code);
        b.push_back(uint8_t(p.size()));
        b.push_back(uint8_t(p.size() >> 8));
        b.insert(b.end(), p.begin(), p.end());
    }
    void push(const std::string& s) {
        Bytes p{0};
        p.insert(p.end(), s.begin(), s.end());
        p.push_back(0);
        record(0x96, p);
    }
    void push(int32_t n) {
        auto u = uint32_t(n);
        record(0x96, {7, uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
    }
    void get(const std::string& name) {
        push(name);
        op(0x1C);
    }
    // A jump or branch whose target is set later; returns where to patch.
    size_t branch(uint8_t code) {
        record(code, {0, 0});
        return b.size();
    }
    void land(size_t from) { patch(from, b.size()); }
    void jumpBack(size_t to) { patch(branch(0x99), to); }
    void patch(size_t from, size_t to) {
        auto offset = uint16_t(int16_t(int64_t(to) - int64_t(from)));
        b[from - 2] = uint8_t(offset);
        b[from - 1] = uint8_t(offset >> 8);
    }
    // function name() { body }
    void function(const std::string& name, const std::vector<std::string>& params,
                  const Bytes& body) {
        Bytes p(name.begin(), name.end());
        p.push_back(0);
        p.push_back(uint8_t(params.size()));
        p.push_back(0);
        for (const std::string& s : params) {
            p.insert(p.end(), s.begin(), s.end());
            p.push_back(0);
        }
        p.push_back(uint8_t(body.size()));
        p.push_back(uint8_t(body.size() >> 8));
        record(0x9B, p);
        b.insert(b.end(), body.begin(), body.end());
    }
    // i = 0; while (i < count) { body; i++ }
    template <typename Body>
    void loop(int count, Body body) {
        push("i");
        push(0);
        op(0x1D);
        size_t top = b.size();
        get("i");
        push(count);
        op(0x48);
        op(0x12);
        size_t exit = branch(0x9D);
        body();
        push("i");
        get("i");
        op(0x50);
        op(0x1D);
        jumpBack(top);
        land(exit);
    }
};

void runBlock(benchmark::State& state, const Bytes& code, int actionsPerLoop) {
    auto shared = std::make_shared<const Bytes>(code);
    avm1::Vm vm(8);
    vm.limits().actionsPerRun = 100'000'000;
    avm1::Object* timeline = vm.newObject();
    for (auto _ : state) {
        vm.resetBudget();
        vm.runBlock(shared, timeline);
        state.PauseTiming();
        vm.collect({timeline});  // as the player does between frames
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kLoops) * actionsPerLoop);
}

// s = s + i * 2
void BM_ArithmeticLoop(benchmark::State& state) {
    Asm a;
    a.loop(kLoops, [&] {
        a.push("s");
        a.get("s");
        a.get("i");
        a.push(2);
        a.op(0x0C);
        a.op(0x47);
        a.op(0x1D);
    });
    runBlock(state, a.b, 17);  // actions per turn, the loop's own included
}

// o = {}; o.f = function (x) { return x + 1; }; s = o.f(s)
void BM_MethodCalls(benchmark::State& state) {
    Asm body;
    body.get("x");
    body.push(1);
    body.op(0x47);
    body.op(0x3E);
    Asm a;
    a.push("o");
    a.push(0);
    a.op(0x43);
    a.op(0x1D);
    a.get("o");
    a.push("f");
    a.function("", {"x"}, body.b);
    a.op(0x4F);
    a.push("s");
    a.push(0);
    a.op(0x1D);
    a.loop(kLoops, [&] {
        a.push("s");
        a.get("s");
        a.push(1);
        a.get("o");
        a.push("f");
        a.op(0x52);
        a.op(0x1D);
    });
    runBlock(state, a.b, 14 + 4);  // the call's body included
}

// The frame script: function move() { this._x = (this._x + 3) % 1000;
// this._rotation = this._rotation + 5; } then 200 clips of an exported
// square, each c._y = i * 3 and c.onEnterFrame = move.
Bytes clipsScript() {
    Asm body;
    for (auto [prop, step] : {std::pair{"_x", 3}, std::pair{"_rotation", 5}}) {
        body.get("this");
        body.push(prop);
        body.get("this");
        body.push(prop);
        body.op(0x4E);
        body.push(step);
        body.op(0x47);
        if (std::string(prop) == "_x") {
            body.push(1000);
            body.op(0x3F);
        }
        body.op(0x4F);
    }
    Asm a;
    a.function("move", {}, body.b);
    a.loop(kClips, [&] {
        a.push("c");
        a.get("i");
        a.push("c");
        a.get("i");
        a.op(0x47);
        a.push("box");
        a.push(3);
        a.get("this");
        a.push("attachMovie");
        a.op(0x52);
        a.op(0x1D);
        a.get("c");
        a.push("_y");
        a.get("i");
        a.push(3);
        a.op(0x0C);
        a.op(0x4F);
        a.get("c");
        a.push("onEnterFrame");
        a.get("move");
        a.op(0x4F);
    });
    a.op(0);
    return a.b;
}

void BM_ScriptedClipsFrame(benchmark::State& state) {
    using namespace fixtures::detail;
    ParsedMovie parsed;
    parsed.header = header(1006, 654, 24);
    parsed.header.version = 8;
    DefineSprite box{2, 1, {}};
    box.tags.push_back(Tag{place(1, 1, at(-10, -10))});
    box.tags.push_back(Tag{ShowFrame{}});
    parsed.tags = {Tag{rect(1, 0, 0, 20, 20, Rgba{200, 40, 40, 255})},
                   Tag{box},
                   Tag{ExportAssets{{{2, "box"}}}},
                   Tag{DoAction({}, clipsScript())},
                   Tag{ShowFrame{}},
                   Tag{ShowFrame{}}};
    auto movie = Movie::fromParsed(std::move(parsed));
    MoviePlayer player(movie);
    MovieRenderer renderer(movie);
    QImage image(1006, 654, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        player.tick();
        QPainter p(&image);
        renderer.render(p, player, QRectF(0, 0, 1006, 654));
    }
    state.counters["clips"] = double(player.root().displayList().size());
}

}  // namespace

BENCHMARK(BM_ArithmeticLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MethodCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptedClipsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
