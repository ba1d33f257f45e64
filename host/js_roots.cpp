#include "js_roots.h"
#include "js_proxy.h"
#include "js_type_registry.h"
#include "base/CCPointerMap.h"

#include <map>
#include <string_view>

namespace {

enum class RootKind : uint8_t { Object, Value, Script };

// Eight bytes, so a table slot is sixteen: the name is an index into the
// names kept by the registry (0: unnamed).
struct RootEntry {
    uint32_t name = 0;
    RootKind kind = RootKind::Object;
};

// Keyed by the address of the rooted field: one flat table, as a schedule
// or a pair adds a root and there may be hundreds of thousands of them.
using RootTable = cocos2d::AddressMap<RootEntry>;
RootTable& roots() {
    // Never destroyed: the engine's exit handler tears the VM down (and empties
    // this table) after static destructors may already have run.
    static RootTable* table = new RootTable();
    return *table;
}

// Root names are kept once for the life of the process, and found again by
// their text without making a string of it: a root is added for every
// schedule and pair, and a name of more than fifteen characters would cost
// each of them an allocation. Never destroyed, like the table.
struct RootNames {
    std::map<std::string, uint32_t, std::less<>> indexOf;
    std::vector<const char*> texts{nullptr};
};
RootNames& rootNames() {
    static RootNames* names = new RootNames();
    return *names;
}

uint32_t internName(const char* name) {
    if (!name) return 0;
    RootNames& names = rootNames();
    auto it = names.indexOf.find(std::string_view(name));
    if (it == names.indexOf.end()) {
        it = names.indexOf.emplace(name, uint32_t(names.texts.size())).first;
        names.texts.push_back(it->first.c_str());
    }
    return it->second;
}

const char* nameText(const RootEntry& entry) { return rootNames().texts[entry.name]; }

unsigned g_generation = 1;
JSContext* g_attached = nullptr;

void traceRoots(JSTracer* trc, void*) {
    // Every registered field is a JS::Heap, whose write barrier files it with
    // the collector when it comes to hold a young object: a minor collection
    // finds those edges there, so it need not walk every root (which made each
    // of them cost the number of roots, and holding many roots cost their
    // square).
    if (JS::RuntimeHeapIsMinorCollecting()) return;
    const std::vector<const char*>& names = rootNames().texts;
    roots().forEach([trc, &names](const void* key, const RootEntry& entry) {
        void* address = const_cast<void*>(key);
        const char* name = entry.name ? names[entry.name] : "jsb root";
        switch (entry.kind) {
            case RootKind::Object:
                JS::TraceEdge(trc, static_cast<JS::Heap<JSObject*>*>(address), name);
                break;
            case RootKind::Value:
                JS::TraceEdge(trc, static_cast<JS::Heap<JS::Value>*>(address), name);
                break;
            case RootKind::Script:
                JS::TraceEdge(trc, static_cast<JS::Heap<JSScript*>*>(address), name);
                break;
        }
    });
    js_proxy_trace(trc);
    js_type_registry_trace(trc);
}

bool addRoot(JSContext* cx, void* address, RootKind kind, const char* name) {
    if (!address || !cx || cx != g_attached) return false;
    // Rooting the same field twice keeps one root (and its first name).
    if (!roots().contains(address)) roots().set(address, RootEntry{internName(name), kind});
    return true;
}

void removeRoot(JSContext* cx, void* address) {
    // A root of a context that is gone was forgotten at its teardown.
    if (!address || !cx || cx != g_attached) return;
    roots().erase(address);
}

} // namespace

bool js_add_object_root(JSContext* cx, JS::Heap<JSObject*>* rp, const char* name) {
    return addRoot(cx, rp, RootKind::Object, name);
}
bool js_add_value_root(JSContext* cx, JS::Heap<JS::Value>* vp, const char* name) {
    return addRoot(cx, vp, RootKind::Value, name);
}
bool js_add_script_root(JSContext* cx, JS::Heap<JSScript*>* sp, const char* name) {
    return addRoot(cx, sp, RootKind::Script, name);
}
void js_remove_object_root(JSContext* cx, JS::Heap<JSObject*>* rp) { removeRoot(cx, rp); }
void js_remove_value_root(JSContext* cx, JS::Heap<JS::Value>* vp) { removeRoot(cx, vp); }
void js_remove_script_root(JSContext* cx, JS::Heap<JSScript*>* sp) { removeRoot(cx, sp); }

bool js_is_rooted(const void* address) { return roots().contains(address); }

unsigned js_roots_generation() { return g_generation; }

size_t js_root_count() { return roots().size(); }

std::vector<std::pair<std::string, size_t>> js_root_names() {
    std::map<std::string, size_t> counts;
    roots().forEach([&counts](const void*, const RootEntry& entry) { counts[entry.name ? nameText(entry) : ""]++; });
    return std::vector<std::pair<std::string, size_t>>(counts.begin(), counts.end());
}

void js_roots_attach(JSContext* cx) {
    g_attached = cx;
    JS_AddExtraGCRootsTracer(cx, traceRoots, nullptr);
}

void js_roots_detach(JSContext* cx) {
    if (cx && cx == g_attached) JS_RemoveExtraGCRootsTracer(cx, traceRoots, nullptr);
    roots().clear();
    g_attached = nullptr;
    ++g_generation;
}

JSContext* js_roots_context() { return g_attached; }
