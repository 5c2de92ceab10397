// A template is a named factory that builds an object tree and sets its
// fields; GameObject::Instantiate runs it and then the creation hooks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tv {

class GameObject;

class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Template() = default;
  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  bool valid() const { return static_cast<bool>(build_); }
  void Build(GameObject& root) const {
    if (build_) build_(root);
  }

  // Registry of templates by resource path ("prefabs/RateUsButton").
  static void Register(Template tmpl);
  static const Template* Find(std::string_view name);
  static void ClearRegistry();

 private:
  std::string name_;
  Builder build_;
};

}  // namespace tv
