/*
 * Tests a reply's text against its length and "OK" conditions and refuses it at the first that
 * fails.
 */
#include "protocol/acceptance.h"

namespace protocol {

bool AcceptanceTest::accepts(std::string_view reply) const {
    if (reply.size() < minLength)
        return false;
    if (exactLength != 0 && reply.size() != exactLength)
        return false;
    // The length is tested first because substr throws when its start lies past the end.
    if (okAt != 0 && (reply.size() < okAt + 1 || reply.substr(okAt - 1, 2) != "OK"))
        return false;
    return true;
}

} // namespace protocol
