// The one Java VM of a test binary (started with CheckJNI), the folders of host classes it
// can load, each through a class loader of its own, and everything the VM printed.
#pragma once

#include <jni.h>

#include <string>

#include <gtest/gtest.h>

namespace bridge_test {

// A jar of test host classes (an org.ninepiece.AppActivity of its own).
class HostClasses {
 public:
  HostClasses(JNIEnv* env, const std::string& jarPath);
  void release(JNIEnv* env);
  // Points the lookup service at these classes.
  void install() const;
  // A local reference to this jar's host class.
  jclass hostClass(JNIEnv* env) const;
  jobject loader() const { return loader_; }

 private:
  jobject loader_ = nullptr;  // global reference
};

JavaVM* javaVM();
JNIEnv* mainEnv();
const HostClasses& recordingHost();
const HostClasses& bareHost();
const HostClasses& throwingHost();

// All the VM has printed since it started (CheckJNI's warnings included).
std::string vmOutput();

// Fails the test (and clears the exception) when a Java exception is pending.
void expectNoJavaException(JNIEnv* env, const char* after);

// Base fixture: fails a test after which the VM printed a warning or an error.
class JvmTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // What the VM printed since the test began (or since the last call); a test that provokes
  // output on purpose takes it so that the check at the end does not count it.
  std::string takeVmOutput();

 private:
  std::size_t outputMark_ = 0;
};

}  // namespace bridge_test
