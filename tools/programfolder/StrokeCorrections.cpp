#include "tools/programfolder/StrokeCorrections.h"

#include <algorithm>

namespace programfolder {

const std::vector<StrokeCorrection>& StrokeCorrections::Table() {
    static const std::vector<StrokeCorrection> table = {
        // 滚: 氵 then 衮 (亠, 公, 𧘇). 公 is written like 八, the left-falling
        // 丿 before the dot on the right; the record has the dot (5) first.
        {U'滚', 13, {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12}, -1, {}},
        // 肠: 月, then the right part as in 汤: the turning hook 𠃓 first,
        // then its two left-falling strokes. The record puts the upper 丿
        // (4) before the hook (5).
        {U'肠', 7, {0, 1, 2, 3, 5, 4, 6}, -1, {}},
        // 盖: the top is 䒑 over 土, and 土 is written 横, 竖, 横: the vertical
        // (5) comes before the long bottom horizontal (4), as in 羊 and 差.
        {U'盖', 11, {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10}, -1, {}},
        // 锋: the 竖提 of 钅 (4). Its recorded median wanders back to the
        // foot of the vertical and stops there, so the rising tick is never
        // drawn; this one runs down the vertical, turns at the foot and
        // follows the tick to its tip, as in 钟 and 铁.
        {U'锋',
         12,
         {},
         4,
         {{245, 481},
          {274, 461},
          {288, 437},
          {291, 308},
          {281, 190},
          {268, 110},
          {262, 66},
          {300, 115},
          {345, 175},
          {405, 236}}},
    };
    return table;
}

const StrokeCorrection* StrokeCorrections::Find(char32_t character) {
    const auto& table = Table();
    const auto it = std::find_if(table.begin(), table.end(), [character](const auto& fix) {
        return fix.character == character;
    });
    return it == table.end() ? nullptr : &*it;
}

void StrokeCorrections::Apply(char32_t character, CharacterStrokes& strokes) {
    const StrokeCorrection* fix = Find(character);
    if (!fix) return;
    if (static_cast<int>(strokes.outlines.size()) != fix->strokeCount)
        throw StrokeDataError(
            qPrintable(QStringLiteral("%1 strokes, but the stroke-order fix was made for %2")
                           .arg(strokes.outlines.size())
                           .arg(fix->strokeCount)));
    if (fix->medianStroke >= 0) strokes.medians[fix->medianStroke] = fix->median;
    if (!fix->order.empty()) {
        CharacterStrokes reordered;
        for (int index : fix->order) {
            reordered.outlines.push_back(strokes.outlines[index]);
            reordered.medians.push_back(strokes.medians[index]);
        }
        strokes.outlines = std::move(reordered.outlines);
        strokes.medians = std::move(reordered.medians);
    }
    strokes.correction = Describe(*fix);
}

QByteArray StrokeCorrections::Describe(const StrokeCorrection& fix) {
    QByteArray text = "order";
    for (int index : fix.order) text += ' ' + QByteArray::number(index);
    text += "; median " + QByteArray::number(fix.medianStroke);
    for (const QPointF& point : fix.median)
        text += ' ' + QByteArray::number(point.x()) + ',' + QByteArray::number(point.y());
    return text;
}

}  // namespace programfolder
