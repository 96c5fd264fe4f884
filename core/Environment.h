#pragma once

// The process-wide service registry. Created on first use by Instance() and
// destroyed at process exit, when it forgets its services without calling
// them (their owners are gone by then). Iteration over services always runs
// in ascending name order. Main thread only; no locks.

#include "core/IEnvironment.h"

#include <map>
#include <string>
#include <vector>

namespace NRV::Service {

class Environment : public IEnvironment {
public:
    static Environment& Instance();

    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    void SetService(const std::string& name, IService* service) override;
    void RemoveService(const std::string& name) override;
    IService* GetService(const std::string& name) override;
    std::string ServiceName(IService* service) override;
    bool NotifyService(const std::string& target, const std::string& message,
                       IService* sender) override;
    void AddHandler(ServiceHandler handler) override;
    void RemoveHandler(ServiceHandler handler) override;
    void NotifyHandlers(std::int32_t kind, const std::string& name, const std::string& message,
                        IService* service) override;

private:
    std::vector<ServiceHandler> handlers_;
    std::map<std::string, IService*> services_;
};

} // namespace NRV::Service
