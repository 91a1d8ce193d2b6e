// The lexeme test of the reflective facility.
#include <platform/Reflect.hpp>
#include <platform/Unicode.hpp>

namespace platform::reflect {

bool okSymChar(char32_t c) noexcept {
  if (c < 0x80) {
    for (char s : std::string_view("!#$%&*+./<=>?@\\^|-~:"))
      if (static_cast<char32_t>(s) == c) return true;
    return false;
  }
  // Beyond ASCII: any symbol or punctuation character.
  return platform::isSymbol(c) || platform::isPunctuation(c);
}

}  // namespace platform::reflect
