#pragma once
// Types a text out on the UI text of its object, on real time (a pause does not stop it): after a start delay
// with a blinking cursor, 26 characters a second with a looping voice, then the whole text. An optional
// Animator (the speaking character) gets the talk parameter while typing.
#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;
class AudioClip;
class AudioSource;
class Text;

class TypewriterText : public MonoBehaviour {
  TRACKWAY_COMPONENT(TypewriterText, MonoBehaviour)

 public:
  static constexpr float kCharactersPerSecond = 26.0f;
  static constexpr float kCursorBlink = 17.0f;
  // The time already gathered when typing starts, and the least gathered time before the text grows.
  static constexpr float kStartGathered = 0.4f;
  static constexpr float kGrowInterval = 0.05f;
  static constexpr float kFirstGrowth = 0.1f;
  // Talk parameter values: silent, typing (others are set by the dialogue).
  static constexpr int kTalkSilent = 0;
  static constexpr int kTalkTyping = 1;

  // ---- scene data ----
  Ref<trackway::Animator> animator;
  Ref<AudioClip> endClip;
  // ---- state ----
  Ref<AudioClip> typingClip;
  std::string fullText;
  Ref<Text> textTarget;
  bool waiting = false;
  bool typing = false;
  float cursor = 0.0f;
  float gathered = 0.0f;
  float frameTime = 0.0f;
  float lastRealtime = 0.0f;
  Ref<AudioSource> voice;
  int talkHash = 0;

  TypewriterText();
  void Reflect(Fields& f) override;

  // Starts typing s (upper-cased, with the configured replacement) after delay seconds; nothing for an empty
  // s.
  void SetText(const std::string& s, float delay);
  // Stops typing and empties the text.
  void Stop();
  bool IsIdle() const { return !waiting && !typing; }
  // The talk parameter on the Animator (when there is one).
  void SetTalk(int value);
  int Talk() const;

  void Start() override;
  void Update() override;

 private:
  void Write(std::string_view s);
  void StartVoice();
};

}  // namespace trackway
