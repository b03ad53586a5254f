#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
Object* clipOf(Vm& vm, const Value& self) {
    Object* o = self.asObject();
    bool live = o && o->kind == ObjectKind::Clip && vm.host() && vm.host()->alive(o);
    return live ? o : nullptr;
}

// Applied to a text field or a button, these two work on it as on a clip.
Object* shownOf(Vm& vm, const Value& self, const QString& method) {
    Object* o = self.asObject();
    bool other = o && (o->kind == ObjectKind::TextField || o->kind == ObjectKind::Button);
    if (other && vm.host() && (method == "removeMovieClip" || method == "duplicateMovieClip"))
        return o;
    return clipOf(vm, self);
}

constexpr const char* kHostMethods[] = {"duplicateMovieClip",
                                        "removeMovieClip",
                                        "createEmptyMovieClip",
                                        "attachMovie",
                                        "attachBitmap",
                                        "swapDepths",
                                        "getDepth",
                                        "getNextHighestDepth",
                                        "getInstanceAtDepth",
                                        "getBytesLoaded",
                                        "getBytesTotal",
                                        "hitTest",
                                        "getBounds",
                                        "getRect",
                                        "getSWFVersion",
                                        "localToGlobal",
                                        "globalToLocal",
                                        "startDrag",
                                        "stopDrag",
                                        "lineStyle",
                                        "lineGradientStyle",
                                        "beginFill",
                                        "beginGradientFill",
                                        "beginBitmapFill",
                                        "moveTo",
                                        "lineTo",
                                        "curveTo",
                                        "endFill",
                                        "clear",
                                        "createTextField",
                                        "setMask",
                                        "getURL",
                                        "loadMovie",
                                        "unloadMovie",
                                        "loadVariables"};
}  // namespace

void installMovieClip(Vm& vm) {
    vm.clipProto = vm.newObject(vm.objectProto);
    Object* mp = vm.clipProto;
    auto ctor = [](Vm&, const Value& self, std::vector<Value>&) { return self; };
    makeClass(vm, "MovieClip", mp, ctor, ctor);
    auto frameMethod = [&vm, mp](const char* name, bool play) {
        vm.defineMethod(mp, name, [play](Vm& vm, const Value& self, std::vector<Value>& args) {
            if (Object* c = clipOf(vm, self)) vm.host()->gotoFrame(c, arg(args, 0), play);
            return Value();
        });
    };
    frameMethod("gotoAndPlay", true);
    frameMethod("gotoAndStop", false);
    auto playMethod = [&vm, mp](const char* name, bool play) {
        vm.defineMethod(mp, name, [play](Vm& vm, const Value& self, std::vector<Value>&) {
            if (Object* c = clipOf(vm, self)) vm.host()->setPlaying(c, play);
            return Value();
        });
    };
    playMethod("play", true);
    playMethod("stop", false);
    auto stepMethod = [&vm, mp](const char* name, int delta) {
        vm.defineMethod(mp, name, [delta](Vm& vm, const Value& self, std::vector<Value>&) {
            if (Object* c = clipOf(vm, self)) vm.host()->stepFrame(c, delta);
            return Value();
        });
    };
    stepMethod("nextFrame", 1);
    stepMethod("prevFrame", -1);
    for (const char* name : kHostMethods) {
        QString method = name;
        vm.defineMethod(mp, name, [method](Vm& vm, const Value& self, std::vector<Value>& args) {
            Value result;
            if (Object* c = shownOf(vm, self, method))
                vm.host()->callMethod(c, method, args, result);
            return result;
        });
    }
    // The player has no microphone or stream whose sound a clip could carry.
    vm.defineMethod(mp, "attachAudio", nothing);
    // getRect came with version 8: older movies do not see it.
    if (Property* p = mp->find(vm.key("getRect"))) p->flags |= 0x1000;
}

}  // namespace swf::avm1
