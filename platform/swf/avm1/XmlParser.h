#pragma once

#include <QString>

#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Vm;
class Object;

// Reads markup into the children of a document node as the reference
// player's forgiving reader does: what was read before an error stays.
class XmlParser {
  public:
    // The status codes XML.status reports.
    enum Status {
        kOk = 0,
        kCdataUnterminated = -2,
        kDeclarationUnterminated = -3,
        kDoctypeUnterminated = -4,
        kCommentUnterminated = -5,
        kMalformedElement = -6,
        kAttributeUnterminated = -8,
        kUnclosedElement = -9,
        kUnopenedEndTag = -10,
    };

    XmlParser(Vm& vm, Object* nodeProto, bool ignoreWhite);
    // Appends what `text` holds to `document`; returns the status.
    int parse(const QString& markupText, Object* document);

    Value xmlDecl;                // the last <?xml ...?> met, or undefined
    Value docTypeDecl;            // the last <!DOCTYPE ...>, or undefined
    std::vector<Object*> withId;  // elements with an id attribute, in order

  private:
    int markup();
    int element();
    int endTag();
    int attributes(Object* node, bool& selfClosing);
    int skipPast(const char* end, int status, QString* taken);
    void text(const QString& raw, bool unescape);
    bool lookingAt(const char* what) const;
    void skipSpace();
    QString name();

    Vm& vm_;
    Object* proto_;
    bool ignoreWhite_;
    QString s_;
    qsizetype at_ = 0;
    Object* open_ = nullptr;
};

}  // namespace swf::avm1
