#pragma once
// The resource cache. A resource path names a JSON file under the asset folder
// ("GameData/PlayerData" -> assets/GameData/PlayerData.json). Templates (object trees, with
// "base" variants resolved) and data assets (registered records) are loaded once and shared;
// background loads fill the same cache and can be awaited by routines.

#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace brisal {

// A template: an object tree description with every "base" merged in.
struct Template {
    // A template instance inside this tree (a chunk's coin ring), merged with the template it names
    // the first time it is built, so later instances copy no JSON. Built on the main thread only.
    struct NestedMerge {
        nlohmann::json merged;
        std::shared_ptr<const Template> source;  // kept so the merge cannot outlive what it names
        std::uint64_t generation = 0;            // the cache's content generation it was merged at
    };

    std::string path;
    nlohmann::json root;
    mutable std::unordered_map<const nlohmann::json*, NestedMerge> nestedMerges{};
    // The root is the file's tree itself (no base), and the cache keeps no other copy of it.
    bool ownsFileTree = false;
};

// A background load; routines can co_await it.
class ResourceRequest {
public:
    explicit ResourceRequest(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && template_ != nullptr; }
    std::shared_ptr<const Template> GetTemplate() const { return template_; }

private:
    friend class Resources;
    std::string path_;
    bool done_ = false;
    std::shared_ptr<const Template> template_;
};

class Resources {
public:
    explicit Resources(std::string assetDir);
    ~Resources();

    const std::string& assetDir() const { return assetDir_; }
    // The file behind a resource path; empty (and an error) for paths that leave the asset folder.
    std::string FileFor(std::string_view resourcePath, std::string_view extension = ".json") const;
    bool Exists(std::string_view resourcePath) const;

    // Parsed JSON of a file, cached; null after logging if missing or malformed.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view resourcePath);
    std::shared_ptr<const Template> LoadTemplate(std::string_view resourcePath);
    std::shared_ptr<ResourceRequest> LoadTemplateAsync(std::string_view resourcePath);
    // Takes bytes as the contents of resourcePath's file (read elsewhere, or made by a test),
    // checked as a file read is, replacing whatever was cached for that path. False (after
    // logging) when they are not readable content.
    bool AddFromBytes(std::string_view resourcePath, std::string_view bytes);

    // A data asset: a registered record type read from the file's fields. A missing or broken
    // file logs an error and yields a default-constructed record, never null.
    template <typename T>
    std::shared_ptr<T> LoadAsset(std::string_view resourcePath) {
        return std::static_pointer_cast<T>(LoadAssetOfType(resourcePath, typeid(T)));
    }
    std::shared_ptr<void> LoadAssetOfType(std::string_view resourcePath, std::type_index type);
    bool IsCached(std::string_view resourcePath) const;

    // Drops every cached entry that nothing outside the cache holds.
    int UnloadUnusedAssets();
    // Once a frame: completes the background loads that fall due. A load completes at the
    // kBackgroundLoadPolls-th poll after it was asked for, whenever its thread finishes, so what
    // the game does with it never depends on thread timing (a headless run repeats frame for frame).
    void PollBackgroundLoads();
    static constexpr long long kBackgroundLoadPolls = 4;
    int CachedCount() const;
    // Raised whenever cached content is replaced, so merges made from the old content are redone.
    std::uint64_t generation() const { return generation_; }

    // True the first time a key is given to this cache: content faults found each time the content
    // is used (a template loop) are logged once.
    bool FirstReport(std::string key) { return reported_.insert(std::move(key)).second; }

private:
    struct Parsed {
        std::shared_ptr<const nlohmann::json> json;
        std::string error;  // logged on the main thread
    };
    struct Pending {
        std::shared_ptr<ResourceRequest> request;
        std::future<Parsed> parsed;
        long long dueAtPoll = 0;  // the poll that completes it, waiting for its thread if need be
    };
    Parsed ReadAndParse(const std::string& resourcePath) const;
    static Parsed ParseBytes(const std::string& resourcePath, std::string_view bytes);
    std::shared_ptr<const Template> ResolveTemplate(const std::string& path, std::vector<std::string>& chain);
    nlohmann::json TakeParsed(const std::string& path, std::shared_ptr<const nlohmann::json> parsed);
    void FinishPending(Pending& p);
    void WaitForPending(const std::string& path);

    std::string assetDir_;
    long long polls_ = 0;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> json_;
    std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
    struct Asset {
        std::type_index type;
        std::shared_ptr<void> record;
    };
    std::unordered_map<std::string, Asset> assets_;
    std::vector<Pending> pending_;
    std::unordered_set<std::string> reported_;
    std::uint64_t generation_ = 1;
};

// Merges a variant over its base: members override, "components" merge by "type" (in order),
// "children" merge by "name"; anything new is appended.
nlohmann::json MergeTemplate(const nlohmann::json& base, const nlohmann::json& variant);

}  // namespace brisal
