// The speech balloon TovuriF: a borderless window under the character, shaped like the
// balloon it draws, that shows a text in it.
#pragma once

#include "character/speech.h"

#include <string>

namespace kesomaru {

// The show-or-close toggle: with the balloon closed it opens with the member's greeting,
// or with text as given (an empty text gives the smallest balloon, empty); with the
// balloon open it closes and drops the text.
void ShowBalloon();
void ShowBalloon(const std::wstring& text);
// The close-if-up step that commands take before they show their own text.
void CloseBalloonIfUp();
// Sets the balloon's text label without showing it.
void SetBalloonText(const std::wstring& text);
// The walk tick's talking mode: closes the balloon after AutoRerunTime seconds, flips
// the frames.
void TalkingTick();
bool BalloonUp();
// The balloon as the member's speech, for the program to install.
Speech& BalloonSpeech();
void LoadBalloon();
void UnloadBalloon();

// Sets the balloon's width for a text and lays out its controls.
void SizeBalloon(const std::wstring& text);
// Plays the current member's sound file; the system beep when it can't be played.
void PlayMemberSound();
// True when a member sound file is tried at all: its name ends in "WAV" in any case.
bool IsWaveFileName(const std::wstring& path);

}  // namespace kesomaru
