#pragma once
// Where a value being read from content came from, so errors can name the file and the JSON
// location ("LevelGenerators/generator_0.json: /components/1/speed: expected a number, got a string").

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace brisal {

class ObjectRefBase;

class ReadContext {
public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    // RAII step into a member or array element.
    class Scope {
    public:
        Scope(ReadContext& ctx, std::string part) : ctx_(ctx) { ctx_.path_.push_back(std::move(part)); }
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& ctx_;
    };
    Scope Enter(std::string_view part) { return Scope(*this, std::string(part)); }
    Scope Enter(size_t index) { return Scope(*this, std::to_string(index)); }

    // Logs one error naming the file and the current location.
    void Error(std::string_view what);
    void Expected(std::string_view what, const nlohmann::json& got);
    // Logs a warning at the current location: the content loads, but not all of it (a list cut to
    // its limit, a value brought into range). Not counted as an error.
    void Warning(std::string_view what);
    int errorCount() const { return errors_; }
    const std::string& file() const { return file_; }
    std::string Pointer() const;
    // The current location as its parts, and a return to one saved earlier (a build that is
    // carried on in a later frame picks up where it left each pending object).
    const std::vector<std::string>& parts() const { return path_; }
    void SetParts(std::vector<std::string> parts) { path_ = std::move(parts); }

    // References to objects inside the tree being built, resolved once it is complete.
    void AddObjectRef(ObjectRefBase* ref) { refs_.push_back(ref); }
    std::vector<ObjectRefBase*> TakeObjectRefs() { return std::move(refs_); }

    // Objects built so far from this file (a template or a scene), against the limit for one file.
    int objectsBuilt = 0;

private:
    std::string file_;
    std::vector<std::string> path_;
    std::vector<ObjectRefBase*> refs_;
    int errors_ = 0;
};

const char* JsonTypeName(const nlohmann::json& j);

}  // namespace brisal
