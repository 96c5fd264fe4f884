/*
 * Keeps the process-wide map from names to services and, on every registration or removal, tells
 * the service itself, then every other service in ascending name order, then the outside handlers.
 * NotifyService delivers a text notification by target name and then reports it to the handlers.
 * Walks over services and handlers go over copies, so callbacks may change either meanwhile.
 */
#include "core/Environment.h"

#include "core/IService.h"
#include "platform/DebugOutput.h"

#include <algorithm>
#include <cstdio>

namespace NRV::Service {

Environment& Environment::Instance() {
    static Environment environment;
    return environment;
}

void Environment::SetService(const std::string& name, IService* service) {
    // No null ever enters the map, so ServiceName never matches a null sender.
    if (service == nullptr) {
        return;
    }
    if (services_.contains(name)) {
        DebugPrint("IEnvironment::SetService Service %s already registered!", name.c_str());
        return;
    }
    services_.emplace(name, service);
    // The environment is set before OnRegistered so the service can look others up there.
    service->SetEnvironment(this);
    service->OnRegistered();
    // Copy: a service told of the newcomer may look others up, and the map
    // must not change under the walk.
    const auto others = services_;
    for (const auto& [otherName, other] : others) {
        if (other != service) {
            other->ServiceAdded(name, service);
        }
    }
    NotifyHandlers(SCK_ADDED, name, "", service);
}

void Environment::RemoveService(const std::string& name) {
    auto it = services_.find(name);
    if (it == services_.end()) {
        return;
    }
    IService* service = it->second;
    // The entry stays in the map until every other service has been told, so lookups during
    // ServiceRemoved still find it.
    service->OnUnregistered();
    service->SetEnvironment(nullptr);
    const auto others = services_;
    for (const auto& [otherName, other] : others) {
        if (other != service) {
            other->ServiceRemoved(name, service);
        }
    }
    services_.erase(name);
    NotifyHandlers(SCK_REMOVED, name, "", service);
}

IService* Environment::GetService(const std::string& name) {
    auto it = services_.find(name);
    return it == services_.end() ? nullptr : it->second;
}

std::string Environment::ServiceName(IService* service) {
    for (const auto& [name, registered] : services_) {
        if (registered == service) {
            return name;
        }
    }
    return {};
}

bool Environment::NotifyService(const std::string& target, const std::string& message,
                                IService* sender) {
    IService* service = GetService(target);
    if (service == nullptr) {
        DebugPrint("IEnvironment::NotifyService Service %s unknown!", target.c_str());
        return false;
    }
    // The text is bounded like every formatted text of the program; a sender
    // name and message longer than that are cut, never overrun.
    char text[2048];
    // An unregistered or null sender gives an empty name, so message "Mute" then arrives as
    // ".Mute".
    std::snprintf(text, sizeof text, "%s.%s", ServiceName(sender).c_str(), message.c_str());
    bool handled = service->ProcessNotification(text, sender);
    // Handlers get the message without the sender prefix, whether or not the target handled it.
    NotifyHandlers(SCK_NOTIFIED, target, message, service);
    return handled;
}

void Environment::AddHandler(ServiceHandler handler) {
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
        handlers_.push_back(handler);
    }
}

void Environment::RemoveHandler(ServiceHandler handler) {
    std::erase(handlers_, handler);
}

void Environment::NotifyHandlers(std::int32_t kind, const std::string& name,
                                 const std::string& message, IService* service) {
    // A handler removed during the walk is still called this round; one added waits for the next.
    const auto handlers = handlers_;
    for (const ServiceHandler& handler : handlers) {
        if (handler) {
            handler(kind, name, message, service);
        }
    }
}

} // namespace NRV::Service
