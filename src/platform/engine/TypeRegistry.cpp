/*
 * Stores type descriptions by name and by C++ type, and uses them to move field values between
 * JSON and objects. byName_ owns the descriptions while byType_ only points at them, so Add must
 * change both together. Reading looks up a field for each JSON key; writing goes through the
 * registered fields instead. Lookups climb the base chain.
 */
#include "platform/engine/TypeRegistry.h"

#include "platform/engine/Log.h"

namespace brisal {

// The most derived type is searched first, so a field it registers hides a base field of the same
// name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const std::function<void(Component&)>* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(std::string(method));
        if (it != t->methods.end()) return &it->second;
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->AllFields();
    for (const auto& f : fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

// Pointers obtained earlier for this name end here, since the old description is destroyed. The
// old type's entry is erased first, while slot->type can still be read.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    auto& slot = byName_[name];
    if (slot) {
        // Registering again (a second engine in one process) replaces the description.
        byType_.erase(slot->type);
    }
    slot = std::make_unique<TypeInfo>();
    slot->name = std::move(name);
    slot->type = type;
    byType_[type] = slot.get();
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::FindByType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Fields whose keys are absent from j keep their present values. An unknown key is reported and
// the rest are still read.
void TypeRegistry::ReadFields(const TypeInfo& info, void* target, const nlohmann::json& j, ReadContext& ctx,
                              std::initializer_list<std::string_view> skip) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = key.starts_with("//");  // comments in content
        for (auto s : skip) skipped = skipped || key == s;
        if (skipped) continue;
        // Held until the end of the iteration, so errors raised by the field's reader are placed
        // under this key.
        auto scope = ctx.Enter(key);
        const FieldInfo* f = info.FindField(key);
        if (!f) {
            ctx.Error(fmt::format("unknown field \"{}\" for {}", key, info.name));
            continue;
        }
        f->read(target, it.value(), ctx);
    }
}

nlohmann::json TypeRegistry::WriteFields(const TypeInfo& info, const void* target) const {
    nlohmann::json out = nlohmann::json::object();
    // Base fields come first, so on a shared name the derived value overwrites the base one,
    // matching FindField.
    for (const FieldInfo* f : info.AllFields()) out[f->name] = f->write(target);
    return out;
}

const TypeInfo* FindRegisteredType(std::type_index type) {
    return TypeRegistry::Get().FindByType(type);
}

// Passes no skip list, so a "type" key here is an error unless the type registers such a field.
void ReadRegistered(const TypeInfo& info, void* target, const nlohmann::json& j, ReadContext& ctx) {
    TypeRegistry::Get().ReadFields(info, target, j, ctx);
}

nlohmann::json WriteRegistered(const TypeInfo& info, const void* target) {
    return TypeRegistry::Get().WriteFields(info, target);
}

}  // namespace brisal
