#include "persistence/PartialJson.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/storage/RecordParser.h"

namespace brisal {
namespace {

using nlohmann::json;

// Builds the document value by value and, at the first fault, takes back what may be wrong.
class PartialBuilder {
public:
    explicit PartialBuilder(std::string_view text) : text_(text) {}
    json TakeRoot() { return std::move(root_); }

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return AddNumber(v); }
    bool number_unsigned(json::number_unsigned_t v) { return AddNumber(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return AddNumber(v); }
    bool string(json::string_t& v) { return Add(std::move(v)); }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool key(json::string_t& k) {
        lastNumber_ = false;
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        // A number is only known to be whole when something other than damage follows it: the
        // text cut inside it (12345 read as 12), or a fault just after its last digits, leaves it
        // in doubt. Past the end of the text the position counts one more than its length.
        const bool cutShort = position > text_.size();
        const bool endsInNumber = !text_.empty() && std::string_view("0123456789.eE+-").find(text_.back()) !=
                                                        std::string_view::npos;
        if (lastNumber_ && (!cutShort || endsInNumber)) TakeBackLast();
        DropOpenArrays();
        return false;
    }

private:
    struct Open_ {
        json* node;
        std::string key;  // where node sits in its parent object; empty in an array or at the root
    };

    // Places a value in the innermost open container; returns where it went.
    json* Place(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *open_.back().node;
        if (parent.is_object()) return &(parent[key_] = std::move(value));
        parent.push_back(std::move(value));
        return &parent.back();
    }
    bool Add(json value) {
        lastNumber_ = false;
        Place(std::move(value));
        return true;
    }
    bool AddNumber(json value) {
        Add(std::move(value));
        lastNumber_ = true;
        lastKey_ = key_;
        return true;
    }
    bool Open(json container) {
        lastNumber_ = false;
        // Nesting no record has is damage like any other: reading stops before it.
        if (open_.size() >= static_cast<size_t>(kMostRecordDepth)) {
            DropOpenArrays();
            return false;
        }
        const bool inObject = !open_.empty() && open_.back().node->is_object();
        std::string where = inObject ? key_ : std::string();
        json* node = Place(std::move(container));
        open_.push_back({node, std::move(where)});
        return true;
    }
    bool Close() {
        lastNumber_ = false;
        open_.pop_back();
        return true;
    }

    void TakeBackLast() {
        if (open_.empty()) {
            root_ = nullptr;
            return;
        }
        json& parent = *open_.back().node;
        if (parent.is_object())
            parent.erase(lastKey_);
        else if (!parent.empty())
            parent.erase(parent.size() - 1);
    }

    // The outermost open array goes, with everything inside it.
    void DropOpenArrays() {
        for (size_t i = 0; i < open_.size(); ++i) {
            if (!open_[i].node->is_array()) continue;
            if (i == 0)
                root_ = nullptr;
            else
                open_[i - 1].node->erase(open_[i].key);  // an array's outermost parent is an object
            break;
        }
        open_.clear();
    }

    std::string_view text_;
    json root_;
    std::vector<Open_> open_;
    std::string key_;
    std::string lastKey_;
    bool lastNumber_ = false;
};

}  // namespace

json ReadableBeginning(std::string_view text) {
    if (text.size() > kMostRecordBytes) return nullptr;
    PartialBuilder builder(text);
    json::sax_parse(text.begin(), text.end(), &builder);
    return builder.TakeRoot();
}

}  // namespace brisal
