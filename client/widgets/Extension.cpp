/*
 * Passes the element to Util::Clear and returns what that gives back.
 */
#include "client/widgets/Extension.h"

#include "client/foundation/Util.h"

namespace punto {

engine::Node* Extension::Clear(engine::Node* transform)
{
    return Util::Clear(transform);
}

} // namespace punto
