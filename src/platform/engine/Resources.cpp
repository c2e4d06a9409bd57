#include "platform/engine/Resources.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/engine/ContentJson.h"
#include "platform/engine/Log.h"

namespace brisal {

using nlohmann::json;

namespace {
// Variants of variants of variants: far more than content needs, few enough to read.
constexpr size_t kMaxBaseChain = 16;
}  // namespace

Resources::Resources(std::string assetDir)
    : assetDir_(assetDir.empty() ? std::string(BRISAL_ASSET_DIR) : std::move(assetDir)) {}

// Workers reach assetDir_ through this object, so they have to finish before its members are
// destroyed.
Resources::~Resources() {
    for (auto& p : pending_)
        if (p.parsed.valid()) p.parsed.wait();
}

std::string Resources::FileFor(std::string_view resourcePath, std::string_view extension) const {
    const std::filesystem::path rel{std::string(resourcePath)};
    bool ok = !resourcePath.empty() && rel.is_relative();
    for (const auto& part : rel) ok = ok && part != ".." && part != ".";
    if (!ok) {
        Log::Error("Resources: refused resource path \"{}\" (it must stay inside the asset folder)",
                   resourcePath);
        return {};
    }
    return assetDir_ + "/" + std::string(resourcePath) + std::string(extension);
}

bool Resources::Exists(std::string_view resourcePath) const {
    std::error_code ec;
    const std::string file = FileFor(resourcePath);
    // The error_code overload makes a file system failure answer false instead of throwing. A
    // refused path is still logged by FileFor.
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

Resources::Parsed Resources::ReadAndParse(const std::string& resourcePath) const {
    const std::string file = FileFor(resourcePath);
    if (file.empty()) return {nullptr, "refused path"};
    ContentText text = ReadContentFile(file);
    if (text.missing)
        return {nullptr, fmt::format("{}.json: missing resource (looked for {})", resourcePath, file)};
    if (!text.bytes)
        return {nullptr, fmt::format("{}.json: cannot be read: {} ({})", resourcePath, text.error, file)};
    return ParseBytes(resourcePath, *text.bytes);
}

Resources::Parsed Resources::ParseBytes(const std::string& resourcePath, std::string_view bytes) {
    ContentJson parsed = ParseContentJson(bytes);
    if (!parsed.json && parsed.byte > 0)
        return {nullptr,
                fmt::format("{}.json: bad JSON at byte {}: {}", resourcePath, parsed.byte, parsed.error)};
    if (!parsed.json) return {nullptr, fmt::format("{}.json: {}", resourcePath, parsed.error)};
    // Made non-const (and handed out as const) so that a template can take the tree over once the
    // cache is its only other holder; see TakeParsed.
    return {std::make_shared<json>(std::move(*parsed.json)), {}};
}

bool Resources::AddFromBytes(std::string_view resourcePath, std::string_view bytes) {
    const std::string key(resourcePath);
    // A load in flight is finished first, so that what it caches is dropped with the rest instead
    // of arriving later. If the new bytes then fail to parse, the old entries are already gone and
    // the next LoadJson goes back to the file.
    WaitForPending(key);
    templates_.erase(key);
    assets_.erase(key);
    json_.erase(key);
    ++generation_;
    Parsed p = ParseBytes(key, bytes);
    if (!p.json) {
        Log::Error("{}", p.error);
        return false;
    }
    json_[key] = p.json;
    return true;
}

std::shared_ptr<const json> Resources::LoadJson(std::string_view resourcePath) {
    const std::string key(resourcePath);
    WaitForPending(key);
    if (auto it = json_.find(key); it != json_.end()) return it->second;
    // A template that took its file's tree over: the same tree, shared with the template.
    if (auto it = templates_.find(key); it != templates_.end() && it->second->ownsFileTree)
        return std::shared_ptr<const json>(it->second, &it->second->root);
    Parsed p = ReadAndParse(key);
    if (!p.json) {
        if (p.error != "refused path") Log::Error("{}", p.error);
        return nullptr;
    }
    json_[key] = p.json;
    return p.json;
}

// A template without a base is its file's tree as it stands, so it takes that tree over: the cache
// lets go of the parsed file and, when nothing else holds it, the tree moves into the template
// instead of being copied. Each such template's JSON is held once; LoadJson of its path hands out
// the template's root.
json Resources::TakeParsed(const std::string& path, std::shared_ptr<const json> parsed) {
    if (auto it = json_.find(path); it != json_.end() && it->second == parsed) json_.erase(it);
    // Every tree in the cache was made non-const by ParseBytes, so moving from the sole holder's is sound.
    if (parsed.use_count() == 1) return std::move(const_cast<json&>(*parsed));
    // Someone else, such as an earlier caller of LoadJson, still holds the tree; moving from it
    // would empty it under them.
    return *parsed;
}

json MergeTemplate(const json& base, const json& variant) {
    json out = base;
    for (auto it = variant.begin(); it != variant.end(); ++it) {
        const std::string& key = it.key();
        if (key == "base") continue;
        if (key == "components" && it->is_array() && out.contains(key) && out[key].is_array()) {
            std::vector<bool> used(out[key].size(), false);
            for (const auto& comp : *it) {
                bool merged = false;
                for (size_t i = 0; i < out[key].size() && !merged; ++i) {
                    const json& existing = out[key][i];
                    if (used[i] || !comp.contains("type") || !existing.is_object() ||
                        !existing.contains("type") || existing["type"] != comp["type"])
                        continue;
                    out[key][i].update(comp);
                    used[i] = merged = true;
                }
                if (!merged) out[key].push_back(comp);
            }
        } else if (key == "children" && it->is_array() && out.contains(key) && out[key].is_array()) {
            for (const auto& child : *it) {
                auto match = std::find_if(out[key].begin(), out[key].end(), [&](const json& c) {
                    return child.contains("name") && c.is_object() && c.contains("name") &&
                           c["name"] == child["name"];
                });
                if (match != out[key].end())
                    *match = MergeTemplate(*match, child);
                else
                    out[key].push_back(child);
            }
        } else {
            out[key] = *it;
        }
    }
    return out;
}

std::shared_ptr<const Template> Resources::ResolveTemplate(const std::string& path,
                                                           std::vector<std::string>& chain) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
        Log::Error("{}.json: /base: template variants form a loop", path);
        return nullptr;
    }
    if (chain.size() >= kMaxBaseChain) {
        Log::Error("{}.json: /base: more than {} bases below one another", path, kMaxBaseChain);
        return nullptr;
    }
    auto parsed = LoadJson(path);
    if (!parsed) return nullptr;
    if (!parsed->is_object()) {
        Log::Error("{}.json: /: expected an object (a template), got {}", path, JsonTypeName(*parsed));
        return nullptr;
    }
    // A variant's own file stays cached as it is: its template is the merge, not the file.
    json root = parsed->contains("base") ? *parsed : TakeParsed(path, std::move(parsed));
    if (root.contains("base")) {
        if (!root["base"].is_string()) {
            Log::Error("{}.json: /base: expected a resource path string, got {}", path,
                       JsonTypeName(root["base"]));
        } else {
            chain.push_back(path);
            auto base = ResolveTemplate(root["base"].get<std::string>(), chain);
            chain.pop_back();
            if (base)
                root = MergeTemplate(base->root, root);
            else
                Log::Warning("{}.json: /base: base template \"{}\" could not be loaded", path,
                             root["base"].get<std::string>());
        }
        root.erase("base");
    }
    Template made;
    made.path = path;
    made.root = std::move(root);
    made.ownsFileTree = !json_.count(path);
    auto t = std::make_shared<const Template>(std::move(made));
    templates_[path] = t;
    return t;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view resourcePath) {
    std::vector<std::string> chain;
    return ResolveTemplate(std::string(resourcePath), chain);
}

