// The program's character coding, in one place: in its texts (the screen texts and the small
// font that draws them) a lowercase letter stands for an accented capital, the dotted small i or
// the element-of sign, and a few signs stand for what the screens draw in their place. Each code
// with the plain text it stands for, as the spoken words and any plain rendering read it.
#pragma once

#include <array>
#include <string_view>

namespace vortana::lettering {

struct CodedSign {
  char code;
  std::string_view plain;
};

inline constexpr std::array<CodedSign, 14> kCodedSigns{{
    {'a', "Á"},
    {'b', "À"},
    {'c', "Ç"},
    {'e', "É"},
    {'i', "I"},  // the dotted small i
    {'m', "Ã"},
    {'n', "Õ"},
    {'o', "Ó"},
    {'u', "Ú"},
    {'p', "∈"},
    {'#', "-"},   // a dash at mid height
    {';', ", "},  // a comma
    {'>', "←"},   // points to the left
    {'<', "→"},   // points to the right
}};

// The plain text a code stands for, or nothing for a character that stands for itself.
constexpr const CodedSign* FindCodedSign(char c) {
  for (const CodedSign& s : kCodedSigns) {
    if (s.code == c) return &s;
  }
  return nullptr;
}

}  // namespace vortana::lettering
