#pragma once

#include <QSet>

#include "platform/swf/TextFieldState.h"
#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

class ScriptHost;

// The text-field half of the script host: gives each field script touches
// a TextField object, answers for their display properties, makes fields
// for createTextField, and keeps fields and their bound variables in step.
class TextFieldHost {
  public:
    TextFieldHost(avm1::Vm& vm, ScriptHost& host);

    avm1::Object* objectFor(TextFieldState& field);
    static TextFieldState* field(avm1::Object* o);
    bool getProperty(avm1::Object* o, const QString& name, avm1::Value& out);
    bool setProperty(avm1::Object* o, const QString& name, const avm1::Value& v);
    QString targetPath(avm1::Object* o);
    avm1::Object* parent(avm1::Object* o);
    // createTextField(name, depth, x, y, width, height) on `t`.
    avm1::Value create(Timeline& t, std::vector<avm1::Value>& args);
    // duplicateMovieClip of a field: a new field as its definition made it
    // (a created field's copy starts empty), placed and coloured the same.
    avm1::Value duplicate(TextFieldState& field, const QString& name, Depth listDepth);
    void remove(TextFieldState& field);
    double depth(TextFieldState& field);
    // Fields show their variables' values; a variable not yet set takes
    // its field's text. After each run of scripts.
    void syncVariables(Timeline& root);
    // Each field whose scroll moved tells its onScroller listeners, once
    // however often it moved; after each run of scripts.
    void announceScrolls();
    // Writes a field's text to its variable, when it has one.
    void writeVariable(TextFieldState& field);
    // The objects to keep while their fields live.
    std::vector<avm1::Object*> roots();

    // The field's entry in its timeline's list, null once it left.
    DisplayObject* displayOf(TextFieldState& field);

  private:
    bool isFilters(const QString& name) const;
    // The object and name a variable path names, from the field's timeline.
    avm1::Object* variableHome(TextFieldState& field, QString& name);
    void syncList(std::map<Depth, DisplayObject>& list);

    avm1::Vm& vm_;
    ScriptHost& host_;
    QSet<avm1::Object*> objects_;
};

}  // namespace swf
