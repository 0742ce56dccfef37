#include "toolkit/application.h"

#include <memory>

namespace tk {
namespace {
Application* registered = nullptr;
}

Application::Application() { registered = this; }

Application::~Application() {
  if (registered == this) registered = nullptr;
}

Application* Application::instance() { return registered; }

void Application::destroyInstance() {
  // The registered application is heap-allocated by the platform entry and owned from here.
  std::unique_ptr<Application> owned(registered);
  registered = nullptr;
}

}  // namespace tk
