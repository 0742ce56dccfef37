#include "bridge/AdCall_Jni.h"

#include <jni.h>

#include "toolkit/core/log.h"
#include "toolkit/jni/jni_lookup.h"

namespace {

// Looks a host method up afresh; false (nothing to call) when the host lacks it.
bool findHostMethod(tk::jni::StaticMethodInfo& info, const char* method, const char* signature) {
  return tk::jni::getStaticMethodInfo(info, HOST_ACTIVITY_CLASS, method, signature);
}

// A host method that throws is treated as one that returned: the exception is logged and
// cleared, so the next JNI call on this thread is safe.
void settleHostCall(const tk::jni::StaticMethodInfo& info, const char* method,
                    const char* signature) {
  tk::jni::clearPendingException(info.env, HOST_ACTIVITY_CLASS, method, signature);
}

// Calls a host method that takes nothing and returns nothing.
void callHostVoid(const char* method) {
  tk::jni::StaticMethodInfo info;
  if (!findHostMethod(info, method, "()V")) return;
  info.env->CallStaticVoidMethod(info.classID, info.methodID);
  settleHostCall(info, method, "()V");
}

}  // namespace

void AdCall_Jni::showFullScreenAd() { callHostVoid("showInterstitial"); }

void AdCall_Jni::showChartboostSmallInterstitial() { callHostVoid("showChartboostInterstitial"); }

void AdCall_Jni::BackButtonClicked() { callHostVoid("BackButtonClicked"); }

bool AdCall_Jni::isFull_PageAdAvailable() {
  tk::log(" Befor ..... AdCall-jni Method Called on .....");
  tk::jni::StaticMethodInfo info;
  if (!findHostMethod(info, "isInterstitialAvailable", "()Z")) {
    tk::log("Static Method Not Available in Java Class.. Plz Define ");
    return false;
  }
  tk::log("AdCall-jni Method Called on .....");
  jboolean answer = info.env->CallStaticBooleanMethod(info.classID, info.methodID);
  // The answer of a call that threw means nothing: treat it as "no advertisement ready".
  if (tk::jni::clearPendingException(info.env, HOST_ACTIVITY_CLASS, "isInterstitialAvailable",
                                     "()Z"))
    answer = JNI_FALSE;
  if (answer == JNI_TRUE) tk::log(" Full Page is Loaded ");
  return answer == JNI_TRUE;
}

void AdCall_Jni::shareGame() { callHostVoid("shareGame"); }

void AdCall_Jni::showSmallBanner() { callHostVoid("bannerEnabled"); }

void AdCall_Jni::showChartBoostRewardVideo() { callHostVoid("showChartBoostRewardVideo"); }

void AdCall_Jni::showAppLovinInterstitial() { callHostVoid("showAppLovinInterstitial"); }

void AdCall_Jni::Open_Share_Sheet() {
  constexpr const char* signature = "(Ljava/lang/String;)V";
  tk::log("hello i am call");
  tk::jni::StaticMethodInfo info;
  if (!findHostMethod(info, "SaveImageAndroidJNI", signature)) return;
  tk::log("hello i am calling");
  jstring fileName = info.env->NewStringUTF("Image_Save.png");
  if (fileName != nullptr) info.env->CallStaticVoidMethod(info.classID, info.methodID, fileName);
  settleHostCall(info, "SaveImageAndroidJNI", signature);
  if (fileName != nullptr) info.env->DeleteLocalRef(fileName);
}

void SaveImageAndroidJNI(bool flag) {
  constexpr const char* signature = "(Z)V";
  tk::jni::StaticMethodInfo info;
  if (!findHostMethod(info, "SaveImageAndroidJNI", signature)) return;
  info.env->CallStaticVoidMethod(info.classID, info.methodID,
                                 static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE));
  settleHostCall(info, "SaveImageAndroidJNI", signature);
}
