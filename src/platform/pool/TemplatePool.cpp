/*
 * Sets up an empty pool; the interned name is read from templ_ because path has been moved from.
 */
#include "platform/pool/TemplatePool.h"

#include "platform/engine/Resources.h"

namespace brisal {

TemplatePool::TemplatePool(std::string path, Object* holder)
    : templ_(std::move(path)), interned_(InternTemplatePath(templ_.path())), holder_(holder) {
    parked_.reserve(32);
    spawned_.reserve(32);
}

}  // namespace brisal
