#pragma once
// A drag with one or two fingers. It starts following fingers as they go down (up to the
// maximum), becomes Began while it follows between the minimum and maximum number of touches,
// and once the fingers' centre has travelled minPanDistanceCm of path it reports every frame a
// finger moves (RecognizedAndStillRecognizing, firing the recognised event). When fewer than the
// minimum remain it ends (FailedOrEnded) and resets.
//
// Used as it is (the hangar's ship spin subscribes to it) or as the base of a game recogniser
// that overrides the touch handlers and fireRecognizedEvent() (the ship's steering).

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/input/GestureRecognizer.h"

namespace brisal {

class PanRecognizer : public GestureRecognizer {
public:
    using RecognizedHandler = std::function<void(PanRecognizer&)>;

    static constexpr float kDefaultMinPanDistanceCm = 0.5f;

    explicit PanRecognizer(float minPanDistanceCm = kDefaultMinPanDistanceCm, int minimumNumberOfTouches = 1,
                           int maximumNumberOfTouches = 2);

    int MinimumNumberOfTouches() const { return minimumNumberOfTouches_; }
    int MaximumNumberOfTouches() const { return maximumNumberOfTouches_; }
    float MinPanDistanceCm() const { return minPanDistanceCm_; }

    // Movement of the tracked fingers' centre at the last move, pixels.
    glm::vec2 DeltaTranslation() const { return deltaTranslation_; }
    // Path length of the centre since the gesture started, centimetres.
    float TotalMovementCm() const { return totalMovementCm_; }

    // Called on every report; returns an id for Unsubscribe.
    int Subscribe(RecognizedHandler handler);
    void Unsubscribe(int id);

    bool touchesBegan(const TouchList& touches) override;
    void touchesMoved(const TouchList& touches) override;
    void touchesEnded(const TouchList& touches) override;

protected:
    void fireRecognizedEvent() override;
    void OnReset() override;
    bool TrackedCountInRange() const;

private:
    glm::vec2 Centroid() const;

    float minPanDistanceCm_;
    int minimumNumberOfTouches_;
    int maximumNumberOfTouches_;
    glm::vec2 previousCentroid_{0.f};
    glm::vec2 deltaTranslation_{0.f};
    float totalMovementCm_ = 0.f;
    std::vector<std::pair<int, RecognizedHandler>> handlers_;
    int nextHandlerId_ = 1;
};

}  // namespace brisal
