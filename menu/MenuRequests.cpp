#include "menu/MenuRequests.h"

#include "platform/core/GameObject.h"

namespace lapout {

void MenuRequests::Offer(bool quit) {
    // Only a change touches the object: the layout walks it every frame.
    if (GameObject* button = quitButton.Get(); button && button->ActiveSelf() != quit)
        button->SetActive(quit);
}

}  // namespace lapout
