#pragma once

// The ordinary implementation of IService: remembers its environment, sends
// notifications through it and ignores everything it is told. Most services
// derive from Service; ServiceImpl<T> gives an interface T (itself derived
// from IService) the same defaults.

#include "core/IEnvironment.h"
#include "core/IService.h"

namespace NRV::Service {

template <typename T>
class ServiceImpl : public T {
public:
    bool ProcessNotification(const std::string&, IService*) override { return false; }
    void ServiceAdded(const std::string&, IService*) override {}
    void ServiceRemoved(const std::string&, IService*) override {}
    void OnRegistered() override {}
    void OnUnregistered() override {}
    bool NotifyService(const std::string& target, const std::string& message) override {
        return environment_ != nullptr && environment_->NotifyService(target, message, this);
    }
    void SetEnvironment(IEnvironment* environment) override { environment_ = environment; }

    // The registry this service is registered in, or null.
    IEnvironment* Environment() const { return environment_; }

private:
    IEnvironment* environment_ = nullptr;
};

class Service : public ServiceImpl<IService> {};

} // namespace NRV::Service
