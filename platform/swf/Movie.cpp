#include "platform/swf/Movie.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "platform/swf/ActionEncoder.h"
#include "platform/swf/BitmapDecoder.h"
#include "platform/swf/Limits.h"

namespace swf {

std::shared_ptr<const Movie> Movie::load(const std::string& path) {
    auto movie = std::const_pointer_cast<Movie>(fromParsed(MovieReader::readFile(path)));
    movie->folder_ = QFileInfo(QString::fromStdString(path)).absolutePath();
    QFileInfo file(QString::fromStdString(path));
    movie->fileSize_ = file.size();
    movie->url_ = QString::fromUtf8(QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded());
    return movie;
}

std::shared_ptr<const Movie> Movie::fromParsed(ParsedMovie parsed) {
    auto movie = std::make_shared<Movie>();
    movie->header_ = parsed.header;
    if (parsed.error) movie->problems_.push_back(*parsed.error);
    movie->problems_.insert(movie->problems_.end(), parsed.warnings.begin(), parsed.warnings.end());
    Bytes jpegTables;
    for (const Tag& t : parsed.tags) {
        if (const auto* j = std::get_if<JpegTables>(&t.value)) jpegTables = j->data;
        if (const auto* b = std::get_if<SetBackgroundColor>(&t.value))
            movie->background_ = b->color;
        if (const auto* l = std::get_if<ScriptLimits>(&t.value))
            movie->maxRecursionDepth_ = l->maxRecursionDepth;
        movie->addDefinition(t.value, jpegTables);
    }
    movie->root_ = buildTimeline(parsed.tags, movie->problems_);
    return movie;
}

const DefineFont* Movie::font(const QString& name, bool bold, bool italic) const {
    const DefineFont* found = nullptr;
    for (const auto& [id, c] : characters_) {
        const auto* f = std::get_if<DefineFont>(&c);
        if (!f || f->glyphs.empty()) continue;
        QString own = QString::fromStdString(f->name);
        if (qsizetype nul = own.indexOf(QChar(0)); nul >= 0) own.truncate(nul);
        if (own.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (((f->flags & 0x01) != 0) == bold && ((f->flags & 0x02) != 0) == italic) return f;
        if (!found) found = f;
    }
    return found;
}

const Character* Movie::character(uint16_t id) const {
    auto it = characters_.find(id);
    return it == characters_.end() ? nullptr : &it->second;
}

double Movie::playRate() const {
    return std::clamp(header_.frameRate, Limits::kMinFrameRate, Limits::kMaxFrameRate);
}

// A later definition under a used id is ignored, as players do.
void Movie::define(uint16_t id, Character c) {
    characters_.try_emplace(id, std::move(c));
}

void Movie::addDefinition(const TagValue& tag, const Bytes& jpegTables) {
    if (auto* s = std::get_if<DefineShape>(&tag)) return define(s->id, *s);
    if (auto* m = std::get_if<DefineMorphShape>(&tag)) return define(m->id, *m);
    if (auto* s = std::get_if<DefineSprite>(&tag)) {
        for (const Tag& t : s->tags)
            if (auto* f = std::get_if<VideoFrame>(&t.value)) addVideoFrame(*f);
        return define(s->id, SpriteDef{buildTimeline(s->tags, problems_, s->ended)});
    }
    if (auto* v = std::get_if<DefineVideoStream>(&tag)) return defineVideo(*v);
    if (auto* f = std::get_if<VideoFrame>(&tag)) return addVideoFrame(*f);
    if (auto* f = std::get_if<DefineFont>(&tag)) return define(f->id, *f);
    if (auto* t = std::get_if<DefineText>(&tag)) return define(t->id, *t);
    if (auto* e = std::get_if<DefineEditText>(&tag)) return define(e->id, *e);
    if (auto* b = std::get_if<DefineButton>(&tag)) return define(b->id, *b);
    if (auto* j = std::get_if<DefineBitsJpeg>(&tag))
        return define(j->id, BitmapDef{BitmapDecoder::jpeg(*j, jpegTables)});
    if (auto* l = std::get_if<DefineBitsLossless>(&tag))
        return define(l->id, BitmapDef{BitmapDecoder::lossless(*l)});
    if (auto* s = std::get_if<DefineSound>(&tag)) sounds_.try_emplace(s->id, *s);
    if (auto* b = std::get_if<DefineButtonSound>(&tag)) buttonSounds_.try_emplace(b->buttonId, *b);
    if (auto* g = std::get_if<DefineScalingGrid>(&tag))
        scalingGrids_.try_emplace(g->characterId, g->splitter);
    if (auto* e = std::get_if<ExportAssets>(&tag))
        for (const auto& [id, name] : e->assets) exports_.try_emplace(name, id);
}

void Movie::defineVideo(const DefineVideoStream& v) {
    VideoDef def{v, {}, true};
    bool known = v.codec >= uint8_t(VideoCodec::SorensonH263) &&
                 v.codec <= uint8_t(VideoCodec::ScreenVideo2);
    if (v.width > Limits::kMaxVideoSide || v.height > Limits::kMaxVideoSide ||
        int64_t(v.width) * v.height > Limits::kMaxVideoPixels || !known) {
        def.usable = false;
        problems_.push_back("video " + std::to_string(v.id) + " (" + std::to_string(v.width) + "x" +
                            std::to_string(v.height) + ", codec " + std::to_string(v.codec) +
                            ") is not drawn");
    }
    define(v.id, std::move(def));
}

// A frame for a stream not defined before it, or a second frame under the
// same number, is ignored.
void Movie::addVideoFrame(const VideoFrame& f) {
    auto it = characters_.find(f.streamId);
    auto* video = it == characters_.end() ? nullptr : std::get_if<VideoDef>(&it->second);
    if (video) video->frames.try_emplace(f.frameNum, f.data);
}

const DefineSound* Movie::sound(uint16_t id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

const DefineSound* Movie::exportedSound(const std::string& name) const {
    auto it = exports_.find(name);
    return it == exports_.end() ? nullptr : sound(it->second);
}

uint16_t Movie::exportedId(const std::string& name) const {
    auto it = exports_.find(name);
    return it == exports_.end() ? 0 : it->second;
}

const Rect* Movie::scalingGrid(uint16_t id) const {
    auto it = scalingGrids_.find(id);
    return it == scalingGrids_.end() ? nullptr : &it->second;
}

const DefineButtonSound* Movie::buttonSound(uint16_t buttonId) const {
    auto it = buttonSounds_.find(buttonId);
    return it == buttonSounds_.end() ? nullptr : &it->second;
}

TimelineDef Movie::buildTimeline(const std::vector<Tag>& tags, std::vector<std::string>& problems,
                                 std::optional<bool> spriteEnded) {
    TimelineDef t;
    size_t headless = 0;
    std::vector<FrameItem> frame;
    size_t inits = 0;  // init actions at the front of `frame`
    for (const Tag& tag : tags) {
        if (t.frames.size() >= Limits::kMaxFrames) break;
        const TagValue& v = tag.value;
        if (auto* p = std::get_if<PlaceObject>(&v)) frame.emplace_back(*p);
        if (auto* r = std::get_if<RemoveObject>(&v)) frame.emplace_back(*r);
        if (auto* a = std::get_if<DoAction>(&v)) {
            DoAction copy = *a;
            if (copy.code.empty()) copy.code = ActionEncoder::encode(copy.actions);
            frame.emplace_back(std::move(copy));
        }
        if (auto* i = std::get_if<DoInitAction>(&v)) {
            DoAction init({}, i->code);
            init.init = true;
            // Init actions run before anything else of their frame.
            frame.insert(frame.begin() + long(inits++), FrameItem(std::move(init)));
        }
        if (auto* s = std::get_if<StartSound>(&v)) frame.emplace_back(*s);
        if (auto* h = std::get_if<SoundStreamHead>(&v); h && !t.streamHead) t.streamHead = *h;
        // A block before any head has nothing to say how it is coded.
        if (auto* b = std::get_if<SoundStreamBlock>(&v)) {
            if (t.streamHead)
                frame.emplace_back(*b);
            else
                ++headless;
        }
        if (auto* l = std::get_if<FrameLabel>(&v)) t.labels.try_emplace(l->name, t.frames.size());
        if (std::holds_alternative<ShowFrame>(v)) {
            t.frames.push_back(std::move(frame));
            frame.clear();
            inits = 0;
        }
    }
    // Tags after a sprite's last ShowFrame are one more frame, played once.
    if (t.frames.empty()) {
        t.frames.push_back(std::move(frame));
    } else if (spriteEnded && !frame.empty() && t.frames.size() < Limits::kMaxFrames) {
        t.frames.push_back(std::move(frame));
        t.loops = false;
    }
    if (spriteEnded && !*spriteEnded) t.loops = false;
    if (headless)
        problems.push_back(std::to_string(headless) +
                           " sound stream blocks before any stream head skipped");
    return t;
}

}  // namespace swf
