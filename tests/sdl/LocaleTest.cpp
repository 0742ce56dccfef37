// Numbers read from text mean the same under a decimal-comma locale: the Java host sets the
// process's locale from the environment, and a German or Turkish one once turned the title's
// bubbles invisible ("0.75" read as 0) and refused "--quit-after 2.5".
#include <gtest/gtest.h>

#include <unistd.h>
#include <clocale>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/runner.h"
#include "toolkit/core/log.h"
#include "toolkit/core/particles.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// While one lives, LeakSanitizer does not count what is allocated.
struct LeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  LeaksIgnored() { __lsan_disable(); }
  ~LeaksIgnored() { __lsan_enable(); }
#endif
};

const char* const kLocales[] = {"C", "de_DE.UTF-8", "tr_TR.UTF-8"};

// Makes `name` the process's locale, C and C++ alike, as the JVM does. The locales are made
// with localedef into the build tree and found there through LOCPATH, whatever the system
// has installed (glibc remembers a locale it failed to find, so LOCPATH is set before any is
// looked up). Test processes running side by side each make their own; the first in place stays.
std::string useLocale(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path folder = LOCALE_DIR;
  if (name != "C" && !fs::exists(folder / name)) {
    const fs::path made = folder / (".making-" + std::to_string(getpid()));
    fs::create_directories(made);
    // Warnings about the locale sources still give a usable locale (-c writes it anyway).
    const std::string command = "localedef -c -i " + name.substr(0, name.find('.')) +
                                " -f UTF-8 '" + (made / name).string() + "' >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
    std::error_code ignored;
    fs::rename(made / name, folder / name, ignored);
    fs::remove_all(made, ignored);
  }
  setenv("LOCPATH", LOCALE_DIR, 1);
  // glibc keeps its copy of LOCPATH from a locale switch for the rest of the process.
  [[maybe_unused]] const LeaksIgnored ignored;
  if (std::setlocale(LC_ALL, name.c_str()) == nullptr)
    return "localedef could not make " + name +
           " in " LOCALE_DIR " (the locales package has its sources)";
  std::locale::global(std::locale(name.c_str()));
  return "";
}

// Each test leaves the process in the C locale again.
class InEveryLocale : public ::testing::Test {
 protected:
  void TearDown() override { std::locale::global(std::locale::classic()); }
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(InEveryLocale, TheLocalesUnderTestWriteADecimalComma) {
  for (const char* name : {"de_DE.UTF-8", "tr_TR.UTF-8"}) {
    ASSERT_EQ(useLocale(name), "");
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << name;
  }
}

TEST_F(InEveryLocale, NumbersInTextReadTheSame) {
  const struct {
    const char* text;
    std::optional<double> number;  // nullopt: not a number, the particle key is ignored
    const char* quitAfterLine;     // what --quit-after logs for this text; "" takes it
  } cases[] = {
      {"0.75", 0.75, ""},
      {"2.5", 2.5, ""},
      {"+3", 3, ""},
      {".5", 0.5, ""},
      {" 45\n", 45, ""},
      {"1e-3", 0.001, ""},
      {"-12.25", -12.25, "--quit-after \"-12.25\": seconds must be from 0 to 1e+06"},
      {"0,75", std::nullopt, "--quit-after \"0,75\": not a number of seconds (for example 2.5)"},
      {"1.000,5", std::nullopt,
       "--quit-after \"1.000,5\": not a number of seconds (for example 2.5)"},
      {"12abc", std::nullopt, "--quit-after \"12abc\": not a number of seconds (for example 2.5)"},
  };
  for (const char* locale : kLocales) {
    ASSERT_EQ(useLocale(locale), "");
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(locale) + " \"" + c.text + "\"");
      const auto config = tk::parseParticleConfig("<plist><dict><key>speed</key><real>" +
                                                  std::string(c.text) + "</real></dict></plist>");
      ASSERT_TRUE(config);
      EXPECT_FLOAT_EQ(config->speed, float(c.number.value_or(tk::ParticleConfig{}.speed)));

      std::vector<std::string> lines;
      tk::setLogSink([&](const std::string& line) { lines.push_back(line); });
      tk::setLogToStderr(false);
      const char* argv[] = {"ninepiece", "--quit-after", c.text, nullptr};
      const tk::sdl::CommandLine line = tk::sdl::parseCommandLine(3, const_cast<char**>(argv));
      tk::setLogSink({});
      tk::setLogToStderr(true);
      if (*c.quitAfterLine) {
        EXPECT_EQ(line.exitCode, 2);
        EXPECT_EQ(lines, std::vector<std::string>{c.quitAfterLine});
      } else {
        EXPECT_FALSE(line.exitCode);
        EXPECT_FLOAT_EQ(line.options.quitAfterSeconds, float(*c.number));
      }
    }
  }
}

// The title's bubbles: the real description gives the same emitter in every locale.
TEST_F(InEveryLocale, TheTitleBubblesAreTheSame) {
  const std::string text = readFile(NINEPIECE_ASSET_DIR "/bg.plist");
  const std::optional<tk::ParticleConfig> plain = tk::parseParticleConfig(text);
  ASSERT_TRUE(plain);
  EXPECT_FLOAT_EQ(plain->startColor[3], 0.75f);
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    ASSERT_EQ(useLocale(locale), "");
    const std::optional<tk::ParticleConfig> config = tk::parseParticleConfig(text);
    ASSERT_TRUE(config);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(config->startColor[i], plain->startColor[i]);
      EXPECT_EQ(config->startColorVariance[i], plain->startColorVariance[i]);
    }
    EXPECT_EQ(config->lifespan, plain->lifespan);
    EXPECT_EQ(config->emissionRate, plain->emissionRate);
    EXPECT_EQ(config->startSize, plain->startSize);
  }
}

}  // namespace
