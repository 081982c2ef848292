#pragma once
// Button sets, icons and answers of the programs' modal message boxes.

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The answer a box gives when closed without a choice (Esc or the close box).
constexpr MsgAnswer CloseAnswer(MsgButtons b) {
  switch (b) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
  }
}

}  // namespace platform
