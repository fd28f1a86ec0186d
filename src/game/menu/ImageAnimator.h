#pragma once

#include "engine/ui/Image.h"

#include <vector>

namespace drennholt {

/// A flip-book on an image. A frame never catches up: what a step runs over is dropped.
class ImageAnimator : public Component {
public:
    Ref<Image> targetImage;
    std::vector<Sprite> sprites;
    /// Steps a second, at most.
    float frameRate = 24;

private:
    void OnFrame() override;

    std::size_t currentFrame = 0;
    float timer = 0;
};

} // namespace drennholt
