#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// One topic of a CHM contents list: its name, the page it opens (may be
// empty for a heading) and how deep it is nested, from 0.
struct ChmTopic {
    QString name;
    QString page;
    int depth = 0;
};

// Reads a contents list (.hhc): nested <ul> lists of text/sitemap objects
// whose "Name" and "Local" parameters give each topic.
class ChmContents {
  public:
    static std::vector<ChmTopic> Parse(const QByteArray& hhc);
};
