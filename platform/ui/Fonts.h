#pragma once

#include <QFont>

// The windows' GB2312 Song face "宋体", standing in with AR PL UMing.
class Fonts {
  public:
    static QFont Song(int pixelSize);
};
