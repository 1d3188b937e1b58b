#pragma once
// Puts the persistent key-value store into a World, so game code reaches it as
// world().GetService<StorageService>()->store().
#include <memory>

#include "engine/core/Service.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

class StorageService final : public Service {
public:
    explicit StorageService(std::unique_ptr<KeyValueStore> store) : m_store(std::move(store)) {}
    KeyValueStore& store() { return *m_store; }

private:
    std::unique_ptr<KeyValueStore> m_store;
};

}  // namespace engine
