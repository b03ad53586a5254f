#pragma once

#include <memory>

#include "platform/swf/DisplayObject.h"
#include "platform/swf/FilterRecords.h"
#include "platform/swf/avm1/BitmapFilter.h"

namespace swf {

// Between the filters a display object draws and the flash.filters objects
// script sees.
namespace ScriptFilters {

// The filter a script object describes; nullopt for what the renderer does
// not draw (the base class, displacement maps).
std::optional<FilterDef> toDef(const avm1::FilterState& f);
// The script state of a filter read from a placement.
avm1::FilterState fromDef(const FilterDef& f);
// The list a script array gives, skipping what is not a filter; null when
// it has none.
std::shared_ptr<const FilterList> listOf(avm1::Vm& vm, const avm1::Value& array);
// Sets the filters of `o` from a script array: those drawn, and copies of
// the objects as written.
void assign(avm1::Vm& vm, DisplayObject& o, const avm1::Value& array);
// A new array of new filter objects: copies of what script wrote on `o`,
// else of its placement's filters.
avm1::Value arrayOf(avm1::Vm& vm, const DisplayObject* o);
// The objects the filters of `o` hold (displacement maps), which the
// collector must keep.
void references(const DisplayObject& o, std::vector<avm1::Object*>& out);

}  // namespace ScriptFilters

}  // namespace swf
