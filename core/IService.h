#pragma once

// A service is an object registered under a text name in the process-wide
// registry (IEnvironment), through which the parts of the program and the
// plug-ins find each other. Services are told when others come and go, so
// two services can connect whatever the order of their registration, and can
// send each other short text notifications by name.
//
// The registry never owns a service: whoever registers one keeps it alive
// and removes it again before destroying it.

#include <string>

namespace NRV {

class IEnvironment;

class IService {
public:
    virtual ~IService() = default;

    // Receives "<sender name>.<message>"; true when handled.
    virtual bool ProcessNotification(const std::string& message, IService* sender) = 0;
    // Another service was just registered under that name.
    virtual void ServiceAdded(const std::string& name, IService* service) = 0;
    // Another service is being removed.
    virtual void ServiceRemoved(const std::string& name, IService* service) = 0;
    // Just registered; the environment is already set, so lookups work here.
    virtual void OnRegistered() = 0;
    // About to be removed; the environment is still set.
    virtual void OnUnregistered() = 0;
    // Sends a notification to the service registered as target.
    virtual bool NotifyService(const std::string& target, const std::string& message) = 0;
    // The registry this service now belongs to, or null.
    virtual void SetEnvironment(IEnvironment* environment) = 0;
};

} // namespace NRV
