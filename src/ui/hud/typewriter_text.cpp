/*
 * SetText stores the prepared text and enters the waiting state; Update then moves on to typing
 * and finally to idle, running one of the three branches per frame. The cursor serves two phases:
 * it climbs from minus the delay, in seconds, while waiting, and then counts characters while
 * typing. Elapsed time is the difference to lastRealtime, which SetText resets so that time before
 * the call is not counted.
 */
#include "ui/hud/typewriter_text.h"

#include <fmt/format.h>

#include <iterator>
#include <string_view>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/l10n/language_manager.h"
#include "platform/l10n/text_case.h"
#include "platform/math/mathf.h"
#include "platform/text/utf.h"
#include "platform/ui/text.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

// The first n characters (code points) of a UTF-8 text.
std::string_view Prefix(std::string_view text, int n) {
  size_t at = 0;
  // Steps over whole sequences so that the cut never falls inside a character: two characters of
  // "ÉTÉ" are three bytes. A length of 0 or less counts as one byte, which keeps the loop moving.
  for (int i = 0; i < n && at < text.size(); ++i) {
    const int len = Utf::SequenceLength(static_cast<uint8_t>(text[at]));
    at += static_cast<size_t>(len > 0 ? len : 1);
  }
  return text.substr(0, at < text.size() ? at : text.size());
}

// Counts the bytes that are not UTF-8 continuation bytes, so "ÉTÉ" with its five bytes gives 3.
int Length(const std::string& text) {
  int n = 0;
  for (char c : text)
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  // An empty search string matches at every position and would keep the loop below running
  // forever.
  if (from.empty()) return s;
  // The search resumes behind the inserted text, so a replacement that contains the searched
  // string is not replaced again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

TypewriterText::TypewriterText() : talkHash(trackway::Animator::StringToHash(ui_config::kTalkParameter)) {}

void TypewriterText::Reflect(Fields& f) {
  Super::Reflect(f);
  f("animator", animator);
  f("endClip", endClip);
}

void TypewriterText::Start() {
  if (!textTarget) textTarget = GetComponent<Text>();
  if (!voice) voice = GetComponent<AudioSource>();
  // Remembered so that SetText can put the typing clip back on the voice.
  if (voice) typingClip = voice->clip();
  lastRealtime = Time::realtimeSinceStartup();
}

void TypewriterText::Write(std::string_view s) {
  // The same text again changes nothing, and a new one reuses the text's memory.
  if (textTarget && textTarget->text() != s) textTarget->assignText(s);
}

void TypewriterText::SetTalk(int value) {
  if (animator) animator->SetInteger(talkHash, value);
}

int TypewriterText::Talk() const { return animator ? animator->GetInteger(talkHash) : kTalkSilent; }

// Runs on each typing frame; the isPlaying test keeps a running loop from starting over.
void TypewriterText::StartVoice() {
  if (!voice) return;
  voice->setLoop(true);
  if (!voice->isPlaying()) voice->Play();
}

void TypewriterText::SetText(const std::string& s, float delay) {
  if (s.empty()) return;
  if (!textTarget) textTarget = GetComponent<Text>();
  const std::string replaced =
      ReplaceAll(s, ui_config::kTypewriterReplaced, ui_config::kTypewriterReplacement);
  LanguageManager* kit = LanguageManager::Instance();
  fullText = kit ? kit->ToUpper(replaced) : UpperCase(replaced, std::string());
  cursor = -delay;
  lastRealtime = Time::realtimeSinceStartup();
  waiting = true;
  typing = false;
  Write(std::string());
  // The talk parameter is set at once and so covers the start delay too, while the voice waits for
  // the delay to end.
  SetTalk(kTalkTyping);
  if (voice) voice->setClip(typingClip.get());
}

void TypewriterText::Stop() {
  waiting = typing = false;
  // Emptied along with the flags, since the idle branch of Update would otherwise write the old
  // text back.
  fullText.clear();
  Write(std::string());
  if (voice && voice->isPlaying()) voice->Stop();
  SetTalk(kTalkSilent);
}

void TypewriterText::Update() {
  const float now = Time::realtimeSinceStartup();
  frameTime = now - lastRealtime;
  lastRealtime = now;
  if (waiting) {
    // A sine at 17 radians a second gives a blink period of about 0.37 seconds, half of it with
    // the cursor shown.
    Write(Mathf::Sin(now * kCursorBlink) >= 0.0f ? ui_config::kTypewriterCursor : "");
    cursor += frameTime;
    if (cursor >= 0.0f) {
      cursor = 0.0f;
      // Already above kGrowInterval, so the first growth waits only for kFirstGrowth, which a
      // single frame of 0.02 s passes with 0.52 characters.
      gathered = kStartGathered;
      waiting = false;
      typing = true;
      StartVoice();
      Write(std::string());
    }
    return;
  }
  if (typing) {
    cursor += kCharactersPerSecond * frameTime;
    gathered += frameTime;
    StartVoice();
    // The text grows in steps, not on each frame: at 0.02 s a frame the third frame passes the
    // interval, and the cursor has then gained 1.56 characters plus the 0.06 gathered.
    if (gathered > kGrowInterval && cursor > kFirstGrowth) {
      cursor += gathered;
      gathered = 0.0f;
      const int n = Mathf::FloorToInt(cursor);
      // Typing ends one character short: with ten characters, n = 9 finishes it. The whole text is
      // written by the idle branch from the next frame on.
      if (n >= Length(fullText) - 1) {
        typing = false;
        SetTalk(kTalkSilent);
        if (endClip && voice) {
          voice->setLoop(false);
          voice->Stop();
          voice->PlayOneShot(endClip.get());
        }
      } else {
        Write(Prefix(fullText, n));
      }
    }
    return;
  }
  // Written into the buffer's own storage, so that a frame that shows the same text allocates nothing.
  fmt::memory_buffer shown;
  fmt::format_to(std::back_inserter(shown), fmt::runtime(ui_config::kTypewriterIdleFormat), fullText);
  Write(std::string_view(shown.data(), shown.size()));
}

}  // namespace trackway
