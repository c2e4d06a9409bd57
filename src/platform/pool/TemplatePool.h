#pragma once
// The instances of one template that the object pool has made: the parked ones (inactive, under
// this pool's holder object) and the ones handed out. Owned by ObjectPool.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Object;
struct Template;

class TemplatePool {
public:
    TemplatePool(std::string path, Object* holder);

    const std::string& path() const { return templ_.path(); }
    const TemplateRef& templ() const { return templ_; }
    Object* holder() const { return holder_.Get(); }
    int ParkedCount() const { return static_cast<int>(parked_.size()); }
    int SpawnedCount() const { return static_cast<int>(spawned_.size()); }
    // Instances made so far, and how many of them Prewarm asked for.
    int MadeCount() const { return made_; }
    int PrewarmedCount() const { return prewarmed_; }

private:
    friend class ObjectPool;
    TemplateRef templ_;
    const std::string* interned_ = nullptr;   // the path as instances name their template
    std::shared_ptr<const Template> loaded_;  // parsed once, on the first instance made
    Ref<Object> holder_;
    // Indices into the object pool's table of instances. Parked ones are checked for life before
    // reuse; each handed-out one knows its place in spawned_.
    std::vector<std::uint32_t> parked_;
    std::vector<std::uint32_t> spawned_;
    size_t sweepAt_ = 64;  // spawned_ size at which destroyed instances are next swept out
    int made_ = 0;
    int prewarmed_ = 0;
    bool outgrowLogged_ = false;  // a prewarmed pool says once that flight needed more
};

}  // namespace brisal
