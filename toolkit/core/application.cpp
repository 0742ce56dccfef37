#include "toolkit/core/application.h"

namespace tk {
namespace {
// Only between the platform entry and the start of its host: the Android glue calls the
// native entry when the library loads, before any host or director exists, so the handover
// cannot go through one.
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

std::unique_ptr<Application> Application::takeInstance() { return std::move(installed()); }

void Application::destroyInstance() { installed().reset(); }

}  // namespace tk
