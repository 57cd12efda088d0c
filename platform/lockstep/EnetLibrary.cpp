/*
 * Counts the live EnetLibrary objects under a mutex, so that the first one starts ENet and the
 * last one stops it.
 */
#include "platform/lockstep/EnetLibrary.h"

#include <enet/enet.h>

#include <mutex>
#include <stdexcept>

namespace lapout {

namespace {
std::mutex users_mutex;
int users = 0;
}  // namespace

EnetLibrary::EnetLibrary() {
    std::lock_guard lock(users_mutex);
    if (users == 0 && enet_initialize() != 0) throw std::runtime_error("ENet could not start");
    // Counted only after a successful start: a constructor that throws gets no destructor call to
    // take it back.
    ++users;
}

EnetLibrary::~EnetLibrary() {
    std::lock_guard lock(users_mutex);
    if (--users == 0) enet_deinitialize();
}

}  // namespace lapout
