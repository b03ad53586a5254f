#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/swf/MovieReader.h"
#include "platform/swf/TimelineDef.h"

namespace swf {

struct SpriteDef {
    TimelineDef timeline;
};

struct BitmapDef {
    QImage image;  // premultiplied ARGB; null when the data could not be decoded
};

// A video stream and its coded frames by the stream's frame number,
// gathered from every timeline. `usable` is false when the stream's size
// passes the limits or its codec is unknown: it then draws nothing.
struct VideoDef {
    DefineVideoStream stream;
    std::map<uint16_t, Bytes> frames;
    bool usable = true;
};

using Character = std::variant<DefineShape, DefineMorphShape, SpriteDef, BitmapDef, DefineFont,
                               DefineText, DefineEditText, DefineButton, VideoDef>;

// A movie ready to play: the character dictionary, the root timeline and
// the header. Built once from the reader's records; shared read-only by the
// players and renderers of that movie.
class Movie {
  public:
    static std::shared_ptr<const Movie> fromParsed(ParsedMovie parsed);
    // Throws SwfError when the file cannot be read at all.
    static std::shared_ptr<const Movie> load(const std::string& path);

    const MovieHeader& header() const { return header_; }
    // The folder the movie was loaded from; empty when it was built in
    // memory. What the movie loads by name is read from there only.
    const QString& folder() const { return folder_; }
    // The bytes of the file as stored (compressed or not); what a movie's
    // getBytesTotal counts.
    qint64 fileSize() const { return fileSize_ ? fileSize_ : qint64(header_.fileLength); }
    // The file's address as script reads it (_url): a file: url, empty
    // for a movie built in memory.
    const QString& url() const { return url_; }
    Rgba background() const { return background_; }
    // How deep script calls may nest, as the movie's ScriptLimits asks.
    uint16_t maxRecursionDepth() const { return maxRecursionDepth_; }
    const TimelineDef& root() const { return root_; }
    const Character* character(uint16_t id) const;
    // The font with outlines named `name` (case ignored), of that style
    // where the movie has one; null when it has none of the name.
    const DefineFont* font(const QString& name, bool bold, bool italic) const;
    // Sounds by id, or by the name they are exported under (StartSound2),
    // and the sounds of a button's state changes.
    const DefineSound* sound(uint16_t id) const;
    const DefineSound* exportedSound(const std::string& name) const;
    // The character exported under `name` (attachMovie), or 0.
    uint16_t exportedId(const std::string& name) const;
    const DefineButtonSound* buttonSound(uint16_t buttonId) const;
    // The scaling grid of a sprite or button, or null.
    const Rect* scalingGrid(uint16_t id) const;
    // Whether it defines a sound or streams one on its root timeline.
    bool hasSound() const { return !sounds_.empty() || root_.streamHead.has_value(); }
    // The reader's error, if it stopped early, then its warnings.
    const std::vector<std::string>& problems() const { return problems_; }
    // The frame rate to play at: the header's, clamped to sane bounds.
    double playRate() const;

  private:
    void addDefinition(const TagValue& tag, const Bytes& jpegTables);
    void define(uint16_t id, Character c);
    void defineVideo(const DefineVideoStream& v);
    void addVideoFrame(const VideoFrame& f);
    // `spriteEnded`: for a sprite, whether its tags closed with End.
    static TimelineDef buildTimeline(const std::vector<Tag>& tags,
                                     std::vector<std::string>& problems,
                                     std::optional<bool> spriteEnded = std::nullopt);

    MovieHeader header_;
    QString folder_;
    qint64 fileSize_ = 0;
    QString url_;
    Rgba background_{255, 255, 255, 255};
    uint16_t maxRecursionDepth_ = 256;
    TimelineDef root_;
    std::map<uint16_t, Character> characters_;
    std::map<uint16_t, DefineSound> sounds_;
    std::map<uint16_t, DefineButtonSound> buttonSounds_;
    std::map<uint16_t, Rect> scalingGrids_;
    std::map<std::string, uint16_t> exports_;
    std::vector<std::string> problems_;
};

}  // namespace swf
