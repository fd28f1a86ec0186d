/*
 * Passes requests straight to the service, then drops, garbles or holds back the answer as the
 * line's settings demand.
 */
#include "platform/cloud/support/LocalCloud.h"

namespace drennholt {

std::future<CloudReply> LocalCloudLine::Send(std::string token, std::string body) {
    ++requestCount;
    held = state == State::Down ? CloudReply() : cloud.service.Synchronize(token, body);
    if (state == State::LosingAnswers)
        held = {};
    if (garble)
        garble(held.body);

    // A promise can be fulfilled only once, so each request needs a new one.
    promise = {};
    if (state != State::Holding)
        promise.set_value(held);
    return promise.get_future();
}

void LocalCloudLine::Release() {
    state = State::Up;
    promise.set_value(held);
}

} // namespace drennholt
