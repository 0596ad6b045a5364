#pragma once
// SceneEntity: the common base of GameObject and Component, so that both can hand out safe Refs.
#include <memory>

namespace platform {

class SceneEntity : public std::enable_shared_from_this<SceneEntity> {
 public:
  virtual ~SceneEntity() = default;
  std::shared_ptr<SceneEntity> SharedFromThis() { return shared_from_this(); }
};

}  // namespace platform
