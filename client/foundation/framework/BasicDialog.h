#pragma once

#include "client/foundation/framework/DialogBase.h"

namespace punto {

// A dialog with no behaviour of its own beyond opening and closing (information pages).
class BasicDialog : public DialogBase { };

} // namespace punto
