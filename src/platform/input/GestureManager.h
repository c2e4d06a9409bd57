#pragma once
// Keeps the registered gesture recognisers and feeds them once per frame, after the frame's input
// events: every recogniser gets the touches that began, then every recogniser the touches that
// moved, then every recogniser the touches that ended or were cancelled, in registration order,
// each call only when its list is not empty.
//
// A recogniser may be removed (or everything removed) from inside its own callbacks: it gets no
// further calls that frame, and its reset waits until the frame's feeding is over. One added
// during feeding gets its first touches next frame. A removed recogniser forgets the fingers it
// followed, so adding it again needs a new touch-down.

#include <memory>
#include <vector>

#include "platform/input/GestureRecognizer.h"
#include "platform/input/InputSystem.h"

namespace brisal {

class GestureManager {
public:
    void Add(std::shared_ptr<GestureRecognizer> recognizer);
    void Remove(const GestureRecognizer& recognizer);
    void RemoveAll();
    bool Contains(const GestureRecognizer& recognizer) const;
    std::size_t Count() const { return recognizers_.size(); }

    void Update(const InputSystem& input);

private:
    using RecognizerList = std::vector<std::shared_ptr<GestureRecognizer>>;

    void Forget(std::shared_ptr<GestureRecognizer> recognizer);
    void FeedBegan(const RecognizerList& snapshot);
    template <typename Call>
    void FeedEach(const RecognizerList& snapshot, const TouchList& touches, Call call);

    RecognizerList recognizers_;
    RecognizerList snapshot_;
    RecognizerList pendingResets_;
    bool feeding_ = false;
    TouchList began_, moved_, ended_;
};

}  // namespace brisal
