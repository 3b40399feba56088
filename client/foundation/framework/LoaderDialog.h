#pragma once

#include "client/foundation/framework/DialogBase.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Text;
}

namespace punto {

// The busy indicator: three rings spinning (the middle one the other way) over a message.
// Whoever opens it holds it and closes it when the answer arrives.
class LoaderDialog : public DialogBase {
public:
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Image> loader1;
    engine::Ref<engine::Image> loader2;
    engine::Ref<engine::Image> loader3;
    // Degrees per second about the view axis.
    std::int32_t spinSpeed = 60;

    LoaderDialog& setMessage(std::string msgStr);

    void onFrame(double deltaTime) override;
};

} // namespace punto
