// The tables of a generated module built from its rows, and its registration
// on the namespace object (see jsb_module_tables.h for the rows).
#include "jsb_module_tables.h"

namespace jsb {

JSObject* namespace_object(JSContext* cx, JS::HandleObject global, const char* name, ModuleNamespace replace) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, name, &v)) {
        if (replace == ModuleNamespace::Keep) return nullptr;
        JS_ClearPendingException(cx);
        v.setUndefined();
    }
    if (!v.isUndefined()) {
        JS::RootedObject obj(cx);
        if (JS_ValueToObject(cx, v, &obj) && obj) return obj;
        if (replace == ModuleNamespace::Keep) return nullptr;
        JS_ClearPendingException(cx);
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return nullptr;
    JS::RootedValue objVal(cx, JS::ObjectValue(*obj));
    if (!JS_SetProperty(cx, global, name, objVal)) return nullptr;
    return obj;
}

namespace {

bool leftOut(const std::vector<const char*>& leftToHand, const char* nativeName) {
    for (const char* n : leftToHand)
        if (same_name(n, nativeName)) return true;
    return false;
}

const char* kindName(int kind) {
    switch (kind) {
    case LV_CTOR_REFUSING: return "refusing";
    case LV_CTOR_SUBCLASS_ONLY: return "subclass-only";
    default: return "own";
    }
}

// The script name of every native a module row registers, by the native's
// name ("js_cocos2dx_DrawNode_drawSegment" -> "cc.DrawNode.drawSegment"):
// the first row that names a native gives its name.
std::unordered_map<std::string, std::string>& scriptNames() {
    static std::unordered_map<std::string, std::string> names;
    return names;
}

} // namespace

const std::string* registered_script_name(const char* nativeName) {
    auto it = scriptNames().find(nativeName);
    return it == scriptNames().end() ? nullptr : &it->second;
}

ModuleTables::ModuleTables(const char* ns, const ModuleClassRow* classes, size_t classCount,
                           const ModuleMethodRow* methods, size_t methodCount, ModuleNamespace replace,
                           std::vector<const char*> leftToHand)
    : ns_(ns), classes_(classes), classCount_(classCount), replace_(replace) {
    for (size_t i = 0; i < classCount; ++i) tables_[std::type_index(*classes[i].type)];
    for (size_t i = 0; i < methodCount; ++i) {
        const ModuleMethodRow& row = methods[i];
        if (!row.type) break;
        auto it = tables_.find(std::type_index(*row.type));
        if (it == tables_.end()) continue;
        // A "ctor" of a class without default constructor has no native;
        // natives left to hand-written registration are installed there, with
        // attributes of their own that a permanent property could not change.
        if (!row.native || leftOut(leftToHand, row.nativeName)) continue;
        for (size_t k = 0; k < classCount; ++k) {
            if (*classes[k].type == *row.type) {
                scriptNames().emplace(row.nativeName,
                                      std::string(ns) + "." + classes[k].scriptName + "." + row.scriptName);
                break;
            }
        }
        ClassTables& t = it->second;
        if (same_name(row.scriptName, "ctor")) t.hasCtor = true;
        // Statics are called on the constructor, never on an object of the
        // class: only instance methods have a typed entry.
        const JSJitInfo* typed = nullptr;
        if (row.typed && row.table == LV_INSTANCE) {
            JSJitInfo info{};
            info.method = row.typed;
            info.protoID = typed_class_id(row.type->name());
            info.depth = 0;
            info.type_ = JSJitInfo::Method;
            // Conversions and the engine can run any script.
            info.aliasSet_ = JSJitInfo::AliasEverything;
            info.returnType_ = JSVAL_TYPE_UNKNOWN;
            t.typed.push_back(info);
            typed = &t.typed.back();
        }
        JSFunctionSpec spec = JS_FNINFO(row.scriptName, row.native, typed, uint16_t(row.nargs),
                                        JSPROP_ENUMERATE | JSPROP_PERMANENT);
        (row.table == LV_STATIC ? t.statics : t.methods).push_back(spec);
    }
    for (auto& kv : tables_) {
        kv.second.methods.push_back(JS_FS_END);
        if (!kv.second.statics.empty()) kv.second.statics.push_back(JS_FS_END);
    }
}

const ModuleTables::ClassTables& ModuleTables::tablesOf(const ModuleClassRow& c) const {
    return tables_.at(std::type_index(*c.type));
}

void ModuleTables::registerAll(JSContext* cx, JS::HandleObject global) const {
    JS::RootedObject ns(cx, namespace_object(cx, global, ns_, replace_));
    if (!ns) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        return;
    }
    for (size_t i = 0; i < classCount_; ++i) {
        const ModuleClassRow& c = classes_[i];
        const ClassTables& t = tablesOf(c);
        JSBClassSpec spec;
        spec.scriptName = c.scriptName;
        spec.typeKey = c.type->name();
        spec.parentTypeKey = c.parent ? c.parent->name() : nullptr;
        spec.constructor = c.constructor;
        spec.methods = t.methods.data();
        spec.statics = t.statics.empty() ? nullptr : t.statics.data();
        spec.make = c.make;
        spec.nsName = ns_;
        spec.ignoresArguments = c.ignoresArguments;
        jsb_register_class(cx, ns, spec);
    }
}

std::vector<JSBModuleClassInfo> ModuleTables::classInfo() const {
    std::vector<JSBModuleClassInfo> out;
    for (size_t i = 0; i < classCount_; ++i) {
        const ModuleClassRow& c = classes_[i];
        const ClassTables& t = tablesOf(c);
        JSBModuleClassInfo info;
        info.scriptName = c.scriptName;
        info.nativeName = demangled_name(*c.type);
        info.parentName = c.parent ? demangled_name(*c.parent) : "";
        info.constructorKind = kindName(c.kind);
        info.refused = c.kind == LV_CTOR_REFUSING;
        info.hasCtor = t.hasCtor;
        info.methods = t.methods.size() - 1 - (t.hasCtor ? 1 : 0);
        info.statics = t.statics.empty() ? 0 : t.statics.size() - 1;
        out.push_back(info);
    }
    return out;
}

} // namespace jsb
