/*
 * Initialises the world's ad service from a component hook; a world without one is left alone.
 */
#include "ads/AdsInitializer.h"

#include "platform/ads/AdMediationService.h"
#include "platform/core/World.h"

namespace lapout {

void AdsInitializer::OnFirstFrame() {
    if (AdMediationService* ads = world().services().ads) ads->Initialise();
}

}  // namespace lapout
