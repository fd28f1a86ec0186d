/*
 * Lets level-up and promotion pop-ups take turns, one request at a time and in the order they came
 * in. Requests and pop-ups may arrive in either order: enqueuing, registering and closing each
 * call TryShowNext, which starts the front request once nothing is showing and its pop-up is
 * registered.
 */
#include "game/career/screens/CompanyProgressionPopupQueue.h"

#include "engine/scene/Device.h"
#include "game/career/screens/CareerPopup.h"

#include <deque>

namespace drennholt {

namespace {

using Request = CompanyProgressionPopupQueue::PopupRequest;
using Type = CompanyProgressionPopupQueue::RequestType;

// `activePopup` and `isShowing` are set and cleared together, so `isShowing` with an empty
// reference means that the pop-up was destroyed while shown.
struct PopupQueueState {
    std::deque<Request> requests;
    Ref<CareerPopup> levelUpPopup;
    Ref<CareerPopup> promotionPopup;
    Ref<CareerPopup> activePopup;
    bool isShowing = false;

    Ref<CareerPopup>& PopupFor(Type type) { return type == Type::Promotion ? promotionPopup : levelUpPopup; }
};

PopupQueueState& State() {
    return Service<PopupQueueState>();
}

} // namespace

void CompanyProgressionPopupQueue::Register(CareerPopup& popup) {
    State().PopupFor(popup.Kind()) = popup;
    TryShowNext();
}

void CompanyProgressionPopupQueue::Unregister(const CareerPopup& popup) {
    Ref<CareerPopup>& registered = State().PopupFor(popup.Kind());
    // A newer pop-up of the same kind may have taken the place, and must not be removed by the old
    // one leaving.
    if (registered.Get() == &popup)
        registered = nullptr;
}

void CompanyProgressionPopupQueue::EnqueueLevelUp(CompanyLevelRewardClaim claim) {
    State().requests.push_back({Type::LevelUp, std::move(claim), std::nullopt});
    TryShowNext();
}

void CompanyProgressionPopupQueue::EnqueuePromotion(CompanyPromotionEvent event) {
    State().requests.push_back({Type::Promotion, std::nullopt, std::move(event)});
    TryShowNext();
}

// A null `popup` skips the check and frees the queue whatever is showing.
void CompanyProgressionPopupQueue::NotifyPopupClosed(const CareerPopup* popup) {
    PopupQueueState& state = State();
    // A debug replay that closes while the other pop-up shows a queued request.
    if (popup && state.activePopup && state.activePopup.Get() != popup)
        return;
    state.activePopup = nullptr;
    state.isShowing = false;
    TryShowNext();
}

// Stricter than NotifyPopupClosed: it acts only for the pop-up that holds the queue.
void CompanyProgressionPopupQueue::Release(const CareerPopup& popup) {
    PopupQueueState& state = State();
    if (!state.isShowing || state.activePopup.Get() != &popup)
        return;
    state.activePopup = nullptr;
    state.isShowing = false;
    TryShowNext();
}

void CompanyProgressionPopupQueue::TryShowNext() {
    PopupQueueState& state = State();
    // A shown pop-up that was destroyed with its scene holds nothing up.
    if (state.isShowing && !state.activePopup)
        state.isShowing = false;
    if (state.isShowing || state.requests.empty())
        return;
    const Ref<CareerPopup> popup = state.PopupFor(state.requests.front().requestType);
    // The request stays at the front until its pop-up registers, and holds back those behind it
    // even if theirs is ready, which keeps the order.
    if (!popup)
        return;
    // Taken out before it is shown, so a nested call can't start the same request again.
    Request request = std::move(state.requests.front());
    state.requests.pop_front();
    // Busy before the pop-up starts, so that whatever it calls back finds the queue taken.
    state.activePopup = popup;
    state.isShowing = true;
    popup->ShowRequest(request);
}

bool CompanyProgressionPopupQueue::IsShowing() {
    return State().isShowing && State().activePopup;
}

} // namespace drennholt
