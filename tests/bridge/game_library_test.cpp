// The game's native library loaded from Java the way the desktop host does it: a java
// process runs the host activity, which loads libninepiece.so and hands its main thread to
// the frame loop until --quit-after ends it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>

extern char** environ;

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

struct JavaRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs `java` with `arguments`, in this process's environment plus `extraEnvironment`.
JavaRun runJava(const std::vector<std::string>& arguments,
                const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> command{JAVA_EXECUTABLE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(extraEnvironment);
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  JavaRun run;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
      run.output.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
      run.exitCode = WEXITSTATUS(status);
  }
  close(pipeEnds[0]);
  return run;
}

TEST(GameLibrary, JavaHostLoadsItRunsTheEntryAndTheGame) {
#if defined(NINEPIECE_SANITIZE) && !defined(ASAN_RUNTIME)
  GTEST_SKIP() << "no AddressSanitizer runtime to preload into java";
#endif
  // One file per run, so that builds testing side by side do not take each other's picture.
  const std::filesystem::path screenshot =
      std::filesystem::path(testing::TempDir()) /
      ("ninepiece_java_host_" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(screenshot);
  std::vector<std::string> environment;
#ifdef ASAN_RUNTIME
  // java itself is not instrumented: the runtime has to be in the process before the game.
  environment.push_back(std::string("LD_PRELOAD=") + ASAN_RUNTIME);
#endif

  const JavaRun run = runJava({"-Xcheck:jni", "-XX:-UsePerfData", "-Xmx128m",
                               std::string("-Dninepiece.library=") + GAME_LIBRARY, "-cp", HOST_JAR,
                               "org.ninepiece.AppActivity", "--assets", ASSET_DIR, "--quit-after",
                               "1.0", "--screenshot", screenshot.string() + "@0.3"},
                              environment);

  EXPECT_EQ(run.exitCode, 0) << run.output;
  // liblog's host format: tag, priority letter, time, pid, tid, message.
  EXPECT_THAT(run.output, ContainsRegex("main D [^\n]* ninepiece_android_app_init"));
  // With no application installed the loop would refuse to start; a drawn frame shows
  // the native entry's GameApplication launched and ran.
  EXPECT_THAT(run.output, Not(HasSubstr("no application is installed")));
  EXPECT_TRUE(std::filesystem::exists(screenshot)) << run.output;
  EXPECT_THAT(run.output, Not(HasSubstr("WARNING in native method")));
  EXPECT_THAT(run.output, Not(HasSubstr("JNI local refs")));
  std::filesystem::remove(screenshot);
}

}  // namespace
