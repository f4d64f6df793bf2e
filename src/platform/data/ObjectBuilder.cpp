/*
 * Turns parsed JSON objects into trees of game objects with their components, in two passes. The
 * first pass creates or clones each object, applies its settings, fills component fields and
 * recurses into children, collecting the references it meets in refs_ and the parentless objects
 * in roots_. The second pass, ResolveReferences, looks those references up by path and then tells
 * the components they are loaded. It has to follow the last top-level build, because a reference
 * may point at an object built later. Every fault found throws a DataError carrying the file and
 * the JSON pointer.
 */
#include "platform/data/ObjectBuilder.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"
#include "platform/data/TemplateLibrary.h"

namespace pg {

namespace {

// Deep enough for any real hierarchy; stops hostile files from exhausting the
// stack in the recursive build (and in the engine's own tree walks).
constexpr int kMaxDepth = 100;
// Builds nest inside builds (a template loaded for an instance builds its
// own tree, which may load another): this many levels in all, whatever the
// files, so the loader stays far from the end of the stack.
constexpr int kMaxBuildNesting = 256;
// Levels of Build under way on this thread's stack, across every builder.
thread_local int building = 0;

// Build hands this list to JsonObject, which refuses any other key at once. A new object key must
// be added here as well as read in Build, or files that use it fail to load.
constexpr std::string_view kObjectKeys[] = {
    "name",     "tag",        "active",   "position",          "rotation", "scale",
    "template", "components", "children", "dontDestroyOnLoad", "cosmetic", "under"};

// Levels below `g`, itself counted; templates are built within the limit,
// so this walk is never deeper than it.
int Height(const GameObject& g) {
    // A leaf counts 1, and a parent with one leaf child counts 2.
    int most = 0;
    for (const GameObject* child : g.Children()) most = std::max(most, Height(*child));
    return most + 1;
}

bool IsArrayOf2Or3(const nlohmann::json& v) {
    return v.is_array() && (v.size() == 2 || v.size() == 3);
}

}  // namespace

// asTemplate goes into every create and clone, so one builder makes either templates or objects
// for play, never a mix.
ObjectBuilder::ObjectBuilder(Engine& engine, TemplateLibrary& templates, std::string file,
                             bool asTemplate)
    : engine_(engine), templates_(templates), file_(std::move(file)), asTemplate_(asTemplate) {}

void ObjectBuilder::Fail(const std::string& pointer, std::string reason) const {
    throw DataError(file_, pointer, std::move(reason));
}

// No parent and depth 0: the result is recorded as a root, where "/Name" references start their
// search.
GameObject* ObjectBuilder::BuildTopLevel(const JsonValue& value, const std::string& defaultName) {
    return Build(value, nullptr, 0, defaultName);
}

// Creates one object and its subtree. The order matters: the clone or empty object comes first,
// then the keys given in the file are laid over it, so a key left out keeps what the template had.
// defaultName is used only when there is no template. `placed` is true for children listed by a
// template instance, the only ones that may carry "under".
GameObject* ObjectBuilder::Build(const JsonValue& value, GameObject* parent, int depth,
                                 const std::string& defaultName, bool placed) {
    // The destructor lowers the count on every way out, including a thrown DataError, so a failed
    // load leaves the thread's count as it was.
    struct Nesting {
        Nesting() { ++building; }
        ~Nesting() { --building; }
    } nesting;
    JsonObject j(value, kObjectKeys);
    if (depth > kMaxDepth)
        j.Fail("objects nested more than " + std::to_string(kMaxDepth) + " levels deep");
    // depth starts again at 0 in each builder, so it cannot see a template being built in the
    // middle of another build; this shared count can.
    if (building > kMaxBuildNesting)
        j.Fail("objects and templates nested more than " + std::to_string(kMaxBuildNesting) +
               " levels deep in all");

    if (auto under = j.Optional("under"); under && !placed)
        under->Fail("only a child of a template instance is placed under one of its objects");
    GameObject* g = nullptr;
    const auto templateName = j.Optional("template");
    if (templateName) {
        if (!templateName->Json().is_string()) templateName->Fail("expected a template name");
        GameObject* proto =
            templates_.ForInstance(templateName->String(), file_, templateName->Pointer());
        // The limit holds for the tree in play, template levels included.
        if (depth + Height(*proto) - 1 > kMaxDepth)
            templateName->Fail("objects nested more than " + std::to_string(kMaxDepth) +
                               " levels deep, counting those of template '" +
                               templateName->String() + "'");
        g = engine_.CloneTree(*proto, parent, asTemplate_);
    } else {
        g = engine_.CreateDormant(defaultName, parent, asTemplate_);
    }
    // Roots are kept in build order, which decides which one wins when two share a name.
    if (!parent) {
        roots_.push_back(g);
        if (asTemplate_) templates_.NoteRoot(g);
    }

    if (auto v = j.Optional("name")) g->name = v->String();
    if (auto v = j.Optional("tag")) g->tag = v->String();
    if (auto v = j.Optional("cosmetic")) g->cosmetic = v->Bool();
    if (auto v = j.Optional("active")) TemplateLibrary::SetActiveSelf(*g, v->Bool());
    // [x, y] keeps the z already there (a template's depth).
    Transform& t = g->transform;
    if (auto v = j.Optional("position")) {
        // Checked before Floats so the message names both accepted forms. Floats then returns 2 or
        // 3, and xyz[2] may be read only when it returned 3, as it is unset otherwise.
        if (!IsArrayOf2Or3(v->Json())) v->Fail("expected [x, y] or [x, y, z]");
        float xyz[3];
        const size_t n = v->Floats(xyz, 2);
        t.localPosition = {xyz[0], xyz[1], n == 3 ? xyz[2] : t.localPosition.z};
    }
    if (auto v = j.Optional("rotation")) t.localEulerAngles.z = v->Float();
    if (auto v = j.Optional("scale")) {
        // A single number scales all three axes, z included: 2 gives {2, 2, 2}, while [2, 2]
        // leaves z alone.
        if (v->Json().is_number()) {
            const float k = v->Float();
            t.localScale = {k, k, k};
        } else {
            if (!IsArrayOf2Or3(v->Json())) v->Fail("expected a number, [x, y] or [x, y, z]");
            float xyz[3];
            const size_t n = v->Floats(xyz, 2);
            t.localScale = {xyz[0], xyz[1], n == 3 ? xyz[2] : t.localScale.z};
        }
    }
    if (auto v = j.Optional("dontDestroyOnLoad")) {
        // The key itself is refused on a child or in a template, even when its value is false.
        if (parent || asTemplate_)
            v->Fail("only top-level objects of a scene can be kept across scene loads");
        if (v->Bool()) engine_.DontDestroyOnLoad(g);
    }

    if (auto c = j.Optional("components")) ApplyComponents(*g, *c, templateName.has_value());
    // Children listed on a template instance are added to those the clone already has; an entry
    // here never edits an existing child.
    if (auto c = j.Optional("children")) {
        if (!c->Json().is_array()) c->Fail("expected an array of objects");
        for (size_t i = 0; i < c->Size(); ++i) {
            const JsonValue item = c->Item(i);
            GameObject* at = g;
            int atDepth = depth + 1;
            // An item that is not an object falls through to Build, which reports it. "under" on a
            // child of a plain object is also left for Build to refuse.
            if (templateName && item.Json().is_object() && item.Json().contains("under")) {
                const JsonValue under = JsonObject(item).Required("under");
                const std::string& path = under.String();
                Transform* found =
                    path.empty() || path.front() == '/' ? nullptr : g->transform.Find(path);
                if (!found) under.Fail("no object '" + path + "' below this template instance");
                at = found->gameObject();
                // Each path step is one level further down. For an instance at depth 0, "A/B" has
                // one slash, so atDepth is 1 + 1 + 1 = 3: A is at 1, B at 2 and the new child at
                // 3.
                atDepth += static_cast<int>(std::count(path.begin(), path.end(), '/')) + 1;
            }
            Build(item, at, atDepth, "GameObject", templateName.has_value());
        }
    }
    return g;
}

// Fills the components of one object from its list. A plain object gets a new component for each
// entry; a template instance first tries to match an entry to a component it already has.
void ObjectBuilder::ApplyComponents(GameObject& g, const JsonValue& list, bool isInstance) {
    if (!list.Json().is_array()) list.Fail("expected an array of components");
    // A template instance's n-th entry of a type overrides the n-th component
    // of that type; entries beyond those add components.
    std::vector<std::pair<const TypeInfo*, size_t>> seen;
    for (size_t i = 0; i < list.Size(); ++i) {
        const JsonValue item = list.Item(i);
        if (!item.Json().is_object()) item.Fail("expected a component {\"type\": ...}");
        JsonObject entry(item);
        const JsonValue type = entry.Required("type");
        if (!type.Json().is_string()) type.Fail("expected a type name");
        const std::string& typeName = type.String();
        const TypeInfo* info = Types::Find(typeName);
        if (!info) type.Fail("unknown component type '" + typeName + "'");
        if (!info->create) type.Fail("component type '" + typeName + "' cannot be created");

        Behaviour* b = nullptr;
        if (isInstance) {
            size_t nth = 0;
            // `seen` holds how many entries of each type have come so far. For entries X, Y, X the
            // second X finds a count of 1, takes that as nth and raises the count to 2, so it goes
            // to the instance's second X.
            auto it = std::find_if(seen.begin(), seen.end(),
                                   [&](const auto& s) { return s.first == info; });
            if (it == seen.end()) {
                seen.emplace_back(info, 1);
            } else {
                nth = it->second++;
            }
            for (const auto& c : g.Components())
                if (&c->Type() == info && nth-- == 0) {
                    b = c.get();
                    break;
                }
        }
        if (!b) b = g.AddComponent(*info);

        JsonFieldReader reader(entry, &g, refs_);
        // Starts from the component's present state, so an override begins with what the template
        // set.
        bool enabled = b->enabled();
        reader("enabled", enabled);
        b->SetEnabled(enabled);
        b->Fields(reader);
        // Must come after Fields: reading a key is what marks it as known. "type" and "enabled"
        // were read through the same entry, so they pass.
        entry.RejectUnknownKeys(typeName + " has no such field");
    }
}

// Second pass, to be called once after the last BuildTopLevel. All references are set before the
// first OnLoaded runs, so a component can rely on its own and on those of others in these trees.
// refs_ is emptied but roots_ is not, so another call would run OnLoaded again.
void ObjectBuilder::ResolveReferences() {
    // Resolving may load templates, which build with their own builders; this
    // list is only appended to by this builder's first pass.
    for (const PendingRef& r : refs_) Resolve(r);
    refs_.clear();
    struct Loaded {
        static void Tree(GameObject* g) {
            for (const auto& c : g->Components()) {
                // The method table is built on first use; build it now, not
                // at the first animation event or delayed call in play.
                c->Type().Methods(*c);
                c->OnLoaded();
            }
            for (GameObject* child : g->Children()) Tree(child);
        }
    };
    for (GameObject* root : roots_) Loaded::Tree(root);
}

namespace {
// "@name" references name a template and stay on it in every copy.
void SetRef(RefBase& ref, Object* target, const std::string& path) {
    if (!path.empty() && path[0] == '@') {
        ref.SetTemplate(target);
    } else {
        ref.Set(target);
    }
}
}  // namespace

// Walks a reference path to its object or throws. "/A/B" picks root A, leaves "B" in rest and then
// looks among A's children; "./C" starts at the holder instead. The first live match is taken at
// each step with no going back, so if two roots are named A and only the second has a child B,
// "/A/B" fails. `walked` only serves the error message.
GameObject* ObjectBuilder::FindObject(const std::string& path, const PendingRef& r) {
    const std::string at = r.call ? PointerTo(r.pointer, "target") : r.pointer;
    if (!path.empty() && path[0] == '@') {
        // Everything after '@' is the template's name, slashes included, so such a reference
        // reaches the template's root and never a child.
        const std::string name = path.substr(1);
        return templates_.ForReference(name, file_, at);
    }
    if (path == ".") return r.holder;
    GameObject* obj = nullptr;
    std::string_view rest;
    std::string walked;
    if (path.rfind("./", 0) == 0) {
        obj = r.holder;
        rest = std::string_view(path).substr(2);
        walked = ".";
    } else if (!path.empty() && path[0] == '/') {
        rest = std::string_view(path).substr(1);
        const std::string_view first = rest.substr(0, rest.find('/'));
        for (GameObject* root : roots_)
            if (root->name == first && !root->IsDestroyed()) {
                obj = root;
                break;
            }
        if (!obj)
            Fail(at,
                 "no top-level object '" + std::string(first) + "' (reference '" + r.text + "')");
        walked.assign("/").append(first);
        rest = first.size() < rest.size() ? rest.substr(first.size() + 1) : std::string_view{};
    } else {
        Fail(at,
             "expected a reference \"/Object/Child\", \"./Child\", \".\" or \"@template\", got '" +
                 r.text + "'");
    }
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        GameObject* next = nullptr;
        for (GameObject* c : obj->Children())
            if (c->name == part && !c->IsDestroyed()) {
                next = c;
                break;
            }
        if (!next)
            Fail(at, "no object '" + std::string(part) + "' under '" + walked + "' (reference '" +
                         r.text + "')");
        obj = next;
        walked.append("/").append(part);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return obj;
}

// Splits off the component type, finds the object, then picks the component the field or method
// call needs. A call's faults are reported at its "target" or "method" key, whichever is wrong.
void ObjectBuilder::Resolve(const PendingRef& r) {
    const std::string at = r.call ? PointerTo(r.pointer, "target") : r.pointer;
    if (r.text.empty()) Fail(at, "empty reference (write null for none)");
    // "path:Type" names a component; the type follows the last ':' after the
    // last '/', so names elsewhere in the path may hold ':'.
    std::string path = r.text, typeName;
    const size_t colon = r.text.rfind(':');
    const size_t slash = r.text.rfind('/');
    // "/A/B:T" gives path "/A/B" and type T. In "/A:x/B" the colon comes before the last slash and
    // stays part of a name, but "/A:x" is read as type x on object A.
    if (colon != std::string::npos && (slash == std::string::npos || colon > slash)) {
        path = r.text.substr(0, colon);
        typeName = r.text.substr(colon + 1);
        if (typeName.empty()) Fail(at, "missing component type after ':' in '" + r.text + "'");
    }
    GameObject* obj = FindObject(path, r);

    if (!r.type) {
        if (!typeName.empty())
            Fail(at, "'" + r.text + "' names a component, but this field holds an object");
        SetRef(*r.ref, obj, path);
        return;
    }
    Behaviour* found = nullptr;
    if (!typeName.empty()) {
        const TypeInfo* named = Types::Find(typeName);
        if (!named) Fail(at, "unknown component type '" + typeName + "'");
        found = obj->GetComponent(*named);
        if (!found) Fail(at, "no " + typeName + " component on '" + path + "'");
        // The named type may be a subclass of what the field wants, since IsInstance is a
        // dynamic_cast test.
        if (!r.type->IsInstance(found))
            Fail(at, "'" + r.text + "' is a " + typeName + ", but this field needs a " +
                         Types::ReadableName(*r.type));
    } else if (r.call) {
        // A method call without a type goes to the first component that has the method.
        for (const auto& c : obj->Components())
            if (c->Type().Methods(*c).Find(r.call->method) >= 0) {
                found = c.get();
                break;
            }
        if (!found)
            Fail(PointerTo(r.pointer, "method"),
                 "no component on '" + path + "' has a method '" + r.call->method + "'");
    } else {
        found = obj->GetComponent(*r.type);
        if (!found) Fail(at, "no " + Types::ReadableName(*r.type) + " component on '" + path + "'");
    }
    // Only a call that names its component type can fail here; the search without a type already
    // required the method.
    if (r.call && found->Type().Methods(*found).Find(r.call->method) < 0)
        Fail(PointerTo(r.pointer, "method"),
             "no method '" + r.call->method + "' on " + Types::ReadableName(found->Type()));
    SetRef(*r.ref, found, path);
}

}  // namespace pg
