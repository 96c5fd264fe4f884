#pragma once

// The service registry's interface: services by name, notifications between
// them, and outside observers (handlers) of every registration, removal and
// notification. Names are case-sensitive and compared byte by byte.

#include "core/Delegate.h"

#include <cstdint>
#include <string>

namespace NRV {

class IService;

// What a ServiceHandler is told about.
enum ServiceChangeKind : std::int32_t {
    SCK_ADDED = 1,    // after SetService: the new name and service
    SCK_REMOVED = 2,  // after RemoveService: the removed name and service
    SCK_NOTIFIED = 3, // after a notification: target name, message as sent, target
};

// kind, name, message, service
using ServiceHandler =
    Delegate<void(std::int32_t, const std::string&, const std::string&, IService*)>;

class IEnvironment {
public:
    virtual ~IEnvironment() = default;

    // Registers a non-null service; a name already taken is refused.
    virtual void SetService(const std::string& name, IService* service) = 0;
    virtual void RemoveService(const std::string& name) = 0;
    // Null when the name is not registered; a missing service is a normal
    // case the caller checks.
    virtual IService* GetService(const std::string& name) = 0;
    // The first name (in name order) the service is registered under, or "".
    virtual std::string ServiceName(IService* service) = 0;
    virtual bool NotifyService(const std::string& target, const std::string& message,
                               IService* sender) = 0;
    virtual void AddHandler(ServiceHandler handler) = 0;
    virtual void RemoveHandler(ServiceHandler handler) = 0;
    virtual void NotifyHandlers(std::int32_t kind, const std::string& name,
                                const std::string& message, IService* service) = 0;
};

} // namespace NRV