namespace {

#ifdef __EMSCRIPTEN__
// A page has no threads: a background load is parsed on the frame, one per poll, inside the wait
// of kBackgroundLoadPolls polls every load has anyway, so a screen's worth of templates asked for
// at once is spread over frames instead of landing on one. Threads would need a cross-origin
// isolated page, which a plain static host cannot give.
constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

// Runs the oldest load not yet parsed, if it is waiting for a frame to run on.
template <typename PendingList>
void ParseOneOnThisFrame(PendingList& pending) {
    if constexpr (kBackgroundLaunch == std::launch::deferred) {
        for (auto& p : pending) {
            if (p.parsed.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) {
                p.parsed.wait();
                return;
            }
        }
    }
}

}  // namespace

std::shared_ptr<ResourceRequest> Resources::LoadTemplateAsync(std::string_view resourcePath) {
    const std::string key(resourcePath);
    auto request = std::make_shared<ResourceRequest>(key);
    for (auto& p : pending_)
        if (p.request->path() == key) return p.request;
    if (json_.count(key) || templates_.count(key) || FileFor(key).empty()) {
        // Already parsed (or refused): completes when due, without a thread.
        std::promise<Parsed> ready;
        ready.set_value({});
        pending_.push_back({request, ready.get_future(), polls_ + kBackgroundLoadPolls});
        return request;
    }
    pending_.push_back({request, std::async(kBackgroundLaunch, [this, key] { return ReadAndParse(key); }),
                        polls_ + kBackgroundLoadPolls});
    return request;
}

