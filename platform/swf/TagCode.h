/*
 * Keeps the tag codes as an X-macro, a table that is expanded by handing it the name of another
 * macro. A user defines a macro with three parameters, passes it to SWF_TAG_TABLE, which invokes
 * it once per row, and undefines it afterwards. TagCode takes the first two columns, while the
 * switch in tagName() takes the first and the third. Enumerators and codes must both stay unique:
 * a repeated code would give that switch two equal case labels, which does not compile. A new row
 * gives a tag its name but no parser, since TagReader::body() keeps codes without a case as
 * UnknownTag.
 */
#pragma once

#include <cstdint>

namespace swf {

// Every tag code of the file format, in one table: the enumerator we write
// in code, the code, and the name the format gives it (the two differ only
// where the format spells an abbreviation in capitals, as in "JPEGTables").
// TagCode and tagName() are both made from it.
#define SWF_TAG_TABLE(TAG)                                                \
    TAG(End, 0, "End")                                                    \
    TAG(ShowFrame, 1, "ShowFrame")                                        \
    TAG(DefineShape, 2, "DefineShape")                                    \
    TAG(PlaceObject, 4, "PlaceObject")                                    \
    TAG(RemoveObject, 5, "RemoveObject")                                  \
    TAG(DefineBits, 6, "DefineBits")                                      \
    TAG(DefineButton, 7, "DefineButton")                                  \
    TAG(JpegTables, 8, "JPEGTables")                                      \
    TAG(SetBackgroundColor, 9, "SetBackgroundColor")                      \
    TAG(DefineFont, 10, "DefineFont")                                     \
    TAG(DefineText, 11, "DefineText")                                     \
    TAG(DoAction, 12, "DoAction")                                         \
    TAG(DefineFontInfo, 13, "DefineFontInfo")                             \
    TAG(DefineSound, 14, "DefineSound")                                   \
    TAG(StartSound, 15, "StartSound")                                     \
    TAG(DefineButtonSound, 17, "DefineButtonSound")                       \
    TAG(SoundStreamHead, 18, "SoundStreamHead")                           \
    TAG(SoundStreamBlock, 19, "SoundStreamBlock")                         \
    TAG(DefineBitsLossless, 20, "DefineBitsLossless")                     \
    TAG(DefineBitsJpeg2, 21, "DefineBitsJPEG2")                           \
    TAG(DefineShape2, 22, "DefineShape2")                                 \
    TAG(DefineButtonCxform, 23, "DefineButtonCxform")                     \
    TAG(Protect, 24, "Protect")                                           \
    TAG(PlaceObject2, 26, "PlaceObject2")                                 \
    TAG(RemoveObject2, 28, "RemoveObject2")                               \
    TAG(DefineShape3, 32, "DefineShape3")                                 \
    TAG(DefineText2, 33, "DefineText2")                                   \
    TAG(DefineButton2, 34, "DefineButton2")                               \
    TAG(DefineBitsJpeg3, 35, "DefineBitsJPEG3")                           \
    TAG(DefineBitsLossless2, 36, "DefineBitsLossless2")                   \
    TAG(DefineEditText, 37, "DefineEditText")                             \
    TAG(DefineSprite, 39, "DefineSprite")                                 \
    TAG(FrameLabel, 43, "FrameLabel")                                     \
    TAG(SoundStreamHead2, 45, "SoundStreamHead2")                         \
    TAG(DefineMorphShape, 46, "DefineMorphShape")                         \
    TAG(DefineFont2, 48, "DefineFont2")                                   \
    TAG(ExportAssets, 56, "ExportAssets")                                 \
    TAG(ImportAssets, 57, "ImportAssets")                                 \
    TAG(EnableDebugger, 58, "EnableDebugger")                             \
    TAG(DoInitAction, 59, "DoInitAction")                                 \
    TAG(DefineVideoStream, 60, "DefineVideoStream")                       \
    TAG(VideoFrame, 61, "VideoFrame")                                     \
    TAG(DefineFontInfo2, 62, "DefineFontInfo2")                           \
    TAG(EnableDebugger2, 64, "EnableDebugger2")                           \
    TAG(ScriptLimits, 65, "ScriptLimits")                                 \
    TAG(SetTabIndex, 66, "SetTabIndex")                                   \
    TAG(FileAttributes, 69, "FileAttributes")                             \
    TAG(PlaceObject3, 70, "PlaceObject3")                                 \
    TAG(ImportAssets2, 71, "ImportAssets2")                               \
    TAG(DefineFontAlignZones, 73, "DefineFontAlignZones")                 \
    TAG(CsmTextSettings, 74, "CSMTextSettings")                           \
    TAG(DefineFont3, 75, "DefineFont3")                                   \
    TAG(SymbolClass, 76, "SymbolClass")                                   \
    TAG(Metadata, 77, "Metadata")                                         \
    TAG(DefineScalingGrid, 78, "DefineScalingGrid")                       \
    TAG(DoAbc, 82, "DoABC")                                               \
    TAG(DefineShape4, 83, "DefineShape4")                                 \
    TAG(DefineMorphShape2, 84, "DefineMorphShape2")                       \
    TAG(DefineSceneAndFrameLabelData, 86, "DefineSceneAndFrameLabelData") \
    TAG(DefineBinaryData, 87, "DefineBinaryData")                         \
    TAG(DefineFontName, 88, "DefineFontName")                             \
    TAG(StartSound2, 89, "StartSound2")                                   \
    TAG(DefineBitsJpeg4, 90, "DefineBitsJPEG4")                           \
    TAG(DefineFont4, 91, "DefineFont4")

// The fixed underlying type makes it valid to cast any 16-bit number to TagCode, even one that no
// enumerator has. tagName() and TagReader depend on this: they cast the raw code straight from the
// file and let the switch fall through when nothing matches. The table has gaps, for example at 3
// and 16, so a TagCode value must not be taken as proof that the tag is listed.
enum class TagCode : uint16_t {
// The name parameter goes unused but has to be there, because each row passes three arguments. The
// row for code 8 becomes "JpegTables = 8," and the comma left after the last row is allowed in an
// enum.
#define SWF_TAG_ENUMERATOR(enumerator, code, name) enumerator = code,
    // The helper macro is undefined right after this expansion so that it does not reach the files
    // that include this header. SWF_TAG_TABLE itself stays defined, because TagName.cpp expands it
    // again.
    SWF_TAG_TABLE(SWF_TAG_ENUMERATOR)
#undef SWF_TAG_ENUMERATOR
};

}  // namespace swf
