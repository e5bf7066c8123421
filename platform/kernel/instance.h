// The platform's one instance per process: every piece of platform state is a service of it,
// created on first use and destroyed in reverse order when the process ends.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

class Instance {
  public:
    static Instance& get();

    template <class T> T& service() {
        std::lock_guard lock(mutex_);
        for (auto& [type, object] : services_) {
            if (type == std::type_index(typeid(T))) {
                return *static_cast<T*>(object.get());
            }
        }
        auto object = std::make_shared<T>();
        T& ref = *object;
        services_.emplace_back(std::type_index(typeid(T)), std::move(object));
        return ref;
    }

    ~Instance();

  private:
    Instance() = default;
    std::recursive_mutex mutex_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
};

template <class T> T& service() {
    return Instance::get().service<T>();
}

} // namespace platform
