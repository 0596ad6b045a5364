#pragma once
// ObjectTemplate: a named recipe for a hierarchy of objects (a car, an effect, a pickup).
//
// A template is a builder function that creates its objects in the scene it is given and returns
// the root. Scene::Instantiate runs the builder inside a build scope (components do not wake
// while it runs), places the root, renames it "<name>(Clone)" and then wakes the copy, so Awake
// sees the object already where it was put. Templates are shared, immutable values.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class GameObject;
class Scene;

struct ObjectTemplate {
  std::string name;
  std::function<GameObject*(Scene&)> build;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

inline TemplateRef MakeTemplate(std::string name, std::function<GameObject*(Scene&)> build) {
  return std::make_shared<const ObjectTemplate>(ObjectTemplate{std::move(name), std::move(build)});
}

}  // namespace platform
