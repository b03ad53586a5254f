#pragma once

// The tables of data0. Keys and indexes are ours: rows are addressed by
// SQLite's rowid, and the two columns every query filters on are indexed.
namespace schema {

inline constexpr const char* kCharacterTable = "表1";
inline constexpr const char* kSettingsTable = "表2";

inline constexpr const char* kCreateCharacterTable =
    "CREATE TABLE 表1 ("
    "编号 INTEGER, 序号 INTEGER, 名称 VARCHAR(50), 文件名 VARCHAR(50), 类别 VARCHAR(20), "
    "年级 INTEGER, 秒数 INTEGER, 选中 INTEGER)";
inline constexpr const char* kCreateCharacterIndexes =
    "CREATE INDEX 表1_年级 ON 表1 (年级, 编号); CREATE INDEX 表1_选中 ON 表1 (选中, 编号)";
inline constexpr const char* kCreateSettingsTable =
    "CREATE TABLE 表2 ("
    "年级档 INTEGER, 次数 INTEGER, 选定错 INTEGER, 复读次数 INTEGER, 注意 INTEGER, "
    "水平分辨率 INTEGER, 垂直分辨率 INTEGER, 刷新频率 INTEGER)";

}  // namespace schema
