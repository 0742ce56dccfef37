#include "toolkit/core/application.h"

namespace tk {
namespace {
std::unique_ptr<Application>& installed() {
  static std::unique_ptr<Application> application;
  return application;
}
}  // namespace

void Application::installOwned(std::unique_ptr<Application> application) {
  installed().reset();
  installed() = std::move(application);
}

Application* Application::instance() { return installed().get(); }

void Application::destroyInstance() { installed().reset(); }

}  // namespace tk