void Resources::FinishPending(Pending& p) {
    Parsed parsed = p.parsed.get();
    const std::string& key = p.request->path();
    // Has to be worked out before the next statement, which may move parsed.json away.
    const bool have = parsed.json || json_.count(key) || templates_.count(key);
    // Handed to the cache, not shared with it, so the template can take the tree over.
    if (parsed.json && !json_.count(key)) json_[key] = std::move(parsed.json);
    if (!have && !parsed.error.empty() && parsed.error != "refused path") Log::Error("{}", parsed.error);
    p.request->template_ = have ? LoadTemplate(key) : nullptr;
    // Set after a failure too, so whoever waits for the request can go on; Succeeded tells the two
    // outcomes apart.
    p.request->done_ = true;
}

void Resources::WaitForPending(const std::string& path) {
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].request->path() != path) continue;
        Pending p = std::move(pending_[i]);
        // The entry leaves the list before it is finished: FinishPending loads the template, which
        // comes back here through LoadJson and would otherwise find the same path again.
        pending_.erase(pending_.begin() + static_cast<long>(i));
        FinishPending(p);
        return;
    }
}

void Resources::PollBackgroundLoads() {
    ++polls_;
    ParseOneOnThisFrame(pending_);
    // In the order asked for; a load still parsing when it falls due is waited for here.
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].dueAtPoll <= polls_) {
            Pending p = std::move(pending_[i]);
            pending_.erase(pending_.begin() + static_cast<long>(i));
            FinishPending(p);
        } else {
            ++i;
        }
    }
}

std::shared_ptr<void> Resources::LoadAssetOfType(std::string_view resourcePath, std::type_index type) {
    const std::string key(resourcePath);
    const TypeInfo* info = TypeRegistry::Get().FindByType(type);
    if (!info || !info->createRecord) {
        Log::Error("{}.json: the asset type asked for is not a registered record type", key);
        return nullptr;
    }
    auto cached = assets_.find(key);
    if (cached != assets_.end() && cached->second.type == type) return cached->second.record;
    if (cached != assets_.end()) {
        // Content can name one file where two kinds of asset are expected; handing the first kind
        // out as the second would be reading one record as another.
        const TypeInfo* other = TypeRegistry::Get().FindByType(cached->second.type);
        Log::Error("{}.json: asked for as a {} but already loaded as a {}; given a default {}", key,
                   info->name, other ? other->name : std::string("record of another type"), info->name);
        return info->createRecord();
    }
    std::shared_ptr<void> asset = info->createRecord();
    if (auto parsed = LoadJson(key)) {
        ReadContext ctx(key + ".json");
        if (!parsed->is_object()) {
            ctx.Expected("an object (a data asset)", *parsed);
        } else {
            if (parsed->contains("type") && (*parsed)["type"] != info->name) {
                auto scope = ctx.Enter("type");
                ctx.Error(fmt::format("expected \"{}\", got {}", info->name, (*parsed)["type"].dump()));
            }
            TypeRegistry::Get().ReadFields(*info, asset.get(), *parsed, ctx, {"type"});
        }
    }
    assets_.emplace(key, Asset{type, asset});
    return asset;
}

bool Resources::IsCached(std::string_view resourcePath) const {
    const std::string key(resourcePath);
    // All three maps count, because a template that took its file's tree over is no longer in
    // json_. A load still in the background is not counted.
    return json_.count(key) || templates_.count(key) || assets_.count(key);
}

int Resources::UnloadUnusedAssets() {
    int released = 0;
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            // A count of 1 means the cache is the only holder. There is one pass per map, so a
            // template held only by the nested merges of another that is released later in the
            // pass stays until the next call.
            if (it->second.use_count() == 1) {
                it = map.erase(it);
                ++released;
            } else {
                ++it;
            }
        }
    };
    sweep(templates_);
    for (auto it = assets_.begin(); it != assets_.end();) {
        if (it->second.record.use_count() == 1) {
            it = assets_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    sweep(json_);
    return released;
}

int Resources::CachedCount() const {
    return static_cast<int>(json_.size() + templates_.size() + assets_.size());
}

}  // namespace brisal
